#pragma once
// Where a message points: a line and a column of the input, from 1.

#include <cstddef>
#include <string>

#include "render/lead_byte.h"

// Columns count characters: a UTF-8 sequence, or a code page 936 character
// (a lead byte with its trail), is one column.
class TextPosition {
public:
    explicit TextPosition(bool utf8) : m_utf8(utf8) {}

    void Advance(unsigned char byte) {
        if (byte == '\n') {
            ++m_line;
            m_column = 1;
            m_trail = false;
        } else if (m_utf8) {
            m_column += (byte & 0xC0) != 0x80;
        } else if (m_trail) {
            m_trail = false;
        } else {
            m_trail = IsLeadByte(byte);
            ++m_column;
        }
    }
    void Advance(const char* text, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            Advance(static_cast<unsigned char>(text[i]));
        }
    }

    // "line 3, column 14"
    std::string Where() const {
        return "line " + std::to_string(m_line) + ", column " + std::to_string(m_column);
    }

private:
    bool m_utf8;
    std::size_t m_line = 1;
    std::size_t m_column = 1;
    bool m_trail = false;  // the next byte is the trail of a pair
};
