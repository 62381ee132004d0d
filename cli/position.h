#pragma once
// Where a message points: a line and a column of the input, from 1.

#include <cstddef>
#include <string>

#include "render/lead_byte.h"

// Columns count characters: a UTF-8 sequence, or a character of the text
// (a byte, a lead byte with its trail, or a four-byte code), is one column.
class TextPosition {
public:
    explicit TextPosition(bool utf8) : m_utf8(utf8) {}

    void Advance(unsigned char byte) {
        if (byte == '\n') {
            ++m_line;
            m_column = 1;
            m_count = 0;
        } else if (m_utf8) {
            m_column += (byte & 0xC0) != 0x80;
        } else {
            Take(byte);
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
    static bool IsDigit(unsigned char byte) { return byte >= 0x30 && byte <= 0x39; }

    // A byte of the text, which divides as CharacterLength divides it.
    void Take(unsigned char byte) {
        switch (m_count) {
            case 1:  // after a lead byte: its trail, or a four-byte code's second byte
                m_bytes[1] = byte;
                m_count = IsDigit(byte) ? 2 : 0;
                return;
            case 2:  // a lead byte and a digit
                if (IsLeadByte(byte)) {
                    m_bytes[2] = byte;
                    m_count = 3;
                    return;
                }
                m_count = 0;  // they were a pair; this byte starts a character
                break;
            case 3: {
                m_count = 0;
                const unsigned char code[4] = {m_bytes[0], m_bytes[1], m_bytes[2], byte};
                if (IsDigit(byte) && IsFourByteCharacterAt(code)) {
                    return;
                }
                // A pair, and the third byte leads the next character.
                ++m_column;
                m_bytes[0] = m_bytes[2];
                m_count = 1;
                Take(byte);
                return;
            }
            default:
                break;
        }
        ++m_column;
        if (IsLeadByte(byte)) {
            m_bytes[0] = byte;
            m_count = 1;
        }
    }

    bool m_utf8;
    std::size_t m_line = 1;
    std::size_t m_column = 1;
    // The bytes so far of a character that the next bytes may end.
    unsigned char m_bytes[3] = {};
    int m_count = 0;
};
