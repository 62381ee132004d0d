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

namespace {
// The radio buttons' indices.
enum : int { Ascii, QuWei, Gb2312, Big5, Gbk, Unicode, Utf8, Utf16 };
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

TEST(DecodeCodeField, EveryFormAndSpellingOfItsGroups) {
    // 中 has a code in every type; A and the degree sign have one-byte and
    // two-byte forms in some.
    const std::string characters[] = {"\xD6\xD0", "A", "\xA1\xE3"};
    for (const std::string& character : characters) {
        for (int type = Ascii; type <= Utf16; ++type) {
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
    const std::string none = Cp936(u": 代码页 936 中没有");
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
        {"U+0100", Gbk, Hex, NoCharacter, 0,
         Cp936(u"第 1 组 \"U+0100\"") + none + Cp936(u"Unicode为此值的字符")},
        {"U+1F600", Gbk, Hex, NoCharacter, 0,
         Cp936(u"第 1 组 \"U+1F600\"") + none + Cp936(u"Unicode为此值的字符")},
        {"U+D800", Gbk, Hex, NotACode, 0, Cp936(u"第 1 组 \"U+D800\" 不是Unicode的编码")},
        {"U+", Gbk, Hex, NotACode, 0, Cp936(u"第 1 组 \"U+\"") + notA},
        {"9999", QuWei, Decimal, NotACode, 0, Cp936(u"第 1 组 \"9999\" 不是区位码 (十进制)的编码")},
        {"  41\t 42   \r\n 4X 43", Ascii, Hex, NotACode, 2,
         Cp936(u"第 3 组 \"4X\" 不是ASCII 码 (十六进制)的编码")},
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

TEST(DecodeCodeField, WithoutAFormTheFieldSaysSo) {
    EXPECT_EQ(Message("D6D0", std::nullopt), Cp936(u"没有选定编码类型和进制"));
}

}  // namespace
