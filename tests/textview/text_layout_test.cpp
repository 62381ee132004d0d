// The text view's lines, natively, with made-up advances: ten for a Latin
// character, twenty for a wide one.
#include "textview/text_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

void Measure(unsigned first, int* widths) {
    for (unsigned i = 0; i < 256; ++i) {
        unsigned unit = first + i;
        widths[i] = unit >= 0x2E80 ? 20 : 10;
    }
}

TextLayout Layout(int width) {
    TextLayout layout;
    layout.SetMeasures(
        &Measure, [](wchar_t, wchar_t) { return 20; }, 80);
    layout.SetWidth(width);
    return layout;
}

std::vector<std::size_t> Starts(const TextLayout& layout) {
    std::vector<std::size_t> starts;
    for (std::size_t line = 0; line < layout.LineCount(); ++line)
        starts.push_back(layout.Line(line).start);
    return starts;
}

TEST(TextLayout, TabsStopEveryTabWidth) {
    TextLayout layout = Layout(1000);
    layout.SetText(L"a\tb");
    EXPECT_EQ(layout.Advance(1, 10), 70);
    EXPECT_EQ(layout.Advance(1, 80), 80);
}

TEST(TextLayout, ASurrogatePairIsOneCharacterNeverSplit) {
    TextLayout layout = Layout(20);
    layout.SetText(
        L"ab\xD83D\xDE00"
        L"c");
    EXPECT_EQ(Starts(layout), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_EQ(layout.Advance(3, 0), 0);
}

TEST(TextLayout, AWrappedLinesEndBelongsToItWhenAsked) {
    TextLayout layout = Layout(40);
    layout.SetText(L"abcdefgh");
    EXPECT_EQ(layout.LineOf(4), 1u);
    EXPECT_EQ(layout.LineOf(4, true), 0u);
    EXPECT_TRUE(layout.IsWrapped(0));
    EXPECT_FALSE(layout.IsWrapped(1));
}

TEST(TextLayout, ANewWidthWrapsAgain) {
    TextLayout layout = Layout(1000);
    layout.SetText(L"aaaa bbbb cccc");
    EXPECT_EQ(layout.LineCount(), 1u);
    layout.SetWidth(50);
    EXPECT_EQ(Starts(layout), (std::vector<std::size_t>{0, 5, 10}));
}

// After any replacement the lines are those of the new text laid out afresh.
TEST(TextLayout, ReplacingWrapsAsLayingOutAfreshWould) {
    const std::vector<std::wstring> pieces = {L"a",    L"bc ",   L" ",           L"\u4E2D",
                                              L"\r\n", L"\n",    L"abcdefghijk", L"\u3002",
                                              L"   ",  L"0101 ", L"\t",          L""};
    for (int width : {0, 35, 80, 200}) {
        TextLayout layout = Layout(width);
        TextLayout fresh = Layout(width);
        std::mt19937 random(static_cast<unsigned>(width) + 10);
        std::wstring text;
        for (int step = 0; step < 2000; ++step) {
            std::size_t from = random() % (text.size() + 1);
            std::size_t to = std::min(text.size(), from + random() % 8);
            const std::wstring& with = pieces[random() % pieces.size()];
            layout.Replace(from, to, with);
            text.replace(from, to - from, with);
            fresh.SetText(text);
            ASSERT_EQ(layout.Text(), text);
            ASSERT_EQ(Starts(layout), Starts(fresh)) << "width " << width << ", step " << step;
            for (std::size_t line = 0; line < fresh.LineCount(); ++line)
                ASSERT_EQ(layout.Line(line).end, fresh.Line(line).end) << "step " << step;
        }
    }
}

}  // namespace
