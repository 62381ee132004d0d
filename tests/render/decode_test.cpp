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
#include "tests/render/test_support.h"

namespace {

Decoded Decode(const std::string& group, int type, int radix, std::string& character) {
    character = "untouched";
    return DecodeCode(group.data(), group.size(), type, radix, character);
}

TEST(DecodeCode, WorkedLookups) {
    const struct {
        const char* group;
        int type;
        int radix;
        std::string character;
    } cases[] = {
        {"B0A1", Gbk, Hex, "\xB0\xA1"},                 // 啊
        {"b0a1", Gbk, Hex, "\xB0\xA1"},                 // either case
        {"A4A4", Big5, Hex, "\xD6\xD0"},                // 中
        {"1601", QuWei, Decimal, "\xB0\xA1"},           // zone 16, position 1
        {"066:060", QuWei, Octal, "\xD6\xD0"},          //
        {"5650", Gb2312, Hex, "\xD6\xD0"},              //
        {"086:080", Gb2312, Decimal, "\xD6\xD0"},       //
        {"214:208", Ascii, Decimal, "\xD6\xD0"},        //
        {"D6:D0", Ascii, Hex, "\xD6\xD0"},              //
        {"065", Ascii, Decimal, "A"},                   //
        {"80", Ascii, Hex, "\x80"},                     // 0x80 and 0xFF stand alone
        {"FF", Utf8, Hex, "\xFF"},                      //
        {"4E2D", Unicode, Hex, "\xD6\xD0"},             //
        {"0041", Unicode, Hex, "A"},                    // a single-byte character's form
        {"0000000001000001", Unicode, Binary, "A"},     //
        {"000065", Unicode, Decimal, "A"},              //
        {"078:045", Unicode, Decimal, "\xD6\xD0"},      //
        {"0080", Unicode, Hex, "\x80"},                 //
        {"20AC", Unicode, Hex, "\x80"},                 // € is the byte 0x80
        {"2D4E", Utf16, Hex, "\xD6\xD0"},               //
        {"4100", Utf16, Hex, "A"},                      //
        {"065000", Utf16, Decimal, "A"},                //
        {"E4B8AD", Utf8, Hex, "\xD6\xD0"},              //
        {"344:270:255", Utf8, Octal, "\xD6\xD0"},       //
        {"C2B0", Utf8, Hex, "\xA1\xE3"},                // the degree sign
        {"11000010:10110000", Utf8, Binary, "\xA1\xE3"},  //
        {"41", Utf8, Hex, "A"},                         //
        {"A440", Big5, Hex, "\xD2\xBB"},                // 一
        {"8140", Gbk, Hex, "\x81\x40"},                 // 丂, outside GB 2312
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " in " + FormName(c.type, c.radix));
        std::string character;
        EXPECT_EQ(Decode(c.group, c.type, c.radix, character), Decoded::Character);
        EXPECT_EQ(character, c.character);
    }
}

TEST(DecodeCode, RefusesWhatTheRendererNeverWrites) {
    const struct {
        const char* group;
        int type;
        int radix;
        Decoded result;
    } cases[] = {
        {"", Gbk, Hex, Decoded::NotACode},
        {"D6D", Gbk, Hex, Decoded::NotACode},            // too short
        {"D6D0D", Gbk, Hex, Decoded::NotACode},          // too long
        {"D6:D0", Gbk, Hex, Decoded::NotACode},          // Gbk runs hex together
        {"D6D0", Ascii, Hex, Decoded::NotACode},         // Ascii keeps the colon
        {"G6D0", Gbk, Hex, Decoded::NotACode},           // not a digit
        {"214:2O8", Gbk, Decimal, Decoded::NotACode},    // letter O
        {"256:001", Gbk, Decimal, Decoded::NotACode},    // above a byte
        {"41", Gbk, Hex, Decoded::NotACode},             // Gbk copies single bytes
        {"0A81", Gbk, Hex, Decoded::NotACode},           // not a lead byte
        {"D6", Ascii, Hex, Decoded::NotACode},           // a lead byte alone
        {"9501", QuWei, Decimal, Decoded::NotACode},     // zone 95
        {"0001", QuWei, Decimal, Decoded::NotACode},     // zone 0
        {"2080", Gb2312, Hex, Decoded::NotACode},        // below the rows
        {"A4", Big5, Hex, Decoded::NotACode},            //
        {"9FA1", Big5, Hex, Decoded::NotACode},          // lead below 0xA0
        {"A480", Big5, Hex, Decoded::NotACode},          // trail between the ranges
        {"C280", Utf8, Hex, Decoded::NoCharacter},       // U+0080 is not in code page 936
        {"C0C1", Utf8, Hex, Decoded::NotACode},          // overlong
        {"E08080", Utf8, Hex, Decoded::NotACode},        // overlong
        {"EDA080", Utf8, Hex, Decoded::NotACode},        // a surrogate
        {"E4B8", Utf8, Hex, Decoded::NotACode},          // cut short: a bad second byte
        {"D800", Unicode, Hex, Decoded::NotACode},       // a surrogate
        {"000:065", Unicode, Binary, Decoded::NotACode},  // octal widths in binary
        {"078045", Unicode, Decimal, Decoded::NotACode},  // a pair's fields run together
        {"065001", Utf16, Decimal, Decoded::NotACode},   // single byte form, high byte not 0
        {"200B", Unicode, Hex, Decoded::NoCharacter},    // zero width space
        {"AC00", Unicode, Hex, Decoded::NoCharacter},    // 가
        {"D6:00", Ascii, Hex, Decoded::NoCharacter},     // a lone lead's code
        {"81:7F", Ascii, Hex, Decoded::NoCharacter},     // an undefined pair
        {"A3C0", Big5, Hex, Decoded::NoCharacter},       // undefined in code page 950
        {"D6D0", 8, Hex, Decoded::NotACode},             // out of range
        {"D6D0", Gbk, 4, Decoded::NotACode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " in type " + std::to_string(c.type) + " radix " +
                     std::to_string(c.radix));
        std::string character;
        EXPECT_EQ(Decode(c.group, c.type, c.radix, character), c.result);
    }
}

// The text that a type covers entirely: every defined character for the byte
// and Unicode types, the two-byte characters of their ranges for the others.
std::string CoveredText(int type, std::mt19937& random, std::size_t characters) {
    const codepage::ConversionTable& table = codepage::ConversionTable::Get();
    std::string text;
    while (characters > 0) {
        const unsigned lead = 0x81 + random() % 0x7E, trail = random() % 256;
        const bool single = random() % 3 == 0;
        if (single && (type == Ascii || type == Unicode || type == Utf8 || type == Utf16)) {
            unsigned byte = random() % 0x82;  // 0x00..0x81, with 0x81 standing for 0xFF
            text += static_cast<char>(byte == 0x81 ? 0xFF : byte);
            --characters;
            continue;
        }
        const codepage::Conversion& conversion = table.Pair(lead, trail);
        bool covered = conversion.unit != u'?';
        if (type == QuWei || type == Gb2312) {
            covered = covered && lead >= 0xA1 && trail >= 0xA1 && trail <= 0xFE;
        } else if (type == Big5) {
            std::string codes;
            RenderCodes(std::string{static_cast<char>(lead), static_cast<char>(trail)}, codes,
                        Big5, Hex);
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
    for (int type = Ascii; type <= Utf16; ++type) {
        for (int radix = Binary; radix <= Hex; ++radix) {
            SCOPED_TRACE(FormName(type, radix));
            for (int round = 0; round < 20; ++round) {
                const std::string text = CoveredText(type, random, 50);
                std::string codes, decoded, character;
                RenderCodes(text, codes, type, radix);
                for (const std::string& group : Groups(codes)) {
                    ASSERT_EQ(DecodeCode(group.data(), group.size(), type, radix, character),
                              Decoded::Character)
                        << group;
                    decoded += character;
                }
                if (type == Big5) {
                    std::string again;
                    RenderCodes(decoded, again, type, radix);
                    ASSERT_EQ(again, codes);
                } else {
                    ASSERT_EQ(decoded, text) << codes;
                }
            }
        }
    }
}

// BIG-5 codes decode through code page 950 and back to code page 936: the
// character that Windows gives, or none where it has none.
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
        Decoded result = DecodeCode(group, 4, Big5, Hex, character);
        auto found = encode.find(unit);
        const bool expected = unit != u'?' && found != encode.end();
        if (expected ? result != Decoded::Character || character != found->second
                     : result != Decoded::NoCharacter) {
            if (++mismatches <= 20) {
                ADD_FAILURE() << group << " (U+" << entry.second << ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
