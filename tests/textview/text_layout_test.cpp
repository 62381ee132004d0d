// The codes view's lines, natively, with made-up characters and advances: a
// two-byte character is a wide one of twenty, everything else ten, and a
// four-byte character of two units thirty.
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

// A stand-in for the four-byte codes: the first 39420 are characters of the
// basic plane, those from 189000 on the supplementary planes in order, the
// rest not defined.
int StandInFour(const unsigned char* b, wchar_t* units) {
    const unsigned linear =
        (((b[0] - 0x81u) * 10 + (b[1] - 0x30u)) * 126 + (b[2] - 0x81u)) * 10 + (b[3] - 0x30u);
    if (linear < 39420) {
        units[0] = static_cast<wchar_t>(0x3400 + linear % 0x19B6);
        return 1;
    }
    if (linear >= 189000 && linear < 189000 + 0x100000) {
        const unsigned scalar = 0x10000 + (linear - 189000);
        units[0] = static_cast<wchar_t>(0xD800 + ((scalar - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF));
        return 2;
    }
    return 0;
}

int PairWidth(const wchar_t*) {
    return 30;
}

// A layout over a text of its own, given whole or changed a span at a time
// as an owner of the bytes would.
class Laid : public TextLayout {
public:
    explicit Laid(int width, bool fours = true) {
        SetDecoder(&Decode);
        SetMeasures(&Measure, 80, &PairWidth);
        if (fours)
            SetFourDecoder(&StandInFour);
        SetWidth(width);
        Attach(&m_source);
    }
    Laid(const Laid&) = delete;
    Laid& operator=(const Laid&) = delete;

    void SetText(std::string text) {
        m_source.Text() = std::move(text);
        Reset();
    }
    // The view's own rule: a span that splits a character is refused.
    bool Replace(std::size_t from, std::size_t to, const std::string& with) {
        if (from > to || !IsBoundary(from) || !IsBoundary(to))
            return false;
        Change(from, to, with);
        return true;
    }
    // Any span, as the document may change one.
    void Change(std::size_t from, std::size_t to, const std::string& with) {
        m_source.Text().replace(from, to - from, with);
        Changed(from, to, with.size());
    }
    const std::string& Text() const { return m_source.Text(); }

private:
    StringSource m_source;
};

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

const std::string kMiddle = "\xD6\xD0";                      // a two-byte character
const std::string kFullStop = "\xA1\xA3";                    // 。
const std::string kOpenQuote = "\xA1\xB0";                   // 「
const std::string kBasicFour = "\x81\x30\x81\x30";           // one unit
const std::string kFirstSupplementary = "\x90\x30\x81\x30";  // U+10000, two units
const std::string kUndefinedFour = "\x84\x31\xA5\x30";       // two two-byte characters

TEST(TextLayout, TabsStopEveryTabWidth) {
    Laid layout(1000);
    layout.SetText("a\tb");
    EXPECT_EQ(layout.Advance(1, 10), 70);
    EXPECT_EQ(layout.Advance(1, 80), 80);
}

TEST(TextLayout, AWrappedLinesEndBelongsToItWhenAsked) {
    Laid layout(40);
    layout.SetText("abcdefgh");
    EXPECT_EQ(layout.LineOf(4), 1u);
    EXPECT_EQ(layout.LineOf(4, true), 0u);
    EXPECT_TRUE(layout.IsWrapped(0));
    EXPECT_FALSE(layout.IsWrapped(1));
}

TEST(TextLayout, ANewWidthWrapsAgain) {
    Laid layout(1000);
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
        Laid layout(c.width);
        layout.SetText(c.text);
        EXPECT_EQ(Starts(layout), c.starts) << c.name;
    }
}

TEST(TextLayout, MapsBytesToUnitsOneCharacterEach) {
    Laid layout(1000);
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
    Laid layout(1000);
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
    Laid lazy(200);
    Laid whole(200);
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
    Laid stepped(200);
    stepped.SetText(text);
    int steps = 0;
    while (!stepped.LayOutMore(4096)) ++steps;
    EXPECT_GT(steps, 10);
    EXPECT_EQ(Starts(stepped), Starts(whole));
}

// After any replacement, at any stage of laying out, the lines and the units
// are those of the new text laid out afresh.
TEST(TextLayout, ReplacingWrapsAsLayingOutAfreshWould) {
    const std::vector<std::string> pieces = {"a",
                                             "bc ",
                                             " ",
                                             kMiddle,
                                             "\r\n",
                                             "\n",
                                             "abcdefghijk",
                                             kFullStop,
                                             "   ",
                                             "0101 ",
                                             "\t",
                                             "",
                                             "\x81",
                                             kOpenQuote,
                                             "\x80",
                                             "\xFF",
                                             "x\x81",
                                             kMiddle + kMiddle + kMiddle + kMiddle,
                                             kBasicFour,
                                             kFirstSupplementary,
                                             kUndefinedFour,
                                             "\x30",
                                             "\x30\x81",
                                             "\x95\x34\xB2\x35"};
    for (int width : {0, 35, 80, 200}) {
        for (bool fours : {false, true}) {
            SCOPED_TRACE(fours ? "four-byte characters" : "two bytes at most");
            Laid layout(width, fours);
            Laid fresh(width, fours);
            std::mt19937 random(static_cast<unsigned>(width) + 10);
            std::string text;
            for (int step = 0; step < 3000; ++step) {
                std::size_t from = random() % (layout.Size() + 1);
                std::size_t to = std::min(layout.Size(), from + random() % 8);
                // An owner of the bytes may also change a span inside a character.
                const bool between = !fours || random() % 2 == 0;
                while (between && !layout.IsBoundary(from)) --from;
                while (between && !layout.IsBoundary(to)) ++to;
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
                layout.Change(from, to, with);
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
}

// In one long paragraph a group put in front shifts every line after it; the
// layout wraps a few screens again at once and the rest as it is asked for.
TEST(TextLayout, AnInsertionThatShiftsEveryLineStillGivesTheFreshLines) {
    std::string text;
    for (int i = 0; i < 30000; ++i) text += "0101 1100 ";
    Laid layout(100);
    layout.SetText(text);
    ASSERT_EQ(layout.LineCount(), 30000u);
    ASSERT_TRUE(layout.Replace(0, 0, "011 "));
    EXPECT_LT(layout.LaidLineCount(), 30000u);
    text.insert(0, "011 ");
    Laid fresh(100);
    fresh.SetText(text);
    EXPECT_EQ(layout.LineOf(text.size()), fresh.LineOf(text.size()));
    EXPECT_EQ(Starts(layout), Starts(fresh));
}

// Without room to wrap a change in step, the layout lays out afresh from the
// source: never the old lines over the new bytes.
TEST(TextLayout, AChangeWithoutRoomToWrapIsLaidOutAfresh) {
    Laid layout(40);
    layout.SetText("abcdefgh");
    ASSERT_EQ(layout.LineCount(), 2u);
    // The first wide character needs its block measured, and measuring fails.
    g_failMeasuring = true;
    EXPECT_NO_THROW(layout.Change(2, 2, kMiddle));
    g_failMeasuring = false;
    EXPECT_EQ(layout.UnitCount(), 9u);
    EXPECT_EQ(Starts(layout), (std::vector<std::size_t>{0, 4, 8}));
}

// Characters of one, two and four bytes, and four bytes the decoder does not
// know, which are two two-byte characters.
TEST(TextLayout, FourByteCharactersAreOneCharacterOfOneOrTwoUnits) {
    Laid layout(1000);
    layout.SetText("A" + kBasicFour + kFirstSupplementary + kUndefinedFour + "B");
    EXPECT_EQ(layout.UnitCount(), 7u);
    struct {
        std::size_t position;
        bool boundary;
        std::size_t unit;
    } positions[] = {{0, true, 0},   {1, true, 1},  {2, false, 1}, {4, false, 1},
                     {5, true, 2},   {6, false, 2}, {8, false, 2}, {9, true, 4},
                     {10, false, 4}, {11, true, 5}, {13, true, 6}, {14, true, 7}};
    for (const auto& p : positions) {
        EXPECT_EQ(layout.IsBoundary(p.position), p.boundary) << p.position;
        EXPECT_EQ(layout.UnitOf(p.position), p.unit) << p.position;
    }
    // Unit 3, between the surrogates, gives the end of their character.
    const std::size_t starts[] = {0, 1, 5, 9, 9, 11, 13, 14};
    for (std::size_t unit = 0; unit < std::size(starts); ++unit)
        EXPECT_EQ(layout.PositionOfUnit(unit), starts[unit]) << unit;
    const std::size_t next[][2] = {{1, 5}, {5, 9}, {9, 11}, {11, 13}};
    for (auto [from, to] : next) {
        EXPECT_EQ(layout.NextCharacter(from), to);
        EXPECT_EQ(layout.PreviousCharacter(to), from);
    }
    EXPECT_EQ(layout.Units(0, 14), L"A\u3400\xD800\xDC00\u5131\u7230B");
    EXPECT_EQ(layout.Units(5, 9), L"\xD800\xDC00");
    EXPECT_EQ(layout.Advance(1, 0), 20);  // as wide as its one unit
    EXPECT_EQ(layout.Advance(5, 0), 30);  // measured as one glyph
    // Without a four-byte decoder the same bytes are two-byte characters.
    Laid plain(1000, false);
    plain.SetText(kBasicFour + kFirstSupplementary);
    EXPECT_EQ(plain.UnitCount(), 4u);
    EXPECT_TRUE(plain.IsBoundary(2));
}

TEST(TextLayout, AFourByteCharacterAtTheEndOfTheTextNeedsAllFourBytes) {
    Laid layout(1000);
    layout.SetText("\x81\x30\x81");  // a two-byte character and a lone lead byte
    EXPECT_EQ(layout.UnitCount(), 2u);
    EXPECT_TRUE(layout.IsBoundary(2));
}

// Changes next to a four-byte character, or inside one, read the characters
// again until they fall in step: the layout then answers as a fresh one.
TEST(TextLayout, ChangesAtAFourByteCharacterGiveTheFreshCharacters) {
    struct {
        const char* name;
        std::string text;
        std::size_t from, to;
        std::string with;
        std::vector<std::size_t> boundaries;
    } cases[] = {
        {"the last two bytes complete one", "A\x81\x30", 3, 3, "\x81\x30", {0, 1, 5}},
        {"a lead byte put in front makes one", "\x30\x81\x30X", 0, 0, "\x81", {0, 4, 5}},
        {"taking out what stood between",
         "\x81\x30"
         "A\x81\x30",
         2,
         3,
         "",
         {0, 4}},
        {"its second half replaced", kBasicFour + "Z", 2, 4, "AB", {0, 2, 3, 4, 5}},
        {"its first half replaced", "Z" + kFirstSupplementary, 1, 3, "xy", {0, 1, 2, 3, 5}},
        {"split by an insertion", kFirstSupplementary, 2, 2, " ", {0, 2, 3, 5}},
        {"an undefined code stays two pairs", "\x84\x31", 2, 2, "\xA5\x30", {0, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Laid layout(35);
        layout.SetText(c.text);
        layout.LineCount();
        layout.Change(c.from, c.to, c.with);
        std::string text = c.text;
        text.replace(c.from, c.to - c.from, c.with);
        Laid fresh(35);
        fresh.SetText(text);
        std::vector<std::size_t> boundaries;
        for (std::size_t at = 0; at <= text.size(); ++at) {
            if (layout.IsBoundary(at))
                boundaries.push_back(at);
            EXPECT_EQ(layout.UnitOf(at), fresh.UnitOf(at)) << at;
        }
        EXPECT_EQ(boundaries, c.boundaries);
        EXPECT_EQ(layout.UnitCount(), fresh.UnitCount());
        EXPECT_EQ(Starts(layout), Starts(fresh));
    }
}

// A long ideograph of the supplementary planes breaks a line as the wide
// characters of the basic plane do.
TEST(TextLayout, SupplementaryIdeographsBreakBetweenThemselves) {
    const std::string ideograph = "\x95\x34\xB2\x35";  // U+20BB7
    Laid layout(70);
    layout.SetText(ideograph + ideograph + ideograph);
    EXPECT_EQ(Starts(layout), (std::vector<std::size_t>{0, 8}));
}

}  // namespace
