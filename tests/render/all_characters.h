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

// 64-bit FNV-1a.
inline std::uint64_t HashOf(const std::string& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char b : bytes) {
        hash = (hash ^ b) * 0x100000001B3ull;
    }
    return hash;
}
