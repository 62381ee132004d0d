// The code text of every form and the rules of copying and separating.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "render/codes.h"
#include "render/lead_byte.h"
#include "tests/render/test_support.h"

namespace {

std::string Render(const std::string& text, int type, int radix) {
    std::string codes;
    RenderCodes(text, codes, type, radix);
    return codes;
}

const std::string kZhong = "\xD6\xD0";  // 中
const std::string kGuo = "\xB9\xFA";    // 国

// Every form of 中 and of A; A is copied where the code type has no
// single-byte codes.
struct Worked {
    int type;
    int radix;
    const char* zhong;
    const char* letterA;
};

const Worked kWorked[] = {
    {Ascii, Binary, "11010110:11010000 ", "01000001 "},
    {Ascii, Octal, "326:320 ", "101 "},
    {Ascii, Decimal, "214:208 ", "065 "},
    {Ascii, Hex, "D6:D0 ", "41 "},
    {QuWei, Binary, "00110110:00110000 ", "A"},
    {QuWei, Octal, "066:060 ", "A"},
    {QuWei, Decimal, "5448 ", "A"},
    {QuWei, Hex, "3630 ", "A"},
    {Gb2312, Binary, "01010110:01010000 ", "A"},
    {Gb2312, Octal, "126:120 ", "A"},
    {Gb2312, Decimal, "086:080 ", "A"},
    {Gb2312, Hex, "5650 ", "A"},
    {Big5, Binary, "10100100:10100100 ", "A"},
    {Big5, Octal, "244:244 ", "A"},
    {Big5, Decimal, "164:164 ", "A"},
    {Big5, Hex, "A4A4 ", "A"},
    {Gbk, Binary, "11010110:11010000 ", "A"},
    {Gbk, Octal, "326:320 ", "A"},
    {Gbk, Decimal, "214:208 ", "A"},
    {Gbk, Hex, "D6D0 ", "A"},
    {Unicode, Binary, "01001110:00101101 ", "0000000001000001 "},
    {Unicode, Octal, "116:055 ", "000101 "},
    {Unicode, Decimal, "078:045 ", "000065 "},
    {Unicode, Hex, "4E2D ", "0041 "},
    {Utf8, Binary, "11100100:10111000:10101101 ", "01000001 "},
    {Utf8, Octal, "344:270:255 ", "101 "},
    {Utf8, Decimal, "228:184:173 ", "065 "},
    {Utf8, Hex, "E4B8AD ", "41 "},
    {Utf16, Binary, "00101101:01001110 ", "0100000100000000 "},
    {Utf16, Octal, "055:116 ", "101000 "},
    {Utf16, Decimal, "045:078 ", "065000 "},
    {Utf16, Hex, "2D4E ", "4100 "},
};

TEST(RenderCodes, WorkedExampleInEveryForm) {
    ASSERT_EQ(std::size(kWorked), 32u);
    for (const Worked& form : kWorked) {
        SCOPED_TRACE(FormName(form.type, form.radix));
        EXPECT_EQ(Render(kZhong, form.type, form.radix), form.zhong);
        EXPECT_EQ(Render("A", form.type, form.radix), form.letterA);
    }
}

struct Case {
    const char* name;
    std::string text;
    int type;
    int radix;
    std::string codes;
};

const Case kRules[] = {
    // Separator: only after a copied character, before a two-byte one.
    {"code then letter", "A" + kZhong, Gbk, Hex, "A D6D0 "},
    {"letter between codes", kZhong + "A" + kGuo, Gbk, Hex, "D6D0 A B9FA "},
    {"copied space is the separator", kZhong + " " + kGuo, Gbk, Hex, "D6D0  B9FA "},
    {"space coded in Ascii", kZhong + " " + kGuo, Ascii, Hex, "D6:D0 20 B9:FA "},
    {"two copied pairs", "\x81\x40\x81\x40", QuWei, Decimal, "\x81\x40 \x81\x40"},
    {"copied pair then letter",
     "\x81\x40"
     "A",
     QuWei, Decimal,
     "\x81\x40"
     "A"},
    {"line break copied", kZhong + "\r\n" + kGuo, Gbk, Hex, "D6D0 \r\n B9FA "},
    {"line break coded", kZhong + "\r\n" + kGuo, Ascii, Hex, "D6:D0 0D 0A B9:FA "},
    {"copied pair ending in a space", "\x81\x20" + kZhong, QuWei, Decimal,
     "\x81\x20"
     "5448 "},
    {"single bytes unchanged", "Ab 1\r\n\x80\xFF", QuWei, Hex, "Ab 1\r\n\x80\xFF"},
    {"single bytes unchanged in Big5", "x y", Big5, Binary, "x y"},

    // 0x80 and 0xFF are single-byte characters.
    {"0x80 Ascii", "\x80", Ascii, Hex, "80 "},
    {"0x80 Ascii binary", "\x80", Ascii, Binary, "10000000 "},
    {"0x80 Unicode", "\x80", Unicode, Hex, "0080 "},
    {"0x80 Utf16", "\x80", Utf16, Hex, "8000 "},
    {"0x80 Gbk", "\x80", Gbk, Hex, "\x80"},
    {"0xFF Ascii", "\xFF", Ascii, Hex, "FF "},
    {"0xFF Unicode", "\xFF", Unicode, Hex, "00FF "},
    {"0xFF Utf16", "\xFF", Utf16, Hex, "FF00 "},
    {"0x80 before a lead", "\x80\xD6\xD0", Gbk, Hex, "\x80 D6D0 "},
    {"zero byte", std::string("\0", 1), Unicode, Decimal, "000000 "},

    // A trail byte is never the start of a character, whatever its value.
    {"lead as trail", "\x81\x81\x81", Gbk, Hex, "8181 8100 "},
    {"ASCII as trail",
     "\x81"
     "A",
     Ascii, Decimal, "129:065 "},

    // Zone/position and GB 2312 codes need both bytes in 0xA1..0xFE.
    {"GBK extension lead", "\x81\x40", Gb2312, Hex, "\x81\x40"},
    {"GBK extension trail", "\xA1\x40", QuWei, Hex, "\xA1\x40"},
    {"unassigned row still coded", "\xAA\xA1", QuWei, Decimal, "1001 "},
    {"lowest zone/position", "\xA1\xA1", QuWei, Binary, "00000001:00000001 "},
    {"highest GB 2312", "\xFE\xFE", Gb2312, Decimal, "126:126 "},

    // Code page 950.
    {"Big5 lacks 国", kGuo, Big5, Hex, kGuo},
    {"Big5 best fit", "\xA2\xE5", Big5, Hex, "A440 "},
    {"Big5 copies the undefined", "\x81\x30", Big5, Hex, "\x81\x30"},

    // Code units below U+0800.
    {"degree sign Utf8 hex", "\xA1\xE3", Utf8, Hex, "C2B0 "},
    {"degree sign Utf8 decimal", "\xA1\xE3", Utf8, Decimal, "194:176 "},
    {"degree sign Utf8 octal", "\xA1\xE3", Utf8, Octal, "302:260 "},
    {"degree sign Utf8 binary", "\xA1\xE3", Utf8, Binary, "11000010:10110000 "},
    {"degree sign Unicode", "\xA1\xE3", Unicode, Hex, "00B0 "},
    {"GBK extension Unicode", "\x81\x40", Unicode, Hex, "4E02 "},
    // Bytes that code page 936 lacks convert to "?" on Windows.
    {"undefined pair Unicode", "\x81\x7F", Unicode, Hex, "003F "},
    {"undefined pair Utf8", "\x81\x7F", Utf8, Binary, "00111111 "},
    {"undefined pair Utf16", "\x81\x7F", Utf16, Decimal, "063:000 "},

    // A lead byte that ends the text: its trail counts as 0, only it is copied.
    {"lone lead Ascii", "\xD6", Ascii, Hex, "D6:00 "},
    {"lone lead Gbk", "\xD6", Gbk, Hex, "D600 "},
    {"lone lead QuWei", "\xD6", QuWei, Hex, "\xD6"},
    {"lone lead Gb2312", "\xD6", Gb2312, Decimal, "\xD6"},
    {"lone lead after copy", "\x81\x40\xD6", QuWei, Hex, "\x81\x40 \xD6"},
    {"lone lead Unicode", "A\xD6", Unicode, Hex, "0041 003F "},
    {"lone lead Big5", "\xD6", Big5, Hex, "\xD6"},
};

TEST(RenderCodes, Rules) {
    for (const Case& c : kRules) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Render(c.text, c.type, c.radix), c.codes);
    }
}

TEST(RenderCodes, EmptyTextInEveryForm) {
    for (int type = Ascii; type <= Utf16; ++type) {
        for (int radix = Binary; radix <= Hex; ++radix) {
            EXPECT_EQ(Render("", type, radix), "") << FormName(type, radix);
        }
    }
}

TEST(RenderCodes, ReplacesPreviousOutput) {
    std::string codes = "old";
    RenderCodes(kZhong, codes, Gbk, Hex);
    EXPECT_EQ(codes, "D6D0 ");
    RenderCodes("", codes, Gbk, Hex);
    EXPECT_EQ(codes, "");
}

TEST(RenderCodes, OutputMayBeTheInput) {
    std::string text = "A" + kZhong;
    RenderCodes(text, text, Gbk, Hex);
    EXPECT_EQ(text, "A D6D0 ");
}

TEST(RenderCodes, OutOfRangeGivesEmptyText) {
    const int bad[][2] = {{-1, Hex}, {8, Hex}, {Gbk, -1}, {Gbk, 4}, {-1, -1}, {1 << 30, 2}};
    for (const auto& values : bad) {
        std::string codes = "old";
        RenderCodes(kZhong + "A", codes, values[0], values[1]);
        EXPECT_EQ(codes, "") << values[0] << " " << values[1];
    }
}

// Which characters are copied and where separators go depend on the code
// type alone, so every radix gives the same number of spaces.
TEST(RenderCodes, RadixChangesOnlyTheGroups) {
    const std::string text = kZhong + " A\x81\x40\x81\x40\r\n\xA1\xE3" + kGuo + "\x81\x7F\x80\xD6";
    for (int type = Ascii; type <= Utf16; ++type) {
        auto spaces = [&](int radix) {
            std::string codes = Render(text, type, radix);
            return std::count(codes.begin(), codes.end(), ' ');
        };
        for (int radix = Octal; radix <= Hex; ++radix) {
            EXPECT_EQ(spaces(radix), spaces(Binary)) << FormName(type, radix);
        }
    }
}

}  // namespace

namespace {

// Copied characters, separators, line breaks, a copied space, characters
// below and above U+0800 and a lone lead byte at the end.
const std::string kMixed = "A" + kZhong + " \r\n\x81\x40\x81\x40" + kGuo + "\xA1\xE3\x80\xFF" +
                           "\x81\x7F" + "\x81\x20" + kZhong + "\xD6";

// The characters of `text` as the engine counts them.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = CharacterLength(text.data(), text.size(), i);
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

struct Indexed {
    std::string codes;
    CodeIndex index;
};

Indexed RenderIndexed(const std::string& text, int type, int radix) {
    Indexed result;
    result.index.push_back({7, 7});  // replaced, not appended to
    RenderCodes(text, result.codes, type, radix, &result.index);
    return result;
}

}  // namespace

TEST(CodeIndex, GroupsByHand) {
    const struct {
        const char* name;
        std::string text;
        int type;
        int radix;
        std::vector<std::pair<std::size_t, std::size_t>> groups;
    } cases[] = {
        // "A D6D0 " : the copied A, then the group after the separator.
        {"copied then group", "A" + kZhong, Gbk, Hex, {{0, 1}, {2, 6}}},
        // "D6D0 \r\n B9FA "
        {"line break", kZhong + "\r\n" + kGuo, Gbk, Hex, {{0, 4}, {5, 6}, {6, 7}, {8, 12}}},
        // "D6:D0 0D 0A "
        {"line break coded", kZhong + "\r\n", Ascii, Hex, {{0, 5}, {6, 8}, {9, 11}}},
        // "D6D0  B9FA ": the copied space is the separator and its own piece.
        {"copied space", kZhong + " " + kGuo, Gbk, Hex, {{0, 4}, {5, 6}, {6, 10}}},
        // "\x81\x40 \x81\x40" : two copied pairs and the separator between.
        {"copied pairs", "\x81\x40\x81\x40", QuWei, Decimal, {{0, 2}, {3, 5}}},
        // "A\xD6": a lone lead copied alone, after the separator.
        {"lone lead copied", "A\xD6", QuWei, Hex, {{0, 1}, {2, 3}}},
        // "0041 003F "
        {"lone lead coded", "A\xD6", Unicode, Hex, {{0, 4}, {5, 9}}},
        // "E4B8AD C2B0 3F "
        {"utf8 lengths", kZhong + "\xA1\xE3\x81\x7F", Utf8, Hex, {{0, 6}, {7, 11}, {12, 14}}},
        {"empty", "", Utf8, Binary, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Indexed got = RenderIndexed(c.text, c.type, c.radix);
        ASSERT_EQ(got.index.size(), c.groups.size()) << got.codes;
        for (std::size_t i = 0; i < c.groups.size(); ++i) {
            EXPECT_EQ(got.index[i].begin, c.groups[i].first) << i;
            EXPECT_EQ(got.index[i].end, c.groups[i].second) << i;
        }
    }
}

// In every form, each group is that character's rendering alone without its
// closing space, or the character itself, and only spaces lie between; the
// group alone is what CodeGroupOf gives.
TEST(CodeIndex, MatchesTheCodeTextInEveryForm) {
    const std::vector<std::string> characters = Characters(kMixed);
    for (int type = Ascii; type <= Utf16; ++type) {
        for (int radix = Binary; radix <= Hex; ++radix) {
            SCOPED_TRACE(FormName(type, radix));
            Indexed got = RenderIndexed(kMixed, type, radix);
            EXPECT_EQ(got.codes, Render(kMixed, type, radix));
            ASSERT_EQ(got.index.size(), characters.size());
            std::size_t at = 0;
            for (std::size_t i = 0; i < characters.size(); ++i) {
                const CodeGroup& group = got.index[i];
                ASSERT_LE(at, group.begin);
                ASSERT_LE(group.begin, group.end);
                ASSERT_LE(group.end, got.codes.size());
                EXPECT_EQ(got.codes.substr(at, group.begin - at).find_first_not_of(' '),
                          std::string::npos)
                    << "between pieces " << i - 1 << " and " << i;
                std::string alone = Render(characters[i], type, radix);
                // A lone lead byte renders as the text's last character alone.
                if (!alone.empty() && alone.back() == ' ' && alone != characters[i]) {
                    alone.pop_back();
                }
                EXPECT_EQ(got.codes.substr(group.begin, group.end - group.begin), alone)
                    << "character " << i;
                // The group alone, as the table of codes shows it.
                const bool copied = alone == characters[i];
                EXPECT_EQ(CodeGroupOf(characters[i].data(), characters[i].size(), type, radix),
                          copied ? "" : alone)
                    << "character " << i;
                at = group.end;
            }
            EXPECT_EQ(got.codes.substr(at).find_first_not_of(' '), std::string::npos);
        }
    }
}

// Splits of the text into pieces, as a reader of a stream might get them.
struct Split {
    const char* name;
    std::vector<std::size_t> sizes;  // the last size repeats to the end
};

TEST(CodeStream, AnySplitEqualsTheWholeRendering) {
    // kMixed: A at 0, 中 at 1..2, the copied pairs at 6..9, the lone lead last.
    const Split splits[] = {
        {"whole", {kMixed.size()}},
        {"one byte at a time", {1}},
        {"between lead and trail", {2, 4}},
        {"at lead bytes", {1, 5, 2, 2}},
        {"empty pieces between", {0, 3, 0, 1}},
        {"before the lone lead", {kMixed.size() - 1, 1}},
        {"three bytes", {3}},
    };
    for (int type = Ascii; type <= Utf16; ++type) {
        for (int radix = Binary; radix <= Hex; ++radix) {
            Indexed whole = RenderIndexed(kMixed, type, radix);
            for (const Split& split : splits) {
                SCOPED_TRACE(FormName(type, radix) + ", " + split.name);
                CodeStream stream(type, radix);
                CodeText codes;
                CodeIndex index;
                std::size_t at = 0;
                for (std::size_t k = 0; at < kMixed.size(); ++k) {
                    std::size_t size = split.sizes[std::min(k, split.sizes.size() - 1)];
                    size = std::min(size, kMixed.size() - at);
                    // Half the pieces through the raw buffer, half through the string.
                    if (k % 2 == 0) {
                        std::string room(stream.Room(size), '\0');
                        char* end = stream.Write(kMixed.data() + at, size, &room[0], &index);
                        codes.append(room.data(), static_cast<std::size_t>(end - room.data()));
                    } else {
                        stream.Write(kMixed.data() + at, size, codes, &index);
                    }
                    at += size;
                }
                stream.Finish(codes, &index);
                EXPECT_EQ(codes, whole.codes);
                ASSERT_EQ(index.size(), whole.index.size());
                for (std::size_t i = 0; i < index.size(); ++i) {
                    EXPECT_EQ(index[i].begin, whole.index[i].begin) << i;
                    EXPECT_EQ(index[i].end, whole.index[i].end) << i;
                }
            }
        }
    }
}

TEST(CodeStream, OutOfRangeWritesNothing) {
    CodeStream stream(8, Hex);
    CodeText codes = "kept";
    CodeIndex index;
    stream.Write("A\xD6", 2, codes, &index);
    stream.Finish(codes, &index);
    EXPECT_EQ(codes, "kept");
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(stream.Room(100), 0u);
}
