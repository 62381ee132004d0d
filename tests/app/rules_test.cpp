// The rules of the program that need no window: the lines of an imported
// file, the path on the command line, the export file's name, the menu's place, the palette's
// categories and where characters of code page 936 end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/export_name.h"
#include "app/menu_placement.h"
#include "app/text_import.h"
#include "palette/categories.h"
#include "render/lead_byte.h"

namespace {

// `file` holds the raw bytes of an imported file, and `text` the characters the import must make
// of them.
struct LinesCase {
    const char* name;
    std::string file;
    std::string text;
};
// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.name;
}

// LF and CR LF each come out as one CR LF, and a last line without an end gets one, while a CR
// with no LF after it is kept as a character: "ab\r" gives "ab\r\r\n". Ctrl+Z is written in octal
// because an octal escape stops after three digits; "\x1A" would take the "ef" after it as more
// hex digits.
const LinesCase kLinesCases[] = {
    {"Empty", "", ""},
    {"LastLineWithoutEnd", "ab\nde", "ab\r\nde\r\n"},
    {"CrLfIsOneEnd", "ab\r\n", "ab\r\n"},
    {"LoneCrStays", "a\rb\n", "a\rb\r\n"},
    {"CrAtTheEndStays", "ab\r", "ab\r\r\n"},
    {"CrBeforeCrLf", "a\r\r\nb", "a\r\r\nb\r\n"},
    {"EmptyLines", "\n\r\n\n", "\r\n\r\n\r\n"},
    {"CtrlZEndsTheFile", "ab\ncd\032ef\n", "ab\r\ncd\r\n"},
    {"CtrlZFirst", "\032ab", ""},
    {"CrBeforeCtrlZStays", "a\r\032", "a\r\r\n"},
    {"ChineseBytesUnchanged", "\xD6\xD0\n\x81\x40\xFF", "\xD6\xD0\r\n\x81\x40\xFF\r\n"},
};

class ImportLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ImportLines, GiveTheCharacterText) {
    EXPECT_EQ(TextModeText(GetParam().file), GetParam().text);
}

// The file arrives in pieces; a line end split across two must count once.
TEST_P(ImportLines, GiveTheSameTextInAnyPieces) {
    const std::string& file = GetParam().file;
    // The bounds are inclusive, so the first and last rounds pass one empty piece. For "ab\r\n",
    // split 3 leaves the CR in one piece and the LF in the next.
    for (size_t split = 0; split <= file.size(); ++split) {
        CharacterText text;
        TextModeLines lines(text);
        lines.Add(std::string_view(file).substr(0, split));
        lines.Add(std::string_view(file).substr(split));
        // Only here is it known that no more bytes come, so a CR at the very end or a last line
        // without its end can be settled; the text is compared after this call.
        lines.Finish();
        EXPECT_EQ(text, GetParam().text) << "split at " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ImportLines, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathArgument, TakesQuotedAndUnquotedPathsWithSpaces) {
    // Blanks around the path go and those inside it stay, quoted or not. A missing closing quote
    // still gives the path, and a pair of quotes with nothing between gives an empty one.
    struct {
        const wchar_t* commandLine;
        const wchar_t* path;
    } cases[] = {
        {L"", L""},
        {L"   ", L""},
        {L"C:\\a.txt", L"C:\\a.txt"},
        {L"\"C:\\My Files\\a b.txt\"", L"C:\\My Files\\a b.txt"},
        {L"  \"C:\\x.txt\"  ", L"C:\\x.txt"},
        {L"C:\\My Files\\a b.txt  ", L"C:\\My Files\\a b.txt"},
        {L"\"C:\\unclosed.txt", L"C:\\unclosed.txt"},
        {L"\"\"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathArgument(c.commandLine), c.path)
            << testing::PrintToString(std::wstring(c.commandLine));
}

struct NameCase {
    const char* name;
    std::wstring chosen;
    std::wstring path;
};
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

// The ending is matched without regard to case and needs no dot, so "mytxt" stays as it is, while
// "notes.text" ends in "ext" and gets ".txt". Only the part after the last separator is looked at
// or lowered: in "C:\\atxt\\xt" the name is just "xt", too short to hold the ending. Full-width
// letters are neither lowered nor taken for "TXT".
const NameCase kNameCases[] = {
    {"Appended", L"codes", L"codes.txt"},
    {"LowerCased", L"Codes.TXT", L"codes.txt"},
    {"OtherExtension", L"notes.text", L"notes.text.txt"},
    {"EndsInTxt", L"mytxt", L"mytxt"},
    // The folder is the one chosen: "Exp2" and "exp2" may be two folders.
    {"FolderKeepsItsCase", L"C:\\Work\\Exp2\\Out", L"C:\\Work\\Exp2\\out.txt"},
    {"ForwardSlashSeparates", L"C:/Work/Out", L"C:/Work/out.txt"},
    {"TxtFolderIsNotTheName", L"C:\\txt\\a", L"C:\\txt\\a.txt"},
    {"ShortNameAfterTxtFolder", L"C:\\atxt\\xt", L"C:\\atxt\\xt.txt"},
    {"OnlyAToZ", L"\u0414\u00C9\u0130\uFF34\uFF38\uFF34",
     L"\u0414\u00C9\u0130\uFF34\uFF38\uFF34.txt"},
    {"OutsideCodePage936", L"\u041A\u043E\u0434\u044B \u0E44\u0E17\u0E22 \U0001F600",
     L"\u041A\u043E\u0434\u044B \u0E44\u0E17\u0E22 \U0001F600.txt"},
};

class ExportNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExportNames, FollowTheRule) {
    EXPECT_EQ(ExportPath(GetParam().chosen), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Names, ExportNames, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
    const char* name;
    ScreenPoint cursor;
    ScreenPoint menu;
};
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

// A button from (100, 200) to (181, 231): its centre is (140, 215).
constexpr ScreenRect kButton{100, 200, 181, 231};
// All four edges belong to the button: x = 181 keeps the cursor's place, and x = 182 falls back to
// the centre. The exact centre is (140.5, 215.5), cut to whole pixels.
const PlacementCase kPlacementCases[] = {
    {"Inside", {120, 210}, {120, 210}},     {"LeftEdge", {100, 215}, {100, 215}},
    {"RightEdge", {181, 215}, {181, 215}},  {"TopEdge", {140, 200}, {140, 200}},
    {"BottomEdge", {140, 231}, {140, 231}}, {"Corner", {181, 231}, {181, 231}},
    {"LeftOfIt", {99, 215}, {140, 215}},    {"RightOfIt", {182, 215}, {140, 215}},
    {"AboveIt", {140, 199}, {140, 215}},    {"BelowIt", {140, 232}, {140, 215}},
    {"FarAway", {0, 0}, {140, 215}},
};

class MenuPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MenuPlacement, FollowsTheCursorOnlyWithinTheButton) {
    ScreenPoint at = MenuPosition(kButton, GetParam().cursor);
    EXPECT_EQ(at.x, GetParam().menu.x);
    EXPECT_EQ(at.y, GetParam().menu.y);
}

INSTANTIATE_TEST_SUITE_P(Cursor, MenuPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuPlacementCentre, TruncatesOnScreensLeftOfTheMainOne) {
    // The cursor is outside, so the centre is used. The expected values are the left or top edge
    // plus half the size, cut to a whole number: -181 + 81 / 2 = -181 + 40 = -141, and -31 + 31 /
    // 2 = -31 + 15 = -16. Halving the sum of the edges instead, -281 / 2, would give -140.
    ScreenPoint at = MenuPosition(ScreenRect{-181, -31, -100, 0}, ScreenPoint{0, 100});
    EXPECT_EQ(at.x, -141);
    EXPECT_EQ(at.y, -16);
}

// The braces build the string from a list of two characters; parentheses would read the first
// value as a repeat count. The casts are needed because a braced list refuses to narrow unsigned
// char to char.
std::string Bytes(unsigned char lead, unsigned char trail) {
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

// `first` and `last` are the ends of the list in the order ItemsOf returns it, so reordering a
// category can fail the test even if its contents are the same.
struct CategoryCase {
    PaletteCategory category;
    size_t count;
    std::string first;
    std::string last;
};

TEST(PaletteCategories, EachHasItsCountAndEnds) {
    const CategoryCase cases[] = {
        {PaletteCategory::Punctuation, 113, Bytes(0xA1, 0xA2), Bytes(0xA6, 0xF5)},
        {PaletteCategory::NumberForms, 82, Bytes(0xA2, 0xA1), Bytes(0xA2, 0xFC)},
        {PaletteCategory::BoxDrawing, 76, Bytes(0xA9, 0xA4), Bytes(0xA9, 0xEF)},
        {PaletteCategory::GreekLetters, 48, Bytes(0xA6, 0xA1), Bytes(0xA6, 0xD8)},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.category));
        std::vector<CharacterText> items = ItemsOf(c.category);
        // This has to stop the test on a mismatch, since front() and back() on an empty list are
        // undefined.
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items.front(), c.first);
        EXPECT_EQ(items.back(), c.last);
        // Each item is one character of two bytes, and none comes twice.
        for (const CharacterText& item : items) {
            ASSERT_EQ(item.size(), 2u);
            // The size alone would also accept two single-byte characters; a length of 2 shows
            // that the first byte leads the second.
            EXPECT_EQ(CharacterLength(item.data(), item.size(), 0), 2u);
        }
        // A set drops duplicates, so a repeated item would make it smaller than the list.
        EXPECT_EQ(std::set<CharacterText>(items.begin(), items.end()).size(), items.size());
    }
}

TEST(PaletteCategories, PunctuationHoldsTheUnassignedPairButNotItsNeighbours) {
    std::vector<CharacterText> items = ItemsOf(PaletteCategory::Punctuation);
    auto listed = [&](const std::string& pair) {
        return std::find(items.begin(), items.end(), pair) != items.end();
    };
    EXPECT_TRUE(listed(Bytes(0xA6, 0xF3)));
    EXPECT_FALSE(listed(Bytes(0xA6, 0xEC)));
    EXPECT_FALSE(listed(Bytes(0xA6, 0xED)));
    EXPECT_FALSE(listed(Bytes(0xA1, 0xA1)));  // the ideographic space
}

TEST(PaletteCategories, OnlyTheButtonsIndicesAreCategories) {
    for (int index : {-1, 4, 1 << 30}) EXPECT_FALSE(MakePaletteCategory(index)) << index;
    // The result is dereferenced unchecked, so the loop must stay below the count, where each
    // index has a category and converts back to itself.
    for (int index = 0; index < kPaletteCategoryCount; ++index)
        EXPECT_EQ(static_cast<int>(*MakePaletteCategory(index)), index);
}

TEST(LeadByte, OnlyBytesFrom81ToFEOpenATwoByteCharacter) {
    EXPECT_FALSE(IsLeadByte(0x7F));
    EXPECT_FALSE(IsLeadByte(0x80));
    EXPECT_TRUE(IsLeadByte(0x81));
    EXPECT_TRUE(IsLeadByte(0xFE));
    EXPECT_FALSE(IsLeadByte(0xFF));
    const char text[] = "\xFF\x41\x80\x41\xD6\xD0\xD6";
    // Leaves out the terminating zero, which would otherwise follow the last 0xD6 and keep it from
    // being the end of the text.
    const size_t size = sizeof(text) - 1;
    std::vector<size_t> lengths;
    // The steps land on offsets 0, 1, 2, 3, 4 and 6. 0xFF and 0x80 take one byte and leave the
    // 0x41 after them alone, and 0xD6 0xD0 takes two.
    for (size_t at = 0; at < size; at += CharacterLength(text, size, at))
        lengths.push_back(CharacterLength(text, size, at));
    // A lead byte at the very end stands alone.
    EXPECT_EQ(lengths, (std::vector<size_t>{1, 1, 1, 1, 2, 1}));
}

}  // namespace
