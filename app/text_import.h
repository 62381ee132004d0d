#pragma once
// The lines of an imported text file, read as a text-mode stream reads them,
// each followed by CR LF in the character text.

#include <string_view>

#include "render/codes.h"

class TextModeLines {
public:
    // Appends the lines to `output`.
    explicit TextModeLines(CharacterText& output) : m_output(output) {}

    // The next bytes of the file; a line may run on across calls.
    void Add(std::string_view bytes);
    // The end of the file: a last line without a line end is still a line.
    void Finish();
    // A byte 0x1A ended the file; nothing after it is read.
    bool Ended() const { return m_ended; }

private:
    void EndLine();

    CharacterText& m_output;
    bool m_pendingCr = false;  // a CR whose meaning depends on the next byte
    bool m_inLine = false;     // bytes of the current line have been seen
    bool m_ended = false;
};

// The character text that a whole file's bytes give.
CharacterText TextModeText(std::string_view file);
