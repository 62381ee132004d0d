// The details window's code field: every form's spelling back to its
// character, the optional colon and either case, code points, and the
// message that names a bad group.

#include "details/code_field.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "details/details.h"
#include "render/text.h"

namespace {
// The radio buttons' indices.
enum : int { Ascii, QuWei, Gb2312, Big5, Gbk, Unicode, Utf8, Utf16, Gb18030 };
enum : int { Binary, Octal, Decimal, Hex };
constexpr zentab::Fault NotACode = zentab::Fault::NotACode;
constexpr zentab::Fault NoCharacter = zentab::Fault::NoCharacter;
}  // namespace

namespace {

zentab::Form FormOf(int type, int radix) {
    return *zentab::MakeForm(type, radix);
}

// The message the window shows for the field in `form`.
std::string Message(std::string_view field, std::optional<zentab::Form> form) {
    const zentab::Outcome outcome =
        form ? DecodeCodeField(field, *form).outcome : zentab::Outcome{};
    return CodeFieldMessage(field, form, outcome);
}

std::string WithoutColons(std::string group) {
    std::string out;
    for (char c : group) {
        if (c != ':') {
            out += c;
        }
    }
    return out;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The text of characters given in UTF-16.
std::string Text(std::u16string_view units) {
    return zentab::Utf16ToText(units);
}

TEST(DecodeCodeField, EveryFormAndSpellingOfItsGroups) {
    // 中 has a code in every type; A and the degree sign have one-byte and
    // two-byte forms in some. Beyond code page 936: an emoji and an
    // Extension B ideograph (three Unicode fields, four UTF-8 and UTF-16
    // fields, four GB 18030 bytes), Extension A, Korean, a character whose
    // GB 18030 code has two bytes, and a lone surrogate (Unicode and UTF-16
    // only).
    const std::string characters[] = {"\xD6\xD0",
                                      "A",
                                      "\xA1\xE3",
                                      Text(u"\U0001F600"),
                                      Text(u"\U00020BB7"),
                                      Text(u"\u4DAE"),
                                      Text(u"\uD55C"),
                                      Text(u"\uFE10"),
                                      Text(std::u16string(1, char16_t{0xDC00})),
                                      Text(u"\U0010FFFF")};
    for (const std::string& character : characters) {
        for (int type = Ascii; type <= Gb18030; ++type) {
            for (int radix = Binary; radix <= Hex; ++radix) {
                const std::string group = std::string(CodeGroupOf(
                    character.data(), character.size(), *zentab::MakeForm(type, radix)));
                if (group.empty()) {
                    continue;
                }
                for (const std::string& spelling :
                     {group, WithoutColons(group), Lower(group), "  " + group + "\r\n"}) {
                    const CodeFieldResult result = DecodeCodeField(spelling, FormOf(type, radix));
                    EXPECT_TRUE(result.outcome)
                        << spelling << " type " << type << " radix " << radix << ": "
                        << Message(spelling, FormOf(type, radix));
                    EXPECT_EQ(result.characters, character) << spelling;
                }
            }
        }
    }
}

TEST(DecodeCodeField, SeveralGroupsAndCodePoints) {
    const struct {
        const char* field;
        int type, radix;
        std::string characters;
    } cases[] = {
        {"D6D0 B9FA", Gbk, Hex, "\xD6\xD0\xB9\xFA"},
        {"5448\t2590\n", QuWei, Decimal, "\xD6\xD0\xB9\xFA"},
        {"U+4E2D", QuWei, Decimal, "\xD6\xD0"},  // a code point whatever the type
        {"u+4e2d 41", Ascii, Hex,
         "\xD6\xD0"
         "A"},
        {"U+20AC", Gbk, Hex, "\x80"},
        {"U+41", Big5, Binary, "A"},
        // Any scalar value, beyond code page 936 too.
        {"U+1F600", Gbk, Hex, Text(u"\U0001F600")},
        {"u+20bb7 U+4DAE", Big5, Decimal, Text(u"\U00020BB7\u4DAE")},
        {"U+0100", Gbk, Hex, Text(u"\u0100")},
        {"U+10FFFF", Utf8, Hex, Text(u"\U0010FFFF")},
        {"U+0001F600", Gbk, Hex, Text(u"\U0001F600")},  // as in the escape
        // A code point's digits as a code, without the first byte's zero.
        {"20BB7 4E2", Unicode, Hex, Text(u"\U00020BB7\u04E2")},
        // The new groups, run together with the others.
        {"01F600 4E2D", Unicode, Hex, Text(u"\U0001F600\u4E2D")},
        {"001:366:000", Unicode, Octal, Text(u"\U0001F600")},
        {"F09F9880 41", Utf8, Hex, Text(u"\U0001F600A")},
        {"3DD800DE", Utf16, Hex, Text(u"\U0001F600")},
        {"9439FC36 8139EF30 A6D9", Gb18030, Hex, Text(u"\U0001F600\u3401\uFE10")},
        {"10000001:00111001:11101111:00110000", Gb18030, Binary, Text(u"\u3401")},
        {"", Gbk, Hex, ""},
        {"   ", Gbk, Hex, ""},
    };
    for (const auto& c : cases) {
        const CodeFieldResult result = DecodeCodeField(c.field, FormOf(c.type, c.radix));
        EXPECT_TRUE(result.outcome) << c.field << ": " << Message(c.field, FormOf(c.type, c.radix));
        EXPECT_EQ(result.characters, c.characters) << c.field;
        EXPECT_EQ(Message(c.field, FormOf(c.type, c.radix)), "") << c.field;
    }
}

TEST(DecodeCodeField, ABadGroupIsNamedWithItsReason) {
    const std::string notA = Cp936(u" 不是GBK 内码 (十六进制)的编码");
    const std::string none = Cp936(u": 没有");
    const std::string held = Cp936(u" 是空字符 U+0000，字符框无法容纳");
    const struct {
        const char* field;
        int type, radix;
        zentab::Fault fault;
        std::size_t before;  // the groups read before the bad one
        std::string error;
    } cases[] = {
        {"D6D0 XYZ", Gbk, Hex, NotACode, 1, Cp936(u"第 2 组 \"XYZ\"") + notA},
        {"D6D", Gbk, Hex, NotACode, 0, Cp936(u"第 1 组 \"D6D\"") + notA},
        {"D6D0 817F", Gbk, Hex, NoCharacter, 1,
         Cp936(u"第 2 组 \"817F\"") + none + Cp936(u"GBK 内码 (十六进制)为此值的字符")},
        {"U+110000", Gbk, Hex, NotACode, 0, Cp936(u"第 1 组 \"U+110000\" 不是Unicode的编码")},
        // GB 18030 leaves these four-byte codes unassigned.
        {"D6D0 8431A530", Gb18030, Hex, NoCharacter, 1,
         Cp936(u"第 2 组 \"8431A530\"") + none + Cp936(u"GB18030 码 (十六进制)为此值的字符")},
        // A UTF-8 group of a surrogate, and surrogates in the wrong order.
        {"EDA080", Utf8, Hex, NotACode, 0,
         Cp936(u"第 1 组 \"EDA080\" 不是UTF-8 码 (十六进制)的编码")},
        {"00DC3DD8", Utf16, Hex, NotACode, 0,
         Cp936(u"第 1 组 \"00DC3DD8\" 不是UTF-16 码 (十六进制)的编码")},
        {"U+D800", Gbk, Hex, NotACode, 0, Cp936(u"第 1 组 \"U+D800\" 不是Unicode的编码")},
        {"U+000000041", Gbk, Hex, NotACode, 0, Cp936(u"第 1 组 \"U+000000041\" 不是Unicode的编码")},
        {"U+", Gbk, Hex, NotACode, 0, Cp936(u"第 1 组 \"U+\"") + notA},
        {"9999", QuWei, Decimal, NotACode, 0, Cp936(u"第 1 组 \"9999\" 不是区位码 (十进制)的编码")},
        {"  41\t 42   \r\n 4X 43", Ascii, Hex, NotACode, 2,
         Cp936(u"第 3 组 \"4X\" 不是ASCII 码 (十六进制)的编码")},
        // A zero, in any type that has a code for it, is a character that the
        // characters box cannot hold: named so, and nothing to insert.
        {"U+0041 U+0000 U+0042", Gbk, Hex, NoCharacter, 1, Cp936(u"第 2 组 \"U+0000\"") + held},
        {"41 00", Ascii, Hex, NoCharacter, 1, Cp936(u"第 2 组 \"00\"") + held},
        {"00000000", Ascii, Binary, NoCharacter, 0, Cp936(u"第 1 组 \"00000000\"") + held},
        {"0000", Unicode, Hex, NoCharacter, 0, Cp936(u"第 1 组 \"0000\"") + held},
        {"00", Utf8, Hex, NoCharacter, 0, Cp936(u"第 1 组 \"00\"") + held},
        {"0000", Utf16, Hex, NoCharacter, 0, Cp936(u"第 1 组 \"0000\"") + held},
    };
    for (const auto& c : cases) {
        const CodeFieldResult result = DecodeCodeField(c.field, FormOf(c.type, c.radix));
        EXPECT_EQ(result.outcome.fault, c.fault) << c.field;
        EXPECT_EQ(result.outcome.count, c.before) << c.field;
        EXPECT_EQ(Message(c.field, FormOf(c.type, c.radix)), c.error) << c.field;
        // Nothing is to be inserted while one group is bad.
        EXPECT_EQ(result.characters, "") << c.field;
    }
}

// A full field was cut by the edit control: from the group that the cut
// split, or from the next one when it fell between groups.
TEST(CodeFieldCutMessage, NamesTheFirstGroupLost) {
    const std::string before = Cp936(u"粘贴的内容超过代码框的 16384 个字符，从第 ");
    const std::string after = Cp936(u" 组起被截掉，没有插入。请分几次粘贴");
    const struct {
        std::string field;
        std::string first;
    } cases[] = {
        {"5448  5448  54", "3"},
        {"5448  5448  ", "3"},
        {"5448\t5448", "2"},
        {"", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeFieldCutMessage(c.field), before + c.first + after) << c.field;
    }
}

TEST(DecodeCodeField, WithoutAFormTheFieldSaysSo) {
    EXPECT_EQ(Message("D6D0", std::nullopt), Cp936(u"没有选定编码类型和进制"));
}

}  // namespace
