// Decoding code groups back to characters: worked lookups, the groups that are
// refused, the round trip from text to codes and back, and agreement with the
// conversions recorded from the Windows build.

#include "render/decode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "render/codes.h"
#include "render/conversion_table.h"
#include "render/lead_byte.h"
#include "render/text.h"
#include "tests/render/test_support.h"

namespace {

using zentab::Fault;

Fault Decode(const std::string& group, Form form, std::string& character) {
    character = "untouched";
    const zentab::Outcome outcome = DecodeCode(group.data(), group.size(), form, character);
    EXPECT_EQ(outcome.count, outcome ? character.size() : 0) << group;
    return outcome.fault;
}

TEST(DecodeCode, WorkedLookups) {
    const struct {
        const char* group;
        CodeType type;
        Radix radix;
        std::string character;
    } cases[] = {
        {"B0A1", CodeType::Gbk, Radix::Hex, "\xB0\xA1"},            // 啊
        {"b0a1", CodeType::Gbk, Radix::Hex, "\xB0\xA1"},            // either case
        {"A4A4", CodeType::Big5, Radix::Hex, "\xD6\xD0"},           // 中
        {"1601", CodeType::QuWei, Radix::Decimal, "\xB0\xA1"},      // zone 16, position 1
        {"066:060", CodeType::QuWei, Radix::Octal, "\xD6\xD0"},     //
        {"5650", CodeType::Gb2312, Radix::Hex, "\xD6\xD0"},         //
        {"086:080", CodeType::Gb2312, Radix::Decimal, "\xD6\xD0"},  //
        {"214:208", CodeType::Ascii, Radix::Decimal, "\xD6\xD0"},   //
        {"D6:D0", CodeType::Ascii, Radix::Hex, "\xD6\xD0"},         //
        {"065", CodeType::Ascii, Radix::Decimal, "A"},              //
        {"80", CodeType::Ascii, Radix::Hex, "\x80"},                // 0x80 and 0xFF stand alone
        {"EFA3B5", CodeType::Utf8, Radix::Hex, "\xFF"},             // U+F8F5
        {"4E2D", CodeType::Unicode, Radix::Hex, "\xD6\xD0"},        //
        {"0041", CodeType::Unicode, Radix::Hex, "A"},  // a single-byte character's form
        {"0000000001000001", CodeType::Unicode, Radix::Binary, "A"},  //
        {"000065", CodeType::Unicode, Radix::Decimal, "A"},           //
        {"078:045", CodeType::Unicode, Radix::Decimal, "\xD6\xD0"},   //
        {"20AC", CodeType::Unicode, Radix::Hex, "\x80"},              // € is the byte 0x80
        {"00100000:10101100", CodeType::Unicode, Radix::Binary, "\x80"},
        {"F5F8", CodeType::Utf16, Radix::Hex, "\xFF"},
        {"E282AC", CodeType::Utf8, Radix::Hex, "\x80"},
        {"2D4E", CodeType::Utf16, Radix::Hex, "\xD6\xD0"},                 //
        {"4100", CodeType::Utf16, Radix::Hex, "A"},                        //
        {"065000", CodeType::Utf16, Radix::Decimal, "A"},                  //
        {"E4B8AD", CodeType::Utf8, Radix::Hex, "\xD6\xD0"},                //
        {"344:270:255", CodeType::Utf8, Radix::Octal, "\xD6\xD0"},         //
        {"C2B0", CodeType::Utf8, Radix::Hex, "\xA1\xE3"},                  // the degree sign
        {"11000010:10110000", CodeType::Utf8, Radix::Binary, "\xA1\xE3"},  //
        {"41", CodeType::Utf8, Radix::Hex, "A"},                           //
        {"A440", CodeType::Big5, Radix::Hex, "\xD2\xBB"},                  // 一
        {"8140", CodeType::Gbk, Radix::Hex, "\x81\x40"},                   // 丂, outside GB 2312
        // Characters outside code page 936: their four-byte text.
        {"C280", CodeType::Utf8, Radix::Hex, "\x81\x30\x81\x30"},       // U+0080
        {"AC00", CodeType::Unicode, Radix::Hex, "\x82\x37\xCF\x35"},    // 가
        {"01F600", CodeType::Unicode, Radix::Hex, "\x94\x39\xFC\x36"},  // 😀
        {"001:366:000", CodeType::Unicode, Radix::Octal, "\x94\x39\xFC\x36"},
        {"001:246:000", CodeType::Unicode, Radix::Decimal, "\x94\x39\xFC\x36"},
        {"3DD800DE", CodeType::Utf16, Radix::Hex, "\x94\x39\xFC\x36"},
        {"00111101:11011000:00000000:11011110", CodeType::Utf16, Radix::Binary, "\x94\x39\xFC\x36"},
        {"F09F9880", CodeType::Utf8, Radix::Hex, "\x94\x39\xFC\x36"},
        {"11110000:10011111:10011000:10000000", CodeType::Utf8, Radix::Binary, "\x94\x39\xFC\x36"},
        {"10FFFF", CodeType::Unicode, Radix::Hex, "\xE3\x32\x9A\x35"},
        {"D800", CodeType::Unicode, Radix::Hex, "\x88\x35\x96\x36"},  // a lone surrogate
        {"00DC", CodeType::Utf16, Radix::Hex, "\x88\x35\xFD\x30"},    //
        // GB 18030: two and four bytes.
        {"D6D0", CodeType::Gb18030, Radix::Hex, "\xD6\xD0"},
        {"A2E3", CodeType::Gb18030, Radix::Hex, "\x80"},  // €
        {"8339FE30", CodeType::Gb18030, Radix::Hex, "\xFF"},
        {"8139EF30", CodeType::Gb18030, Radix::Hex, "\x81\x39\xEF\x30"},  // 㐁
        {"129:057:239:048", CodeType::Gb18030, Radix::Decimal, "\x81\x39\xEF\x30"},
        {"9439FC36", CodeType::Gb18030, Radix::Hex, "\x94\x39\xFC\x36"},
        {"A6D9", CodeType::Gb18030, Radix::Hex, "\x89\x32\xF3\x30"},  // U+FE10, private
        {"84318236", CodeType::Gb18030, Radix::Hex, "\xA6\xD9"},      // U+E78D since 2022
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " in " + FormName({c.type, c.radix}));
        std::string character;
        EXPECT_EQ(Decode(c.group, {c.type, c.radix}, character), Fault::None);
        EXPECT_EQ(character, c.character);
    }
}

TEST(DecodeCode, RefusesWhatTheRendererNeverWrites) {
    const struct {
        const char* group;
        CodeType type;
        Radix radix;
        Fault result;
    } cases[] = {
        {"", CodeType::Gbk, Radix::Hex, Fault::NotACode},
        {"D6D", CodeType::Gbk, Radix::Hex, Fault::NotACode},          // too short
        {"D6D0D", CodeType::Gbk, Radix::Hex, Fault::NotACode},        // too long
        {"D6:D0", CodeType::Gbk, Radix::Hex, Fault::NotACode},        // Gbk runs hex together
        {"D6D0", CodeType::Ascii, Radix::Hex, Fault::NotACode},       // Ascii keeps the colon
        {"G6D0", CodeType::Gbk, Radix::Hex, Fault::NotACode},         // not a digit
        {"214:2O8", CodeType::Gbk, Radix::Decimal, Fault::NotACode},  // letter O
        {"256:001", CodeType::Gbk, Radix::Decimal, Fault::NotACode},  // above a byte
        {"41", CodeType::Gbk, Radix::Hex, Fault::NotACode},           // Gbk copies single bytes
        {"0A81", CodeType::Gbk, Radix::Hex, Fault::NotACode},         // not a lead byte
        {"D6", CodeType::Ascii, Radix::Hex, Fault::NotACode},         // a lead byte alone
        {"9501", CodeType::QuWei, Radix::Decimal, Fault::NotACode},   // zone 95
        {"0001", CodeType::QuWei, Radix::Decimal, Fault::NotACode},   // zone 0
        {"2080", CodeType::Gb2312, Radix::Hex, Fault::NotACode},      // below the rows
        {"A4", CodeType::Big5, Radix::Hex, Fault::NotACode},          //
        {"9FA1", CodeType::Big5, Radix::Hex, Fault::NotACode},        // lead below 0xA0
        {"A480", CodeType::Big5, Radix::Hex, Fault::NotACode},        // trail between the ranges
        {"C0C1", CodeType::Utf8, Radix::Hex, Fault::NotACode},        // overlong
        {"E08080", CodeType::Utf8, Radix::Hex, Fault::NotACode},      // overlong
        {"EDA080", CodeType::Utf8, Radix::Hex, Fault::NotACode},      // a surrogate
        {"E4B8", CodeType::Utf8, Radix::Hex, Fault::NotACode},       // cut short: a bad second byte
        {"F4908080", CodeType::Utf8, Radix::Hex, Fault::NotACode},   // above U+10FFFF
        {"F08F8080", CodeType::Utf8, Radix::Hex, Fault::NotACode},   // overlong
        {"110000", CodeType::Unicode, Radix::Hex, Fault::NotACode},  // above U+10FFFF
        {"00FFFF", CodeType::Unicode, Radix::Hex, Fault::NotACode},  // the BMP has two fields
        {"00DC3DD8", CodeType::Utf16, Radix::Hex, Fault::NotACode},  // surrogates swapped
        {"3DD84100", CodeType::Utf16, Radix::Hex, Fault::NotACode},  // no low surrogate
        {"41", CodeType::Gb18030, Radix::Hex, Fault::NotACode},      // ASCII is copied
        {"817F", CodeType::Gb18030, Radix::Hex, Fault::NotACode},    // no trail byte
        {"8130FF30", CodeType::Gb18030, Radix::Hex, Fault::NotACode},
        {"85308130", CodeType::Gb18030, Radix::Hex, Fault::NoCharacter},  // unassigned
        {"8431A530", CodeType::Gb18030, Radix::Hex, Fault::NoCharacter},  // not GB 18030's own
        {"E3329A36", CodeType::Gb18030, Radix::Hex, Fault::NoCharacter},  // past U+10FFFF
        {"000:065", CodeType::Unicode, Radix::Binary, Fault::NotACode},   // octal widths in binary
        {"078045", CodeType::Unicode, Radix::Decimal,
         Fault::NotACode},  // a pair's fields run together
        {"065001", CodeType::Utf16, Radix::Decimal,
         Fault::NotACode},  // single byte form, high byte not 0
        {"D6:00", CodeType::Ascii, Radix::Hex, Fault::NoCharacter},  // a lone lead's code
        {"81:7F", CodeType::Ascii, Radix::Hex, Fault::NoCharacter},  // an undefined pair
        {"A3C0", CodeType::Big5, Radix::Hex, Fault::NoCharacter},    // undefined in code page 950
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " in " + FormName({c.type, c.radix}));
        std::string character;
        EXPECT_EQ(Decode(c.group, {c.type, c.radix}, character), c.result);
    }
}

// The text that a type covers entirely: every defined character for the byte
// and Unicode types, the two-byte characters of their ranges for the others.
std::string CoveredText(CodeType type, std::mt19937& random, std::size_t characters) {
    const codepage::ConversionTable& table = codepage::ConversionTable::Get();
    std::string text;
    while (characters > 0) {
        const unsigned lead = 0x81 + random() % 0x7E, trail = random() % 256;
        const bool single = random() % 3 == 0;
        if (single && (type == CodeType::Ascii || type == CodeType::Unicode ||
                       type == CodeType::Utf8 || type == CodeType::Utf16)) {
            unsigned byte = random() % 0x82;  // 0x00..0x81, with 0x81 standing for 0xFF
            text += static_cast<char>(byte == 0x81 ? 0xFF : byte);
            --characters;
            continue;
        }
        const codepage::Conversion& conversion = table.Pair(lead, trail);
        bool covered = conversion.unit != u'?';
        if (type == CodeType::QuWei || type == CodeType::Gb2312) {
            covered = covered && lead >= 0xA1 && trail >= 0xA1 && trail <= 0xFE;
        } else if (type == CodeType::Big5) {
            std::string codes;
            RenderCodes(std::string{static_cast<char>(lead), static_cast<char>(trail)}, codes,
                        {CodeType::Big5, Radix::Hex});
            covered = covered && codes.size() == 5;  // a group, not the copied pair
        }
        if (covered) {
            text += static_cast<char>(lead);
            text += static_cast<char>(trail);
            --characters;
        }
    }
    return text;
}

std::vector<std::string> Groups(const std::string& codes) {
    std::vector<std::string> groups;
    for (std::size_t at = 0; at < codes.size();) {
        std::size_t space = codes.find(' ', at);
        groups.push_back(codes.substr(at, space - at));
        at = space + 1;
    }
    return groups;
}

// Text to codes and back gives the text; for BIG-5, where best-fit mappings
// let several characters share a code, it gives the same codes again.
TEST(DecodeCode, RoundTripInEveryForm) {
    std::mt19937 random(11);
    for (Form form : zentab::AllForms()) {
        SCOPED_TRACE(FormName(form));
        for (int round = 0; round < 20; ++round) {
            const std::string text = CoveredText(form.type, random, 50);
            std::string codes, decoded, character;
            RenderCodes(text, codes, form);
            for (const std::string& group : Groups(codes)) {
                ASSERT_EQ(DecodeCode(group.data(), group.size(), form, character).fault,
                          Fault::None)
                    << group;
                decoded += character;
            }
            if (form.type == CodeType::Big5) {
                std::string again;
                RenderCodes(decoded, again, form);
                ASSERT_EQ(again, codes);
            } else {
                ASSERT_EQ(decoded, text) << codes;
            }
        }
    }
}

// BIG-5 codes decode through code page 950 into the text: the character that
// Windows gives, or none where it has none.
TEST(DecodeCode, Big5AsWindows) {
    std::map<unsigned, std::string> encode;
    for (const auto& entry : ReadFixture("utf16_to_cp936.txt")) {
        encode[entry.first] = Bytes(entry.second);
    }
    int mismatches = 0;
    for (const auto& entry : ReadFixture("cp950_to_utf16.txt")) {
        char group[8];
        std::snprintf(group, sizeof group, "%04X", entry.first);
        const unsigned unit = std::stoul(entry.second, nullptr, 16);
        std::string character;
        Fault result = DecodeCode(group, 4, {CodeType::Big5, Radix::Hex}, character).fault;
        auto found = encode.find(unit);
        const std::string text = found != encode.end()
                                     ? found->second
                                     : zentab::Utf16ToText(std::u16string(1, char16_t(unit)));
        const bool expected = unit != u'?';
        if (expected ? result != Fault::None || character != text : result != Fault::NoCharacter) {
            if (++mismatches <= 20) {
                ADD_FAILURE() << group << " (U+" << entry.second << ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
