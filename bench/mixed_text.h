#pragma once
// Mixed Chinese and English text in code page 936 for the benchmarks: about
// 60% of the bytes GB 2312 characters, 35% ASCII words, the rest GBK extension
// characters and line breaks. The same size always gives the same text.

#include <cstddef>
#include <random>
#include <string>

#include "render/lead_byte.h"
#include "render/text.h"

inline std::string MixedText(std::size_t size) {
    std::mt19937 random(2024);
    auto pick = [&](unsigned low, unsigned high) { return low + random() % (high - low + 1); };
    std::string text;
    text.reserve(size + 32);
    while (text.size() < size) {
        unsigned kind = pick(0, 99);
        if (kind < 49) {
            for (unsigned n = pick(1, 12); n > 0; --n) {  // GB 2312 characters
                text.push_back(static_cast<char>(pick(0xB0, 0xF7)));
                text.push_back(static_cast<char>(pick(0xA1, 0xFE)));
            }
        } else if (kind < 96) {
            for (unsigned n = pick(1, 9); n > 0; --n) {  // an ASCII word
                text.push_back(static_cast<char>(pick('a', 'z')));
            }
            text.push_back(' ');
        } else if (kind < 99) {
            for (unsigned n = pick(1, 3); n > 0; --n) {  // GBK extension characters
                unsigned trail = pick(0x40, 0xFE);
                text.push_back(static_cast<char>(pick(0x81, 0xA0)));
                text.push_back(static_cast<char>(trail == 0x7F ? 0x80 : trail));
            }
        } else {
            text += "\r\n";
        }
    }
    text.resize(size);
    return text;
}

// Chinese and ASCII alternating character by character, as in code, tables
// and identifiers: a GB 2312 character, then one or two ASCII characters
// (letters, digits, punctuation, spaces), with a line break now and then; the
// kind of text that defeats copying runs of single bytes whole.
inline std::string AlternatingText(std::size_t size) {
    std::mt19937 random(2025);
    auto pick = [&](unsigned low, unsigned high) { return low + random() % (high - low + 1); };
    std::string text;
    text.reserve(size + 8);
    while (text.size() < size) {
        text.push_back(static_cast<char>(pick(0xB0, 0xF7)));
        text.push_back(static_cast<char>(pick(0xA1, 0xFE)));
        for (unsigned n = pick(1, 2); n > 0; --n) {
            text.push_back(static_cast<char>(pick(0x20, 0x7E)));
        }
        if (pick(0, 39) == 0) {
            text += "\r\n";
        }
    }
    text.resize(size);
    return text;
}

// The mixed text with one character in ten outside code page 936, as the
// character text holds them (GB 18030's four-byte codes): emoji, Extension B
// and A characters and Korean syllables, each drawn from its whole block, so
// that nothing which remembers characters it has met makes the text look
// faster than a real one of many different characters. The same size always
// gives the same text.
inline std::string OutsideText(std::size_t size) {
    const std::string mixed = MixedText(size);
    static const char32_t blocks[][2] = {
        {0x1F300, 0x1F64F}, {0x20000, 0x2A6DF}, {0x3400, 0x4DBF}, {0xAC00, 0xD7A3}};
    std::mt19937 random(2026);
    std::string text;
    text.reserve(size + 8);
    for (std::size_t i = 0; i < mixed.size() && text.size() < size;) {
        const std::size_t length = CharacterLength(mixed.data(), mixed.size(), i);
        if (random() % 10 == 0) {
            const auto& block = blocks[random() % 4];
            char bytes[zentab::kMaxCharacterSize];
            text.append(bytes, zentab::EncodeScalar(block[0] + random() % (block[1] - block[0] + 1),
                                                    bytes));
        } else {
            text.append(mixed, i, length);
        }
        i += length;
    }
    // Cut on a character's boundary.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = CharacterLength(text.data(), text.size(), end);
        if (end + length > size) {
            break;
        }
        end += length;
    }
    text.resize(end);
    return text;
}

// The first `count` characters of the mixed text: a lead byte takes its trail.
inline std::string MixedCharacters(std::size_t count) {
    std::string bytes = MixedText(count * 2 + 16);
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < bytes.size(); ++n)
        end += CharacterLength(bytes.data(), bytes.size(), end);
    return bytes.substr(0, end < bytes.size() ? end : bytes.size());
}
