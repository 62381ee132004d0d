// Characters outside code page 936 in the engine: their codes in every code
// type, the separator rule, streaming split anywhere, and the exact measure.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render/codes.h"
#include "render/lead_byte.h"
#include "render/text.h"
#include "tests/render/test_support.h"

namespace {

std::string Text(const std::string& utf8) {
    std::string text;
    EXPECT_TRUE(zentab::Utf8ToText(utf8, text));
    return text;
}

std::string Codes(const std::string& text, Form form) {
    CodeText codes;
    RenderCodes(text, codes, form);
    return codes;
}

TEST(FourByte, CodesOfEachKind) {
    const struct {
        std::string text;  // UTF-8
        CodeType type;
        Radix radix;
        std::string codes;  // UTF-8, copied characters as themselves
    } cases[] = {
        // An emoji.
        {"😀", CodeType::Unicode, Radix::Hex, "01F600 "},
        {"😀", CodeType::Unicode, Radix::Binary, "00000001:11110110:00000000 "},
        {"😀", CodeType::Unicode, Radix::Octal, "001:366:000 "},
        {"😀", CodeType::Unicode, Radix::Decimal, "001:246:000 "},
        {"😀", CodeType::Utf8, Radix::Hex, "F09F9880 "},
        {"😀", CodeType::Utf8, Radix::Binary, "11110000:10011111:10011000:10000000 "},
        {"😀", CodeType::Utf16, Radix::Hex, "3DD800DE "},
        {"😀", CodeType::Utf16, Radix::Binary, "00111101:11011000:00000000:11011110 "},
        {"😀", CodeType::Utf16, Radix::Decimal, "061:216:000:222 "},
        {"😀", CodeType::Gb18030, Radix::Hex, "9439FC36 "},
        {"😀", CodeType::Gb18030, Radix::Octal, "224:071:374:066 "},
        // Copied where the type has no code, with the separator of a pair.
        {"A😀中", CodeType::Gbk, Radix::Hex, "A 😀 D6D0 "},
        {"😀😀", CodeType::Ascii, Radix::Hex, "😀 😀"},
        // A group never runs on from a copied character, a single-byte one's
        // included: € has a code in GB 18030, and the letter after a copied
        // emoji has one in ASCII.
        {"A€", CodeType::Gb18030, Radix::Hex, "A A2E3 "},
        {"A€B", CodeType::Gb18030, Radix::Binary, "A 10100010:11100011 B"},
        {"😀A", CodeType::Ascii, Radix::Hex, "😀 41 "},
        {"A€", CodeType::Unicode, Radix::Hex, "0041 20AC "},
        {"😀A", CodeType::QuWei, Radix::Decimal, "😀A"},
        {"😀 中", CodeType::Gb2312, Radix::Hex, "😀 5650 "},
        {"😀", CodeType::Big5, Radix::Hex, "😀"},
        // Extension B, Extension A, U+10FFFF, U+FFFD.
        {"𠮷", CodeType::Unicode, Radix::Hex, "020BB7 "},
        {"𠮷", CodeType::Gb18030, Radix::Binary, "10010101:00110100:10110010:00110101 "},
        {"䶮", CodeType::Unicode, Radix::Hex, "4DAE "},
        {"䶮", CodeType::Utf8, Radix::Hex, "E4B6AE "},
        {"䶮", CodeType::Gb18030, Radix::Hex, "FE9F "},  // two bytes since 2005
        {"䶮", CodeType::Gbk, Radix::Hex, "䶮"},
        {"\U0010FFFF", CodeType::Utf16, Radix::Hex, "FFDBFFDF "},
        {"\U0010FFFF", CodeType::Gb18030, Radix::Hex, "E3329A35 "},
        {"\uFFFD", CodeType::Unicode, Radix::Hex, "FFFD "},
        {"\uFFFD", CodeType::Gb18030, Radix::Hex, "8431A437 "},
        // Combining and ZWJ sequences: one group per scalar.
        {"e\u0301", CodeType::Unicode, Radix::Hex, "0065 0301 "},
        {"e\u0301", CodeType::Gbk, Radix::Hex, "e \u0301"},
        {"👩\u200D💻", CodeType::Unicode, Radix::Hex, "01F469 200D 01F4BB "},
        {"👩\u200D💻", CodeType::Utf8, Radix::Hex, "F09F91A9 E2808D F09F92BB "},
        // Korean: BIG-5 copies what code page 950 lacks, and gives its code
        // to what it has (U+2574 is in code page 950 but not 936).
        {"한", CodeType::Big5, Radix::Hex, "한"},
        {"\u2574", CodeType::Big5, Radix::Hex, "A15A "},
        // Code page 936's characters in GB 18030.
        {"€", CodeType::Gb18030, Radix::Hex, "A2E3 "},
        {"\uE78D", CodeType::Gb18030, Radix::Hex, "84318236 "},  // A6D9 in code page 936
        {"\uFE10", CodeType::Gb18030, Radix::Hex, "A6D9 "},
        {"\uFE10", CodeType::Gbk, Radix::Hex, "\uFE10"},
        {"A中", CodeType::Gb18030, Radix::Decimal, "A 214:208 "},
    };
    for (const auto& c : cases) {
        const Form form{c.type, c.radix};
        SCOPED_TRACE(c.text + " in " + FormName(form));
        EXPECT_EQ(Codes(Text(c.text), form), Text(c.codes));
    }
}

TEST(FourByte, LoneSurrogates) {
    const std::string text = zentab::Utf16ToText(u"\xD800");
    EXPECT_EQ(Codes(text, {CodeType::Unicode, Radix::Hex}), "D800 ");
    EXPECT_EQ(Codes(text, {CodeType::Utf16, Radix::Hex}), "00D8 ");
    EXPECT_EQ(Codes(text, {CodeType::Utf8, Radix::Hex}), text);  // copied
    EXPECT_EQ(Codes(text, {CodeType::Gb18030, Radix::Hex}), text);
    EXPECT_EQ(Codes("A" + text + text, {CodeType::Utf8, Radix::Hex}), "41 " + text + " " + text);
    EXPECT_EQ(std::string(CodeGroupOf(text.data(), 4, {CodeType::Unicode, Radix::Binary})),
              "11011000:00000000");
}

// Texts of four-byte codes, undefined shapes, pairs, lone leads and line
// breaks, in random order.
std::string MixedText(std::mt19937& random, std::size_t characters) {
    const char* pieces[] = {"\x94\x39\xFC\x36",
                            "\x95\x34\xB2\x35",
                            "\x81\x30\x81\x30",
                            "\x81\x30",
                            "\x81\x30\x81",
                            "\x85\x30\x81\x30",
                            "\xD6\xD0",
                            "A",
                            " ",
                            "\r\n",
                            "\x80",
                            "\xFF",
                            "\x81",
                            "\x84\x31\xA4\x39",
                            "\x88\x35\x96\x36"};
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) {
        text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    }
    return text;
}

TEST(FourByte, StreamedSplitAnywhereEqualsWhole) {
    std::mt19937 random(23);
    for (Form form : zentab::AllForms()) {
        SCOPED_TRACE(FormName(form));
        for (int round = 0; round < 30; ++round) {
            const std::string text = MixedText(random, 1 + random() % 12);
            CodeText whole;
            CodeIndex wholeIndex;
            RenderCodes(text, whole, form, &wholeIndex);
            EXPECT_EQ(CodeTextSize(text.data(), text.size(), form), whole.size());
            // Every split into three pieces, empty ones included.
            for (std::size_t a = 0; a <= text.size(); ++a) {
                for (std::size_t b = a; b <= text.size(); b += 1 + random() % 3) {
                    CodeStream stream(form);
                    CodeText codes;
                    CodeIndex index;
                    stream.Write(text.data(), a, codes, &index);
                    stream.Write(text.data() + a, b - a, codes, &index);
                    stream.Write(text.data() + b, text.size() - b, codes, &index);
                    stream.Finish(codes, &index);
                    ASSERT_EQ(codes, whole) << a << " " << b;
                    ASSERT_EQ(index.size(), wholeIndex.size());
                    for (std::size_t i = 0; i < index.size(); ++i) {
                        ASSERT_EQ(index[i].begin, wholeIndex[i].begin);
                        ASSERT_EQ(index[i].end, wholeIndex[i].end);
                    }
                }
            }
        }
    }
}

// Each character's piece is what CodeGroupOf gives for it alone, and there is
// one per character as CharacterLength divides the text.
TEST(FourByte, IndexHasOneGroupPerCharacter) {
    std::mt19937 random(5);
    for (Form form : zentab::AllForms()) {
        const std::string text = MixedText(random, 40);
        CodeText codes;
        CodeIndex index;
        RenderCodes(text, codes, form, &index);
        std::size_t n = 0;
        for (std::size_t i = 0; i < text.size(); ++n) {
            const std::size_t size = CharacterLength(text.data(), text.size(), i);
            ASSERT_LT(n, index.size());
            const std::string piece = codes.substr(index[n].begin, index[n].end - index[n].begin);
            const std::string group(CodeGroupOf(text.data() + i, size, form));
            EXPECT_EQ(piece, group.empty() ? text.substr(i, size) : group) << FormName(form);
            i += size;
        }
        EXPECT_EQ(n, index.size()) << FormName(form);
    }
}

// A text that repeats many four-byte characters, more than a renderer could
// keep at hand, among pairs and ASCII: each time a character comes it has
// the codes it has alone, as a stream that continues the codes so far gives
// them one character at a time.
TEST(FourByte, RepeatedCharactersKeepTheirCodes) {
    std::mt19937 random(8);
    std::vector<std::string> fours;
    while (fours.size() < 600) {
        // Half in the BMP and the private codes, half above.
        const unsigned b0 = random() % 2 ? 0x81 + random() % 15 : 0x90 + random() % 84;
        const char code[4] = {static_cast<char>(b0), static_cast<char>(0x30 + random() % 10),
                              static_cast<char>(0x81 + random() % 126),
                              static_cast<char>(0x30 + random() % 10)};
        if (CharacterLength(code, 4, 0) == 4) {
            fours.emplace_back(code, 4);
        }
    }
    const char* others[] = {"\xD6\xD0", "A", " ", "\r\n", "\x80", "\xFF"};
    std::vector<std::string> characters;
    for (int i = 0; i < 4000; ++i) {
        characters.push_back(random() % 3 != 0 ? fours[random() % fours.size()]
                                               : others[random() % 6]);
    }
    std::string text;
    for (const std::string& character : characters) {
        text += character;
    }
    for (Form form : zentab::AllForms()) {
        CodeText expected;
        for (const std::string& character : characters) {
            CodeStream alone(form, expected);
            CodeText piece;
            alone.Write(character.data(), character.size(), piece);
            alone.Finish(piece);
            expected += piece;
        }
        EXPECT_TRUE(Codes(text, form) == expected) << FormName(form);
    }
}

}  // namespace
