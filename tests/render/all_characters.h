#pragma once
// Every character of code page 936 in one text, and a hash of a form's codes
// of it: the fixture of every form's codes for every character is a hash per
// form, recorded from the engine before the four-byte codes came.

#include <cstdint>
#include <string>

// Every single-byte character, every pair (every trail byte after every lead
// byte, the undefined pairs included), each followed by a line feed, and a
// lead byte alone at the end; the line feeds exercise the separator rule
// after each character.
inline std::string AllCharacters() {
    std::string text;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (byte < 0x81 || byte > 0xFE) {
            text += static_cast<char>(byte);
            text += '\n';
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0; trail < 256; ++trail) {
            text += static_cast<char>(lead);
            text += static_cast<char>(trail);
            text += '\n';
        }
    }
    text += '\xD6';
    return text;
}

// Every code of the four-byte shape (lead, digit, lead, digit), defined or
// not, in the order of their linear index, each followed by a line feed, an
// ASCII letter or nothing in turn: the separator rule before and after each,
// and an undefined shape's two pairs.
inline std::string FourByteCharacters() {
    std::string text;
    text.reserve(126 * 10 * 126 * 10 * 5);
    unsigned n = 0;
    for (unsigned b0 = 0x81; b0 <= 0xFE; ++b0) {
        for (unsigned b1 = 0x30; b1 <= 0x39; ++b1) {
            for (unsigned b2 = 0x81; b2 <= 0xFE; ++b2) {
                for (unsigned b3 = 0x30; b3 <= 0x39; ++b3) {
                    const char code[4] = {static_cast<char>(b0), static_cast<char>(b1),
                                          static_cast<char>(b2), static_cast<char>(b3)};
                    text.append(code, 4);
                    const unsigned after = n++ % 3;
                    if (after < 2) {
                        text += after == 0 ? '\n' : 'a';
                    }
                }
            }
        }
    }
    return text;
}

// 64-bit FNV-1a.
inline std::uint64_t HashOf(const std::string& bytes, std::uint64_t hash = 0xCBF29CE484222325ull) {
    for (unsigned char b : bytes) {
        hash = (hash ^ b) * 0x100000001B3ull;
    }
    return hash;
}
