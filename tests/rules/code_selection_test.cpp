// Which codes belong to which characters, natively: the ranges the codes box
// selects, the character a code names, and unit offsets over long codes.
#include "app/code_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/codes.h"
#include "render/lead_byte.h"

namespace {

using zentab::CodeType;
using zentab::Radix;

// start and end count characters of the text, so a two-byte character is one step, while selected
// holds the bytes expected out of the rendered codes.
struct RangeCase {
    const char* name;
    const char* characters;  // code page 936
    CodeType codeType;
    Radix radix;
    size_t start;
    size_t end;
    const char* selected;  // code page 936
};
// Found by argument-dependent lookup, so a failing case is printed by its name instead of as a
// dump of the struct's bytes.
void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

// The units of a range, back in bytes of the code text.
std::string Selected(const CodeText& codes, const CodeUnits& units, TextRange range) {
    // A TextRange counts units, but substr wants bytes. The two part ways as soon as a copied
    // two-byte character stands in the codes, so both ends are converted first.
    size_t from = units.ByteOf(codes, range.start);
    size_t to = units.ByteOf(codes, range.end);
    return codes.substr(from, to - from);
}

// In the decimal QuWei cases each byte less 0xA0 gives two digits: D6 D0 becomes 54 and 48, hence
// "5448". The lead byte 0x81 lies below that range, so 81 40 is copied as it stands. Reversed ends
// 1 and 0 act as a caret at 1 and give the code of b, "62"; ends past the text are cut back to its
// end.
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
    CodeText codes;
    CodeIndex index;
    RenderCodes(c.characters, codes, {c.codeType, c.radix}, &index);
    // CodeUnits is built from the finished codes, so it has to come after RenderCodes has filled
    // them.
    CodeUnits units(codes);
    EXPECT_EQ(Selected(codes, units, CodesOfCharacters(codes, index, units, c.start, c.end)),
              c.selected)
        << "codes: " << codes;
}

INSTANTIATE_TEST_SUITE_P(Forms, Ranges, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             return info.param.name;
                         });

TEST(CodeRanges, ACaretAtTheEndIsEmptyAtTheEndOfTheCodes) {
    CodeText codes;
    CodeIndex index;
    RenderCodes("A\xD6\xD0", codes, {CodeType::Gbk, Radix::Hex}, &index);  // "A D6D0 "
    CodeUnits units(codes);
    TextRange range = CodesOfCharacters(codes, index, units, 2, 2);
    // The codes here are plain ASCII, one unit to a byte, so the byte size can be compared with a
    // range in units.
    EXPECT_EQ(range.start, codes.size());
    EXPECT_EQ(range.end, codes.size());
}

TEST(CodeRanges, ACodeNamesItsCharacterAndASpaceTheOneBefore) {
    CodeText codes;
    CodeIndex index;
    RenderCodes(
        "A\xD6\xD0"
        "b",
        codes, {CodeType::Gbk, Radix::Hex}, &index);  // "A D6D0 b"
    CodeUnits units(codes);
    // One entry per unit of "A D6D0 b": A and its space give 0, the four digits and their space
    // give 1, and b gives 2.
    const size_t expected[] = {0, 0, 1, 1, 1, 1, 1, 2};
    for (size_t unit = 0; unit < codes.size(); ++unit)
        EXPECT_EQ(CharacterOfCode(codes, index, units, unit), expected[unit]) << "unit " << unit;
}

// Copied two-byte characters all through a long text put units and bytes out
// of step across many checkpoints.
TEST(CodeUnitsOverLongCodes, MatchACountFromTheStart) {
    // A third of the characters, 3000, are copied as two bytes and 6000 become four digits. That
    // is 30000 bytes before separators; the assertion below makes sure the codes pass 32768.
    std::string text;
    for (int i = 0; i < 9000; ++i) text += i % 3 ? "\xD6\xD0" : "\x81\x40";
    CodeText codes;
    RenderCodes(text, codes, {CodeType::QuWei, Radix::Decimal});
    ASSERT_GT(codes.size(), 8u * 4096);
    // The reference is found by walking the characters one at a time: the index in starts is the
    // unit and the value is its byte.
    std::vector<size_t> starts;  // the byte where each unit's character starts
    for (size_t at = 0; at < codes.size(); at += CharacterLength(codes.data(), codes.size(), at))
        starts.push_back(at);
    // The end is an entry too, so the last index, starts.size() - 1, is the count of units.
    starts.push_back(codes.size());
    CodeUnits units(codes);
    // Both directions are checked at every seventh unit over the whole length, and the first
    // mismatch ends the test.
    for (size_t unit = 0; unit < starts.size(); unit += 7) {
        ASSERT_EQ(units.UnitOf(codes, starts[unit]), unit) << "byte " << starts[unit];
        ASSERT_EQ(units.ByteOf(codes, unit), starts[unit]) << "unit " << unit;
    }
    EXPECT_EQ(units.UnitOf(codes, codes.size()), starts.size() - 1);
}

}  // namespace
