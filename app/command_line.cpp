/*
 * Skips leading blanks, then cuts the path at the closing quote or after the last non-blank.
 */
#include "app/command_line.h"

std::wstring PathArgument(std::wstring_view commandLine) {
    const std::wstring_view blanks = L" \t";
    size_t start = commandLine.find_first_not_of(blanks);
    if (start == std::wstring_view::npos)
        return {};
    commandLine.remove_prefix(start);
    if (commandLine.front() == L'"') {
        commandLine.remove_prefix(1);
        // Without a closing quote, npos makes substr take the rest.
        return std::wstring(commandLine.substr(0, commandLine.find(L'"')));
    }
    return std::wstring(commandLine.substr(0, commandLine.find_last_not_of(blanks) + 1));
}
