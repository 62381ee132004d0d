#pragma once
// Chinese prose in code page 936 for the benchmarks: runs of common GB 2312
// characters closed by a Chinese comma or full stop, and CR LF after each
// paragraph. Real novels are made of such paragraphs, and their length is
// what the text boxes' layout time depends on. The same sizes always give the
// same text.

#include <cstddef>
#include <random>
#include <string>

// About `size` bytes of paragraphs of about `paragraphBytes` bytes each.
inline std::string ChineseProse(std::size_t size, std::size_t paragraphBytes) {
    std::mt19937 random(1936);
    auto pick = [&](unsigned low, unsigned high) { return low + random() % (high - low + 1); };
    std::string text;
    text.reserve(size + paragraphBytes + 16);
    while (text.size() < size) {
        std::size_t paragraphStart = text.size();
        while (text.size() - paragraphStart + 2 < paragraphBytes) {
            for (unsigned n = pick(3, 18); n > 0; --n) {
                // The first level of GB 2312: rows B0..D7, D7FA..D7FE undefined.
                unsigned lead = pick(0xB0, 0xD7);
                text.push_back(static_cast<char>(lead));
                text.push_back(static_cast<char>(pick(0xA1, lead == 0xD7 ? 0xF9 : 0xFE)));
            }
            text += pick(0, 3) == 0 ? "\xA1\xA3" : "\xA3\xAC";  // 。 or ，
        }
        text += "\r\n";
    }
    return text;
}

// One paragraph of `size` bytes of characters with no punctuation and no line
// break: the longest run a word-wrapping box has to lay out at once.
inline std::string UnpunctuatedParagraph(std::size_t size) {
    std::mt19937 random(1937);
    std::string text;
    text.reserve(size);
    while (text.size() + 2 <= size) {
        unsigned lead = 0xB0 + random() % (0xD7 - 0xB0 + 1);
        text.push_back(static_cast<char>(lead));
        text.push_back(
            static_cast<char>(0xA1 + random() % ((lead == 0xD7 ? 0xF9 : 0xFE) - 0xA1 + 1)));
    }
    return text;
}
