// The code text of every form and the rules of copying and separating.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "render/codes.h"
#include "render/lead_byte.h"
#include "tests/render/test_support.h"

namespace {

std::string Render(const std::string& text, Form form) {
    std::string codes;
    RenderCodes(text, codes, form);
    return codes;
}

const std::string kZhong = "\xD6\xD0";  // 中
const std::string kGuo = "\xB9\xFA";    // 国
constexpr Form kGbkHex{CodeType::Gbk, Radix::Hex};

// Every form of 中 and of A; A is copied where the code type has no
// single-byte codes.
struct Worked {
    Form form;
    const char* zhong;
    const char* letterA;
};

const Worked kWorked[] = {
    {{CodeType::Ascii, Radix::Binary}, "11010110:11010000 ", "01000001 "},
    {{CodeType::Ascii, Radix::Octal}, "326:320 ", "101 "},
    {{CodeType::Ascii, Radix::Decimal}, "214:208 ", "065 "},
    {{CodeType::Ascii, Radix::Hex}, "D6:D0 ", "41 "},
    {{CodeType::QuWei, Radix::Binary}, "00110110:00110000 ", "A"},
    {{CodeType::QuWei, Radix::Octal}, "066:060 ", "A"},
    {{CodeType::QuWei, Radix::Decimal}, "5448 ", "A"},
    {{CodeType::QuWei, Radix::Hex}, "3630 ", "A"},
    {{CodeType::Gb2312, Radix::Binary}, "01010110:01010000 ", "A"},
    {{CodeType::Gb2312, Radix::Octal}, "126:120 ", "A"},
    {{CodeType::Gb2312, Radix::Decimal}, "086:080 ", "A"},
    {{CodeType::Gb2312, Radix::Hex}, "5650 ", "A"},
    {{CodeType::Big5, Radix::Binary}, "10100100:10100100 ", "A"},
    {{CodeType::Big5, Radix::Octal}, "244:244 ", "A"},
    {{CodeType::Big5, Radix::Decimal}, "164:164 ", "A"},
    {{CodeType::Big5, Radix::Hex}, "A4A4 ", "A"},
    {{CodeType::Gbk, Radix::Binary}, "11010110:11010000 ", "A"},
    {{CodeType::Gbk, Radix::Octal}, "326:320 ", "A"},
    {{CodeType::Gbk, Radix::Decimal}, "214:208 ", "A"},
    {{CodeType::Gbk, Radix::Hex}, "D6D0 ", "A"},
    {{CodeType::Unicode, Radix::Binary}, "01001110:00101101 ", "0000000001000001 "},
    {{CodeType::Unicode, Radix::Octal}, "116:055 ", "000101 "},
    {{CodeType::Unicode, Radix::Decimal}, "078:045 ", "000065 "},
    {{CodeType::Unicode, Radix::Hex}, "4E2D ", "0041 "},
    {{CodeType::Utf8, Radix::Binary}, "11100100:10111000:10101101 ", "01000001 "},
    {{CodeType::Utf8, Radix::Octal}, "344:270:255 ", "101 "},
    {{CodeType::Utf8, Radix::Decimal}, "228:184:173 ", "065 "},
    {{CodeType::Utf8, Radix::Hex}, "E4B8AD ", "41 "},
    {{CodeType::Utf16, Radix::Binary}, "00101101:01001110 ", "0100000100000000 "},
    {{CodeType::Utf16, Radix::Octal}, "055:116 ", "101000 "},
    {{CodeType::Utf16, Radix::Decimal}, "045:078 ", "065000 "},
    {{CodeType::Utf16, Radix::Hex}, "2D4E ", "4100 "},
};

TEST(RenderCodes, WorkedExampleInEveryForm) {
    ASSERT_EQ(std::size(kWorked), 32u);
    for (const Worked& worked : kWorked) {
        SCOPED_TRACE(FormName(worked.form));
        EXPECT_EQ(Render(kZhong, worked.form), worked.zhong);
        EXPECT_EQ(Render("A", worked.form), worked.letterA);
    }
}

struct Case {
    const char* name;
    std::string text;
    Form form;
    std::string codes;
};

const Case kRules[] = {
    // Separator: only after a copied character, before a two-byte one.
    {"code then letter", "A" + kZhong, {CodeType::Gbk, Radix::Hex}, "A D6D0 "},
    {"letter between codes", kZhong + "A" + kGuo, {CodeType::Gbk, Radix::Hex}, "D6D0 A B9FA "},
    {"copied space is the separator",
     kZhong + " " + kGuo,
     {CodeType::Gbk, Radix::Hex},
     "D6D0  B9FA "},
    {"space coded in Ascii", kZhong + " " + kGuo, {CodeType::Ascii, Radix::Hex}, "D6:D0 20 B9:FA "},
    {"two copied pairs",
     "\x81\x40\x81\x40",
     {CodeType::QuWei, Radix::Decimal},
     "\x81\x40 \x81\x40"},
    {"copied pair then letter",
     "\x81\x40"
     "A",
     {CodeType::QuWei, Radix::Decimal},
     "\x81\x40"
     "A"},
    {"line break copied", kZhong + "\r\n" + kGuo, {CodeType::Gbk, Radix::Hex}, "D6D0 \r\n B9FA "},
    {"line break coded",
     kZhong + "\r\n" + kGuo,
     {CodeType::Ascii, Radix::Hex},
     "D6:D0 0D 0A B9:FA "},
    {"copied pair ending in a space",
     "\x81\x20" + kZhong,
     {CodeType::QuWei, Radix::Decimal},
     "\x81\x20"
     "5448 "},
    {"single bytes unchanged",
     "Ab 1\r\n\x80\xFF",
     {CodeType::QuWei, Radix::Hex},
     "Ab 1\r\n\x80\xFF"},
    {"single bytes unchanged in Big5", "x y", {CodeType::Big5, Radix::Binary}, "x y"},

    // 0x80 and 0xFF are single-byte characters; where a code type codes
    // units, they take the codes of U+20AC and U+F8F5.
    {"0x80 Ascii", "\x80", {CodeType::Ascii, Radix::Hex}, "80 "},
    {"0x80 Ascii binary", "\x80", {CodeType::Ascii, Radix::Binary}, "10000000 "},
    {"0x80 Unicode", "\x80", {CodeType::Unicode, Radix::Hex}, "20AC "},
    {"0x80 Unicode binary", "\x80", {CodeType::Unicode, Radix::Binary}, "00100000:10101100 "},
    {"0x80 Utf8", "\x80", {CodeType::Utf8, Radix::Hex}, "E282AC "},
    {"0x80 Utf8 decimal", "\x80", {CodeType::Utf8, Radix::Decimal}, "226:130:172 "},
    {"0x80 Utf16 octal", "\x80", {CodeType::Utf16, Radix::Octal}, "254:040 "},
    {"0x80 Utf16", "\x80", {CodeType::Utf16, Radix::Hex}, "AC20 "},
    {"0x80 Gbk", "\x80", {CodeType::Gbk, Radix::Hex}, "\x80"},
    {"0xFF Ascii", "\xFF", {CodeType::Ascii, Radix::Hex}, "FF "},
    {"0xFF Unicode", "\xFF", {CodeType::Unicode, Radix::Hex}, "F8F5 "},
    {"0xFF Utf8", "\xFF", {CodeType::Utf8, Radix::Hex}, "EFA3B5 "},
    {"0xFF Utf16", "\xFF", {CodeType::Utf16, Radix::Hex}, "F5F8 "},
    // No separator: they stay single-byte characters.
    {"0x80 between codes",
     "A\x80\xFF\xD6\xD0",
     {CodeType::Unicode, Radix::Hex},
     "0041 20AC F8F5 4E2D "},
    {"0x80 after a pair", "\x81\x40\x80", {CodeType::Utf8, Radix::Hex}, "E4B882 E282AC "},
    {"0x80 before a lead", "\x80\xD6\xD0", {CodeType::Gbk, Radix::Hex}, "\x80 D6D0 "},
    {"zero byte", std::string("\0", 1), {CodeType::Unicode, Radix::Decimal}, "000000 "},

    // A trail byte is never the start of a character, whatever its value.
    {"lead as trail", "\x81\x81\x81", {CodeType::Gbk, Radix::Hex}, "8181 8100 "},
    {"ASCII as trail",
     "\x81"
     "A",
     {CodeType::Ascii, Radix::Decimal},
     "129:065 "},

    // Zone/position and GB 2312 codes need both bytes in 0xA1..0xFE.
    {"GBK extension lead", "\x81\x40", {CodeType::Gb2312, Radix::Hex}, "\x81\x40"},
    {"GBK extension trail", "\xA1\x40", {CodeType::QuWei, Radix::Hex}, "\xA1\x40"},
    {"unassigned row still coded", "\xAA\xA1", {CodeType::QuWei, Radix::Decimal}, "1001 "},
    {"lowest zone/position", "\xA1\xA1", {CodeType::QuWei, Radix::Binary}, "00000001:00000001 "},
    {"highest GB 2312", "\xFE\xFE", {CodeType::Gb2312, Radix::Decimal}, "126:126 "},

    // Code page 950.
    {"Big5 lacks 国", kGuo, {CodeType::Big5, Radix::Hex}, kGuo},
    {"Big5 best fit", "\xA2\xE5", {CodeType::Big5, Radix::Hex}, "A440 "},
    {"Big5 copies the undefined", "\x81\x30", {CodeType::Big5, Radix::Hex}, "\x81\x30"},

    // Code units below U+0800.
    {"degree sign Utf8 hex", "\xA1\xE3", {CodeType::Utf8, Radix::Hex}, "C2B0 "},
    {"degree sign Utf8 decimal", "\xA1\xE3", {CodeType::Utf8, Radix::Decimal}, "194:176 "},
    {"degree sign Utf8 octal", "\xA1\xE3", {CodeType::Utf8, Radix::Octal}, "302:260 "},
    {"degree sign Utf8 binary", "\xA1\xE3", {CodeType::Utf8, Radix::Binary}, "11000010:10110000 "},
    {"degree sign Unicode", "\xA1\xE3", {CodeType::Unicode, Radix::Hex}, "00B0 "},
    {"GBK extension Unicode", "\x81\x40", {CodeType::Unicode, Radix::Hex}, "4E02 "},
    // Bytes that code page 936 lacks convert to "?" on Windows.
    {"undefined pair Unicode", "\x81\x7F", {CodeType::Unicode, Radix::Hex}, "003F "},
    {"undefined pair Utf8", "\x81\x7F", {CodeType::Utf8, Radix::Binary}, "00111111 "},
    {"undefined pair Utf16", "\x81\x7F", {CodeType::Utf16, Radix::Decimal}, "063:000 "},

    // A lead byte that ends the text: its trail counts as 0, only it is copied.
    {"lone lead Ascii", "\xD6", {CodeType::Ascii, Radix::Hex}, "D6:00 "},
    {"lone lead Gbk", "\xD6", {CodeType::Gbk, Radix::Hex}, "D600 "},
    {"lone lead QuWei", "\xD6", {CodeType::QuWei, Radix::Hex}, "\xD6"},
    {"lone lead Gb2312", "\xD6", {CodeType::Gb2312, Radix::Decimal}, "\xD6"},
    {"lone lead after copy", "\x81\x40\xD6", {CodeType::QuWei, Radix::Hex}, "\x81\x40 \xD6"},
    {"lone lead Unicode", "A\xD6", {CodeType::Unicode, Radix::Hex}, "0041 003F "},
    {"lone lead Big5", "\xD6", {CodeType::Big5, Radix::Hex}, "\xD6"},
};

TEST(RenderCodes, Rules) {
    for (const Case& c : kRules) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Render(c.text, c.form), c.codes);
    }
}

TEST(RenderCodes, EmptyTextInEveryForm) {
    for (Form form : zentab::AllForms()) {
        EXPECT_EQ(Render("", form), "") << FormName(form);
    }
}

TEST(RenderCodes, ReplacesPreviousOutput) {
    std::string codes = "old";
    RenderCodes(kZhong, codes, kGbkHex);
    EXPECT_EQ(codes, "D6D0 ");
    RenderCodes("", codes, kGbkHex);
    EXPECT_EQ(codes, "");
}

TEST(RenderCodes, OutputMayBeTheInput) {
    std::string text = "A" + kZhong;
    RenderCodes(text, text, kGbkHex);
    EXPECT_EQ(text, "A D6D0 ");
}

TEST(MakeForm, TakesOnlyValuesInRange) {
    const int bad[][2] = {{-1, 3}, {9, 3}, {4, -1}, {4, 4}, {-1, -1}, {1 << 30, 2}, {2, 1 << 30}};
    for (const auto& values : bad) {
        EXPECT_FALSE(zentab::MakeForm(values[0], values[1])) << values[0] << " " << values[1];
    }
    for (Form form : zentab::AllForms()) {
        EXPECT_EQ(zentab::MakeForm(static_cast<int>(form.type), static_cast<int>(form.radix)), form)
            << FormName(form);
    }
}

// Which characters are copied and where separators go depend on the code
// type alone, so every radix gives the same number of spaces.
TEST(RenderCodes, RadixChangesOnlyTheGroups) {
    const std::string text = kZhong + " A\x81\x40\x81\x40\r\n\xA1\xE3" + kGuo + "\x81\x7F\x80\xD6";
    for (Form form : zentab::AllForms()) {
        auto spaces = [&](Radix radix) {
            std::string codes = Render(text, {form.type, radix});
            return std::count(codes.begin(), codes.end(), ' ');
        };
        EXPECT_EQ(spaces(form.radix), spaces(Radix::Binary)) << FormName(form);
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

Indexed RenderIndexed(const std::string& text, Form form) {
    Indexed result;
    result.index.push_back({7, 7});  // replaced, not appended to
    RenderCodes(text, result.codes, form, &result.index);
    return result;
}

}  // namespace

TEST(CodeIndex, GroupsByHand) {
    const struct {
        const char* name;
        std::string text;
        Form form;
        std::vector<std::pair<std::size_t, std::size_t>> groups;
    } cases[] = {
        // "A D6D0 " : the copied A, then the group after the separator.
        {"copied then group", "A" + kZhong, {CodeType::Gbk, Radix::Hex}, {{0, 1}, {2, 6}}},
        // "D6D0 \r\n B9FA "
        {"line break",
         kZhong + "\r\n" + kGuo,
         {CodeType::Gbk, Radix::Hex},
         {{0, 4}, {5, 6}, {6, 7}, {8, 12}}},
        // "D6:D0 0D 0A "
        {"line break coded",
         kZhong + "\r\n",
         {CodeType::Ascii, Radix::Hex},
         {{0, 5}, {6, 8}, {9, 11}}},
        // "D6D0  B9FA ": the copied space is the separator and its own piece.
        {"copied space",
         kZhong + " " + kGuo,
         {CodeType::Gbk, Radix::Hex},
         {{0, 4}, {5, 6}, {6, 10}}},
        // "\x81\x40 \x81\x40" : two copied pairs and the separator between.
        {"copied pairs", "\x81\x40\x81\x40", {CodeType::QuWei, Radix::Decimal}, {{0, 2}, {3, 5}}},
        // "A\xD6": a lone lead copied alone, after the separator.
        {"lone lead copied", "A\xD6", {CodeType::QuWei, Radix::Hex}, {{0, 1}, {2, 3}}},
        // "0041 003F "
        {"lone lead coded", "A\xD6", {CodeType::Unicode, Radix::Hex}, {{0, 4}, {5, 9}}},
        // "E4B8AD C2B0 3F "
        {"utf8 lengths",
         kZhong + "\xA1\xE3\x81\x7F",
         {CodeType::Utf8, Radix::Hex},
         {{0, 6}, {7, 11}, {12, 14}}},
        {"empty", "", {CodeType::Utf8, Radix::Binary}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Indexed got = RenderIndexed(c.text, c.form);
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
    for (Form form : zentab::AllForms()) {
        SCOPED_TRACE(FormName(form));
        Indexed got = RenderIndexed(kMixed, form);
        EXPECT_EQ(got.codes, Render(kMixed, form));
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
            std::string alone = Render(characters[i], form);
            // A lone lead byte renders as the text's last character alone.
            if (!alone.empty() && alone.back() == ' ' && alone != characters[i]) {
                alone.pop_back();
            }
            EXPECT_EQ(got.codes.substr(group.begin, group.end - group.begin), alone)
                << "character " << i;
            // The group alone, as the table of codes shows it.
            const bool copied = alone == characters[i];
            EXPECT_EQ(CodeGroupOf(characters[i].data(), characters[i].size(), form),
                      copied ? "" : alone)
                << "character " << i;
            at = group.end;
        }
        EXPECT_EQ(got.codes.substr(at).find_first_not_of(' '), std::string::npos);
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
    for (Form form : zentab::AllForms()) {
        Indexed whole = RenderIndexed(kMixed, form);
        for (const Split& split : splits) {
            SCOPED_TRACE(FormName(form) + ", " + split.name);
            CodeStream stream(form);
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

// The size is that of the rendering, in every form, for texts that take every
// path: copied runs longer than a vector, separators after copied
// characters, every single byte and every pair, a lone lead byte at the end.
TEST(CodeTextSize, IsTheRenderedLength) {
    std::string everyByte, everyPair;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            everyPair += static_cast<char>(lead);
            everyPair += static_cast<char>(trail);
        }
    }
    std::mt19937 random(5);
    std::string noise(70000, '\0');
    for (char& byte : noise) {
        // Runs of ASCII between bytes of every value.
        byte = static_cast<char>(random() % 4 ? 'a' + random() % 3 : random() % 256);
    }
    const std::string texts[] = {"",
                                 kMixed,
                                 everyByte,
                                 everyPair,
                                 everyPair + "\xD6",
                                 "\xD6",
                                 std::string(40, 'x') + kZhong + std::string(33, ' ') + kGuo,
                                 noise};
    for (Form form : zentab::AllForms()) {
        for (const std::string& text : texts) {
            EXPECT_EQ(CodeTextSize(text.data(), text.size(), form), Render(text, form).size())
                << FormName(form) << ", " << text.size() << " bytes";
        }
    }
}
