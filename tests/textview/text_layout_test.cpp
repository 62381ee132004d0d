// The codes view's lines, natively, with made-up characters and advances: a
// two-byte character is a wide one of twenty, everything else ten.
#include "textview/text_layout.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

bool g_failMeasuring = false;

void Decode(unsigned row, wchar_t* units) {
    for (unsigned i = 0; i < 256; ++i) {
        if (row == 0)
            units[i] = i == 0x80 ? 0x20AC : i == 0xFF ? 0xF8F5 : static_cast<wchar_t>(i);
        else
            units[i] = static_cast<wchar_t>(0x4E00 + ((row - 0x81) << 8) + i);
    }
    if (row == 0xA1) {
        units[0xA3] = 0x3002;  // the full stop, which never starts a line
        units[0xB0] = 0x300C;  // an opening quote, which never ends one
    }
}

void Measure(unsigned first, int* widths) {
    if (g_failMeasuring)
        throw std::bad_alloc();
    for (unsigned i = 0; i < 256; ++i) widths[i] = first + i >= 0x2E80 ? 20 : 10;
}

TextLayout Layout(int width) {
    TextLayout layout;
    layout.SetDecoder(&Decode);
    layout.SetMeasures(&Measure, 80);
    layout.SetWidth(width);
    return layout;
}

std::vector<std::size_t> Starts(TextLayout& layout) {
    std::vector<std::size_t> starts;
    for (std::size_t line = 0; line < layout.LineCount(); ++line)
        starts.push_back(layout.Line(line).start);
    return starts;
}

std::vector<std::size_t> Ends(TextLayout& layout) {
    std::vector<std::size_t> ends;
    for (std::size_t line = 0; line < layout.LineCount(); ++line)
        ends.push_back(layout.Line(line).end);
    return ends;
}

const std::string kMiddle = "\xD6\xD0";     // a two-byte character
const std::string kFullStop = "\xA1\xA3";   // 。
const std::string kOpenQuote = "\xA1\xB0";  // 「

TEST(TextLayout, TabsStopEveryTabWidth) {
    TextLayout layout = Layout(1000);
    layout.SetText("a\tb");
    EXPECT_EQ(layout.Advance(1, 10), 70);
    EXPECT_EQ(layout.Advance(1, 80), 80);
}

TEST(TextLayout, AWrappedLinesEndBelongsToItWhenAsked) {
    TextLayout layout = Layout(40);
    layout.SetText("abcdefgh");
    EXPECT_EQ(layout.LineOf(4), 1u);
    EXPECT_EQ(layout.LineOf(4, true), 0u);
    EXPECT_TRUE(layout.IsWrapped(0));
    EXPECT_FALSE(layout.IsWrapped(1));
}

TEST(TextLayout, ANewWidthWrapsAgain) {
    TextLayout layout = Layout(1000);
    layout.SetText("aaaa bbbb cccc");
    EXPECT_EQ(layout.LineCount(), 1u);
    layout.SetWidth(50);
    EXPECT_EQ(Starts(layout), (std::vector<std::size_t>{0, 5, 10}));
}

TEST(TextLayout, BreaksBetweenWideCharactersButNotBeforeClosingPunctuation) {
    struct {
        const char* name;
        std::string text;
        int width;
        std::vector<std::size_t> starts;
    } cases[] = {
        {"wide", kMiddle + kMiddle + kMiddle, 40, {0, 4}},
        {"latin then wide", "ab" + kMiddle + kMiddle, 40, {0, 4}},
        {"full stop stays", kMiddle + kMiddle + kFullStop, 40, {0, 2}},
        {"open quote goes on", kMiddle + kOpenQuote + kMiddle, 40, {0, 2}},
        {"a trail byte that is a space", "\x81 \x81 ", 30, {0, 2}},
    };
    for (auto& c : cases) {
        TextLayout layout = Layout(c.width);
        layout.SetText(c.text);
        EXPECT_EQ(Starts(layout), c.starts) << c.name;
    }
}

TEST(TextLayout, MapsBytesToUnitsOneCharacterEach) {
    TextLayout layout = Layout(1000);
    // A, 中, the euro byte, 中, and a lead byte at the end, which stands alone.
    layout.SetText("A" + kMiddle + "\x80" + kMiddle + "\x81");
    EXPECT_EQ(layout.UnitCount(), 5u);
    const std::size_t units[] = {0, 1, 1, 2, 3, 3, 4, 5};
    for (std::size_t at = 0; at < std::size(units); ++at)
        if (layout.IsBoundary(at)) {
            EXPECT_EQ(layout.UnitOf(at), units[at]) << at;
        }
    const std::size_t positions[] = {0, 1, 3, 4, 6, 7};
    for (std::size_t unit = 0; unit < std::size(positions); ++unit)
        EXPECT_EQ(layout.PositionOfUnit(unit), positions[unit]) << unit;
    EXPECT_FALSE(layout.IsBoundary(2));
    EXPECT_FALSE(layout.IsBoundary(5));
    EXPECT_EQ(layout.Units(0, 7), L"A\uA3D0\u20AC\uA3D0\u0081");
    EXPECT_EQ(layout.NextCharacter(1), 3u);
    EXPECT_EQ(layout.PreviousCharacter(3), 1u);
    EXPECT_EQ(layout.PreviousCharacter(4), 3u);
}

TEST(TextLayout, RefusesASpanThatSplitsACharacter) {
    TextLayout layout = Layout(1000);
    layout.SetText("A" + kMiddle);
    EXPECT_FALSE(layout.Replace(2, 3, "x"));
    EXPECT_FALSE(layout.Replace(0, 2, "x"));
    EXPECT_FALSE(layout.Replace(2, 1, "x"));
    EXPECT_FALSE(layout.Replace(0, 4, "x"));
    EXPECT_EQ(layout.Text(), "A" + kMiddle);
}

TEST(TextLayout, LaysOutOnlyWhatIsAskedForAndAnswersExactly) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "0101 " + kMiddle + " ";
    TextLayout lazy = Layout(200);
    TextLayout whole = Layout(200);
    lazy.SetText(text);
    whole.SetText(text);
    whole.LineCount();
    EXPECT_EQ(lazy.Line(3).start, whole.Line(3).start);
    EXPECT_LT(lazy.LaidLineCount(), 100u);
    std::size_t estimate = lazy.EstimatedLineCount();
    EXPECT_NEAR(static_cast<double>(estimate), static_cast<double>(whole.LineCount()),
                whole.LineCount() * 0.05);
    // A question about the end lays out up to it.
    EXPECT_EQ(lazy.LineOf(text.size() - 3), whole.LineOf(text.size() - 3));
    EXPECT_EQ(lazy.LineCount(), whole.LineCount());
    TextLayout stepped = Layout(200);
    stepped.SetText(text);
    int steps = 0;
    while (!stepped.LayOutMore(4096)) ++steps;
    EXPECT_GT(steps, 10);
    EXPECT_EQ(Starts(stepped), Starts(whole));
}

// After any replacement, at any stage of laying out, the lines and the units
// are those of the new text laid out afresh.
TEST(TextLayout, ReplacingWrapsAsLayingOutAfreshWould) {
    const std::vector<std::string> pieces = {
        "a",           "bc ",      " ",    kMiddle, "\r\n",  "\n",
        "abcdefghijk", kFullStop,  "   ",  "0101 ", "\t",    "",
        "\x81",        kOpenQuote, "\x80", "\xFF",  "x\x81", kMiddle + kMiddle + kMiddle + kMiddle};
    for (int width : {0, 35, 80, 200}) {
        TextLayout layout = Layout(width);
        TextLayout fresh = Layout(width);
        std::mt19937 random(static_cast<unsigned>(width) + 10);
        std::string text;
        for (int step = 0; step < 3000; ++step) {
            std::size_t from = random() % (layout.Size() + 1);
            std::size_t to = std::min(layout.Size(), from + random() % 8);
            while (!layout.IsBoundary(from)) --from;
            while (!layout.IsBoundary(to)) ++to;
            const std::string& with = pieces[random() % pieces.size()];
            // Some lines laid out, all of them, or none.
            switch (random() % 4) {
                case 0:
                    layout.SetText(layout.Text());
                    layout.LineOf(random() % (layout.Size() + 1));
                    break;
                case 1:
                    layout.SetText(layout.Text());
                    break;
                case 2:
                    layout.LineCount();
                    break;
                default:
                    break;
            }
            ASSERT_TRUE(layout.Replace(from, to, with));
            text.replace(from, to - from, with);
            fresh.SetText(text);
            ASSERT_EQ(layout.Text(), text);
            ASSERT_EQ(layout.UnitCount(), fresh.UnitCount());
            for (std::size_t at = 0; at <= text.size(); ++at) {
                ASSERT_EQ(layout.IsBoundary(at), fresh.IsBoundary(at)) << "step " << step;
                if (fresh.IsBoundary(at)) {
                    ASSERT_EQ(layout.UnitOf(at), fresh.UnitOf(at)) << "step " << step;
                }
            }
            // Compared on a copy, so that the layout itself stays as far laid out as it was.
            TextLayout whole = layout;
            ASSERT_EQ(Starts(whole), Starts(fresh)) << "width " << width << ", step " << step;
            ASSERT_EQ(Ends(whole), Ends(fresh)) << "step " << step;
        }
    }
}

// In one long paragraph a group put in front shifts every line after it; the
// layout wraps a few screens again at once and the rest as it is asked for.
TEST(TextLayout, AnInsertionThatShiftsEveryLineStillGivesTheFreshLines) {
    std::string text;
    for (int i = 0; i < 30000; ++i) text += "0101 1100 ";
    TextLayout layout = Layout(100);
    layout.SetText(text);
    ASSERT_EQ(layout.LineCount(), 30000u);
    ASSERT_TRUE(layout.Replace(0, 0, "011 "));
    EXPECT_LT(layout.LaidLineCount(), 30000u);
    text.insert(0, "011 ");
    TextLayout fresh = Layout(100);
    fresh.SetText(text);
    EXPECT_EQ(layout.LineOf(text.size()), fresh.LineOf(text.size()));
    EXPECT_EQ(Starts(layout), Starts(fresh));
}

TEST(TextLayout, AFailedReplacementLeavesEverythingAsItWas) {
    TextLayout layout = Layout(40);
    layout.SetText("abcdefgh");
    ASSERT_EQ(layout.LineCount(), 2u);
    // The first wide character needs its block measured, and measuring fails.
    g_failMeasuring = true;
    EXPECT_THROW(layout.Replace(2, 2, kMiddle), std::bad_alloc);
    g_failMeasuring = false;
    EXPECT_EQ(layout.Text(), "abcdefgh");
    EXPECT_EQ(layout.UnitCount(), 8u);
    EXPECT_EQ(Starts(layout), (std::vector<std::size_t>{0, 4}));
    EXPECT_TRUE(layout.Replace(2, 2, kMiddle));
    EXPECT_EQ(layout.UnitCount(), 9u);
}

}  // namespace
