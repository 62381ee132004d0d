// The stretches of a text that no punctuation mark or line break breaks,
// whose squares the characters box's memory follows.
#include "textedit/unbroken_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MeasureRuns, PunctuationAndLineBreaksEndAStretchAndSpacesDoNot) {
    struct Case {
        const wchar_t* text;
        std::size_t longest;
        std::uint64_t squares;
    } cases[] = {
        {L"", 0, 0},
        {L"\u4E2D\u6587", 2, 4},
        {L"ab cd", 5, 25},
        {L"\u4E2D \u6587", 3, 9},
        {L"ab,cd", 2, 8},
        {L"\u4E2D\uFF0C\u6587\u5B57\u3002x", 2, 1 + 4 + 1},
        {L"abc\r\nde", 3, 9 + 4},
        {L"ab\u3001c", 2, 4 + 1},
        {L"12.5", 2, 4 + 1},
        {L"a\u2026b", 1, 2},
    };
    for (const Case& c : cases) {
        RunLoad load = MeasureRuns(c.text);
        EXPECT_EQ(load.longest, c.longest) << c.text;
        EXPECT_EQ(load.squares, c.squares) << c.text;
    }
}

TEST(MeasureRuns, TheBoxTakesTheLongestStretchItHoldsAndNoMore) {
    std::wstring text(RunLoad::kLongest, L'\u4E2D');
    EXPECT_TRUE(MeasureRuns(text).Fits());
    EXPECT_FALSE(MeasureRuns(text + L"\u6587").Fits());
    // Broken once, the same characters fit easily.
    text.insert(text.size() / 2, L"\uFF0C");
    EXPECT_TRUE(MeasureRuns(text + L"\u6587").Fits());
    // Many long stretches add up.
    std::wstring many;
    for (int i = 0; i < 8; ++i) many += std::wstring(RunLoad::kLongest / 2, L'a') + L"\r\n";
    EXPECT_FALSE(MeasureRuns(many).Fits());
}

TEST(MeasureRuns, TheStretchesAtEitherEnd) {
    EXPECT_EQ(TrailingRun(L"ab, cd"), 3u);
    EXPECT_EQ(LeadingRun(L"ab, cd"), 2u);
    EXPECT_EQ(TrailingRun(L"ab."), 0u);
    EXPECT_EQ(LeadingRun(L""), 0u);
    EXPECT_EQ(LeadingRun(L"abc"), 3u);
}

}  // namespace
