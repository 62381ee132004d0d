// The character text's conversions: lossless over every scalar value, code
// page 936 wherever it holds a character, GB 18030's four-byte codes or the
// private codes for the rest.

#include "render/text.h"

#include <gtest/gtest.h>

#include <string>

#include "render/lead_byte.h"
#include "tests/render/test_support.h"

namespace {

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::u16string Units(char32_t scalar) {
    if (scalar < 0x10000) {
        return std::u16string(1, static_cast<char16_t>(scalar));
    }
    return {static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10)),
            static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF))};
}

TEST(Text, EachScalarHasTheBytesOfItsKind) {
    struct Case {
        char32_t scalar;
        const char* bytes;
    } cases[] = {
        {U'A', "41"},
        {U'中', "D6D0"},
        {U'\u20AC', "80"},        // code page 936's one-byte euro
        {U'\uF8F5', "FF"},        // and its 0xFF
        {U'\uE78D', "A6D9"},      // code page 936's private use, as it has it
        {U'\u0080', "81308130"},  // the first four-byte code of the BMP
        {U'\uFFFF', "8431A439"},  // the last
        {U'\U00010000', "90308130"},
        {U'\U0001F600', "9439FC36"},
        {U'\U00020BB7', "9534B235"},  // 𠮷
        {U'\U0010FFFF', "E3329A35"},
        {U'\uFFFD', "8431A437"},
        {U'\uFE10', nullptr},  // GB 18030 has it at A6D9: its private code
    };
    for (const Case& c : cases) {
        std::string expected = c.bytes ? c.bytes : "";
        if (!c.bytes) {  // linear index 39420 + the scalar
            unsigned char b[4];
            const unsigned linear = 39420 + static_cast<unsigned>(c.scalar);
            b[3] = static_cast<unsigned char>(0x30 + linear % 10);
            b[2] = static_cast<unsigned char>(0x81 + linear / 10 % 126);
            b[1] = static_cast<unsigned char>(0x30 + linear / 1260 % 10);
            b[0] = static_cast<unsigned char>(0x81 + linear / 12600);
            expected = Hex(std::string(reinterpret_cast<char*>(b), 4));
        }
        const std::string text = zentab::Utf16ToText(Units(c.scalar));
        EXPECT_EQ(Hex(text), expected) << std::hex << static_cast<unsigned>(c.scalar);
    }
}

// Every scalar value and every lone surrogate goes to the text and back, as
// one character whose scalar it is; only the four-byte ones leave code page
// 936.
TEST(Text, EveryScalarGoesThereAndBack) {
    int failures = 0;
    for (char32_t scalar = 0; scalar <= 0x10FFFF && failures < 10; ++scalar) {
        const std::u16string units = Units(scalar);
        const std::string text = zentab::Utf16ToText(units);
        const std::size_t size = text.size();
        const bool ok = size >= 1 && CharacterLength(text.data(), size, 0) == size &&
                        zentab::ScalarOf(text.data(), size) == scalar &&
                        zentab::TextToUtf16(text) == units &&
                        zentab::FitsCodePage936(text) == (size < 4) &&
                        zentab::Utf16Length(text.data(), size) == units.size();
        if (!ok) {
            ++failures;
            ADD_FAILURE() << std::hex << static_cast<unsigned>(scalar) << " " << Hex(text);
        }
    }
}

TEST(Text, SurrogatePairsAndLoneSurrogates) {
    const std::u16string units = u"A\xD83D\xDE00\xD800z\xDC00\xDBFF";
    const std::string text = zentab::Utf16ToText(units);
    EXPECT_EQ(text.size(), 1u + 4 + 4 + 1 + 4 + 4);
    EXPECT_EQ(zentab::TextToUtf16(text), units);
    std::string utf8;
    const zentab::Outcome outcome = zentab::TextToUtf8(text, utf8);
    EXPECT_EQ(outcome.fault, zentab::Fault::LoneSurrogate);
    EXPECT_EQ(outcome.count, 5u);
    EXPECT_EQ(Hex(utf8), "41F09F9880EDA0807AEDB080EDAFBF");
}

TEST(Text, Utf8BothWaysAndItsFaults) {
    const std::string utf8 =
        "A\xE4\xB8\xAD\xC3\xA9\xF0\x9F\x98\x80\xF0\xA0\xAE\xB7\xE4\xB6\xAE\xEF\xBF\xBD";
    std::string text;
    ASSERT_TRUE(zentab::Utf8ToText(utf8, text));
    std::string back;
    ASSERT_TRUE(zentab::TextToUtf8(text, back));
    EXPECT_EQ(back, utf8);
    EXPECT_EQ(Hex(text.substr(0, 3)), "41D6D0");

    struct Bad {
        const char* bytes;
        std::size_t offset;
    } bad[] = {
        {"ab\x80", 2},            // a lone continuation byte
        {"a\xC0\xAF", 1},         // overlong
        {"a\xE0\x80\xAF", 1},     // overlong
        {"\xED\xA0\x80", 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
        {"xy\xE4\xB8", 2},        // cut short
        {"\xE4\xB8\x41", 0},     {"\xFF", 0},
    };
    for (const Bad& b : bad) {
        std::string out;
        const zentab::Outcome outcome = zentab::Utf8ToText(b.bytes, out);
        EXPECT_EQ(outcome.fault, zentab::Fault::InvalidUtf8) << Hex(b.bytes);
        EXPECT_EQ(outcome.count, b.offset) << Hex(b.bytes);
        EXPECT_EQ(out, std::string(b.bytes, b.offset));
    }
}

// The shape alone does not make a four-byte character: an undefined code is
// two pairs, as code page 936 text always was.
TEST(Text, UndefinedFourByteShapesArePairs) {
    struct Case {
        const char* hex;
        std::size_t first;
    } cases[] = {
        {"81308130", 4},  // defined
        {"813081", 2},    // cut short
        {"FE39FE39", 2},  // beyond U+10FFFF
        {"E3329A36", 2},  // one past U+10FFFF
        {"8431A530", 2},  // 39420: a private code of U+0000, which code page 936 has
        {"8431A437", 4},  // U+FFFD
        {"85308130", 2},  // unassigned space between the BMP and the planes
        {"81308131", 4}, {"8130FF30", 2},  // third byte no lead
        {"81307F30", 2},
    };
    for (const Case& c : cases) {
        const std::string bytes = Bytes(c.hex);
        EXPECT_EQ(CharacterLength(bytes.data(), bytes.size(), 0), c.first) << c.hex;
    }
}

}  // namespace
