#pragma once
// zentab-codes --describe: every detail of each character, as the details
// window shows and copies them.

#include <string>
#include <string_view>

// The details text of each character of a text that arrives in pieces, split
// anywhere, with an empty line between characters.
class Describer {
public:
    // Appends the text for the next piece to `out`; `end` ends the input, and
    // a character that a piece before it cuts waits for the rest of it.
    void Describe(std::string_view text, bool end, std::string& out);

private:
    void One(const char* bytes, std::size_t size, std::string& out);

    std::string m_pending;
    bool m_first = true;
};
