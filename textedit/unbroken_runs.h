#pragma once
// Wine's rich edit lays out each stretch of a paragraph that no punctuation
// mark breaks as one piece, and takes memory and time that grow with the
// square of its length: one of 64K Chinese characters took 0.8 GB and 7 s a
// keystroke, where the same paragraph with a comma every 20 characters took
// 10 MB and 0.2 s. Spaces do not break such a stretch. This measures a text's
// stretches, so that the box can refuse, before it takes it, a text it cannot
// hold in a 32-bit program's memory. Plain strings only, so it runs anywhere.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Whether `unit` ends a stretch: a line break or a punctuation mark.
bool BreaksRun(wchar_t unit);

struct RunLoad {
    std::size_t longest = 0;    // units of the longest stretch
    std::uint64_t squares = 0;  // the sum of each stretch's length squared

    // The longest stretch the box takes: its memory was measured at 0.3 to
    // 0.55 bytes times the square of the length (16K characters: 72 MiB, or
    // about 140 with spaces in it), and a keystroke in it costs about 0.3 s.
    static constexpr std::size_t kLongest = 16384;
    // All the stretches together, so that many long ones cannot add up to
    // more than a few hundred megabytes either.
    static constexpr std::uint64_t kSquares = std::uint64_t{kLongest} * kLongest;

    bool Fits() const { return longest <= kLongest && squares <= kSquares; }
};

// The stretches of `text`, as a box holding nothing else would have them.
RunLoad MeasureRuns(std::wstring_view text);
// The length of the stretch that ends `text`, and of the one that begins it.
std::size_t TrailingRun(std::wstring_view text);
std::size_t LeadingRun(std::wstring_view text);
