#pragma once
// The file named on the command line, as "Open with" and a user typing it give it.

#include <string>
#include <string_view>

// The path the command line names: what a pair of quotes holds when it
// starts with one, else all of it, so that a path with spaces works without
// quotes too. Empty when it names none.
std::wstring PathArgument(std::wstring_view commandLine);
