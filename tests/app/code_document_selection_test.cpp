// Which codes belong to which characters in the main window's texts,
// natively: the ranges the codes box selects and the character a code names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/code_document.h"
#include "render/codes.h"
#include "render/lead_byte.h"
#include "render/text.h"

namespace {

using zentab::CodeType;
using zentab::Radix;

// Start and end count characters, not bytes, and the end is exclusive. They need not be ordered or
// lie inside the text, since the table also holds reversed and out-of-range cases.
struct RangeCase {
    const char* name;
    const char* characters;  // code page 936
    CodeType codeType;
    Radix radix;
    size_t start;
    size_t end;
    const char* selected;  // code page 936
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RangeCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

// A range that starts at the size of the codes gives an empty text, which the case past the end
// relies on.
std::string Selected(const CodeText& codes, TextRange range) {
    return codes.substr(range.start, range.end - range.start);
}

// A literal is split before "b" because a hex escape would take that letter as another digit.
// QuWei subtracts A0 from each byte: D6 D0 gives 54 and 48, so "5448". 81 40 has no such code and
// is copied as it stands.
const RangeCase kRangeCases[] = {
    {"CaretTakesTheNextGroup",
     "A\xD6\xD0"
     "b",
     CodeType::QuWei, Radix::Decimal, 1, 1, "5448"},
    {"CopiedCharacter",
     "A\xD6\xD0"
     "b",
     CodeType::QuWei, Radix::Decimal, 2, 3, "b"},
    {"SpacesInsideButNotAtTheEnds", "\xD6\xD0\xCE\xC4", CodeType::Gbk, Radix::Hex, 0, 2,
     "D6D0 CEC4"},
    {"CopiedTwoByteCharacter", "\xD6\xD0\x81\x40\xCE\xC4", CodeType::QuWei, Radix::Decimal, 1, 2,
     "\x81\x40"},
    {"AfterACopiedTwoByteCharacter", "\xD6\xD0\x81\x40\xCE\xC4", CodeType::QuWei, Radix::Decimal, 2,
     3, "4636"},
    {"CopiedLineBreak", "a\r\n\xD6\xD0", CodeType::QuWei, Radix::Decimal, 1, 3, "\r\n"},
    {"ReversedEndsAreACaret", "ab", CodeType::Utf8, Radix::Hex, 1, 0, "62"},
    {"PastTheTextIsTheEnd", "ab", CodeType::Utf8, Radix::Hex, 5, 9, ""},
};

class Ranges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, SelectTheCodesOfTheCharacters) {
    const RangeCase& c = GetParam();
    CCodeDocument document(zentab::Form{c.codeType, c.radix});
    document.SetText(c.characters);
    EXPECT_EQ(Selected(document.Codes(), document.CodesOf(c.start, c.end)), c.selected)
        << "codes: " << document.Codes();
}

INSTANTIATE_TEST_SUITE_P(Forms, Ranges, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             // The name becomes the end of the test's name, so each must be unique
                             // and made of letters, digits or underscores.
                             return info.param.name;
                         });

// Index 2 equals the character count, so no piece follows the caret. Both ends are then 7, behind
// the trailing space, not at the end of "D6D0".
TEST(CodeRanges, ACaretAtTheEndIsEmptyAtTheEndOfTheCodes) {
    CCodeDocument document(zentab::Form{CodeType::Gbk, Radix::Hex});
    document.SetText("A\xD6\xD0");  // "A D6D0 "
    TextRange range = document.CodesOf(2, 2);
    EXPECT_EQ(range.start, document.Codes().size());
    EXPECT_EQ(range.end, document.Codes().size());
}

TEST(CodeRanges, ACodeNamesItsCharacterAndASpaceTheOneBefore) {
    CCodeDocument document(zentab::Form{CodeType::Gbk, Radix::Hex});
    document.SetText(
        "A\xD6\xD0"
        "b");  // "A D6D0 b"
    // One entry for each byte of the codes: the space at byte 1 belongs to "A" (0), the one at
    // byte 6 to the pair (1), and the copied "b" at byte 7 is character 2.
    const size_t expected[] = {0, 0, 1, 1, 1, 1, 1, 2};
    for (size_t byte = 0; byte < document.Codes().size(); ++byte)
        EXPECT_EQ(document.CharacterAt(byte), expected[byte]) << "byte " << byte;
}

// The box counts UTF-16 units: a scalar above U+FFFF is two, and a grapheme
// of several scalars has a group for each.
TEST(CodeRanges, PairsAndGraphemesSelectTheGroupsOfTheirScalars) {
    // In the first text "A" is unit 0, the emoji units 1 and 2, and U+4E2D unit 3. A range that
    // touches either half of a pair widens to its whole group.
    struct {
        const char16_t* text;
        size_t start;
        size_t end;
        const char* selected;
    } cases[] = {
        {u"A\U0001F600\u4E2D", 1, 3, "01F600"},
        {u"A\U0001F600\u4E2D", 2, 3, "01F600"},  // the second half alone
        {u"A\U0001F600\u4E2D", 1, 2, "01F600"},  // the first half alone
        {u"A\U0001F600\u4E2D", 3, 4, "4E2D"},
        {u"A\U0001F600\u4E2D", 2, 2, "01F600"},  // a caret between the halves
        {u"e\u0301x", 0, 2, "0065 0301"},
        {u"\U0001F468\u200D\U0001F469!", 0, 5, "01F468 200D 01F469"},
        {u"\U00020BB7\u4DAE", 2, 3, "4DAE"},
    };
    for (const auto& c : cases) {
        CCodeDocument document(zentab::Form{CodeType::Unicode, Radix::Hex});
        document.SetText(zentab::Utf16ToText(c.text));
        EXPECT_EQ(Selected(document.Codes(), document.CodesOf(c.start, c.end)), c.selected)
            << c.start << ".." << c.end << " of " << document.Codes();
    }
}

// A double-click on a pair's code selects both of its units.
TEST(CodeRanges, APairsCodeNamesBothItsUnits) {
    CCodeDocument document(zentab::Form{CodeType::Unicode, Radix::Hex});
    document.SetText(zentab::Utf16ToText(u"A\U0001F600b"));  // "0041 01F600 0062 "
    // Five bytes for "0041 ", seven for "01F600 " and five for "0062 ", 17 in all. Unit 2 never
    // appears, because a pair is named by its first unit.
    const size_t starts[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3};
    // Stops the test on a size mismatch, so the loop cannot read past the table.
    ASSERT_EQ(document.Codes().size(), std::size(starts));
    for (size_t byte = 0; byte < document.Codes().size(); ++byte) {
        const size_t character = document.CharacterAt(byte);
        EXPECT_EQ(character, starts[byte]) << "byte " << byte;
        // The pair starting at unit 1 ends at 3, while "A" ends at 1 and "b" at 4.
        EXPECT_EQ(document.CharacterEnd(character), character == 1 ? 3u : character + 1)
            << "byte " << byte;
    }
}

}  // namespace
