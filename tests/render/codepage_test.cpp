// The conversions that the engine renders from agree with the ones recorded
// from the Windows build, for every character.

#include "render/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "render/conversion_table.h"
#include "tests/render/test_support.h"

namespace {

// One fixture line. count is 1 or 2, and bytes[1] stays 0 when the entry is a single byte; unit
// and big5 are the recorded results.
struct Entry {
    unsigned char bytes[2];
    int count;
    unsigned unit;
    unsigned big5;
};

bool Parse(const std::string& line, Entry& entry) {
    unsigned bytes = 0;
    int length = 0;
    // %n stores how many characters the first field took and is not counted in sscanf's result, so
    // 3 means that all the hex fields were read. The line must start with the field, as skipped
    // blanks would add to length.
    if (std::sscanf(line.c_str(), "%x%n %x %x", &bytes, &length, &entry.unit, &entry.big5) != 3) {
        return false;
    }
    // Two hex digits make a byte: "D6D0" has length 4 and count 2, split below into 0xD6 and 0xD0,
    // while "81" has count 1 and gives 0x81 and 0. The digits tell a lone lead from a pair, which
    // the value alone could not.
    entry.count = length / 2;
    entry.bytes[0] = static_cast<unsigned char>(entry.count == 2 ? bytes >> 8 : bytes);
    entry.bytes[1] = static_cast<unsigned char>(entry.count == 2 ? bytes : 0);
    return true;
}

std::string Describe(const Entry& entry) {
    char text[16];
    // With the one-byte format the second argument is evaluated but ignored, which printf allows.
    std::snprintf(text, sizeof text, entry.count == 2 ? "%02X%02X" : "%02X", entry.bytes[0],
                  entry.bytes[1]);
    return text;
}

TEST(Conversions, MatchWindowsForEveryCharacter) {
    std::ifstream fixture(ZENTAB_FIXTURES "/cp936_conversions.txt");
    ASSERT_TRUE(fixture);
    const auto& table = codepage::ConversionTable::Get();
    int pairs = 0, lone = 0, mismatches = 0;
    std::string line;
    while (std::getline(fixture, line)) {
        Entry entry;
        // Blank lines and # comments must go before Parse, whose failure ends the test.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        ASSERT_TRUE(Parse(line, entry)) << line;
        const codepage::Conversion& got = entry.count == 2
                                              ? table.Pair(entry.bytes[0], entry.bytes[1])
                                              : table.Lone(entry.bytes[0]);
        // High byte first, as Parse reads the fixture's field: 0xA4 and 0xA4 become 0xA4A4.
        unsigned big5 = got.big5[0] << 8 | got.big5[1];
        if (got.unit != entry.unit || big5 != entry.big5) {
            // Enough to see a pattern, not a flood.
            if (++mismatches <= 20) {
                ADD_FAILURE() << Describe(entry) << ": unit " << std::hex << got.unit << " big5 "
                              << big5 << ", Windows gives " << entry.unit << " " << entry.big5;
            }
        }
        // The conditional yields the variable itself, so the chosen counter is incremented.
        // Matching and mismatching entries both count, so a fixture cut short fails on the totals
        // below.
        ++(entry.count == 2 ? pairs : lone);
    }
    EXPECT_EQ(mismatches, 0);
    // The fixture covers every lead with every trail, and every lone lead.
    EXPECT_EQ(pairs, 126 * 256);
    EXPECT_EQ(lone, 126);
}

// insert keeps the first value of a repeated key, so the size checks on the result count distinct
// keys.
std::map<unsigned, std::string> ReadMap(const std::string& name) {
    std::map<unsigned, std::string> entries;
    for (const auto& entry : ReadFixture(name)) {
        entries.insert(entry);
    }
    return entries;
}

std::string Hex(const std::string& bytes) {
    std::string hex;
    char digits[3];
    // The unsigned type matters: a negative char would widen to a value such as FFFFFFB0, and the
    // buffer would keep only "FF".
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        hex += digits;
    }
    return hex;
}

// Every BMP unit on its own: the same code page 936 bytes, or the same
// refusal, as Windows without best fit. Default-ignorable characters such as
// U+200B have no code page 936 form and must be refused, not dropped.
TEST(Conversions, EncodeEveryBmpUnitAsWindows) {
    const std::map<unsigned, std::string> windows = ReadMap("utf16_to_cp936.txt");
    // A nearly empty fixture would make "none" the expected result almost everywhere, so its size
    // is checked first.
    ASSERT_GT(windows.size(), 20000u);
    int mismatches = 0;
    // The counter is wider than 16 bits; a char16_t would wrap from 0xFFFF to 0 and never end the
    // loop. Surrogates are tried too, each as a string of one unit.
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        std::string bytes;
        const zentab::Outcome outcome =
            codepage::Utf16ToCp936(std::u16string(1, static_cast<char16_t>(unit)), bytes);
        const bool encoded = static_cast<bool>(outcome);
        auto found = windows.find(unit);
        const std::string got = encoded ? Hex(bytes) : "none";
        const std::string expected = found != windows.end() ? found->second : "none";
        // On success count must be the number of bytes written. On refusal it is the index of the
        // refused unit, which is 0 in a string of one.
        if (got != expected || (encoded ? outcome.count != bytes.size() : outcome.count != 0)) {
            if (++mismatches <= 20) {
                ADD_FAILURE() << std::hex << "U+" << unit << ": " << got << ", Windows gives "
                              << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Conversions, RefusalNamesTheUnit) {
    const struct {
        std::u16string text;
        // Index in UTF-16 units of the first one refused: 2 for the soft hyphen after "ab", and 0
        // for the emoji, whose pair is reported at its high half.
        std::size_t bad;
    } cases[] = {
        {u"a\u200Bb", 1},   {u"\u4E2D\uFEFF", 1}, {u"ab\u00AD", 2},
        {u"\U0001F600", 0}, {u"x\xD800y", 1},  // a lone surrogate
    };
    for (const auto& c : cases) {
        std::string bytes;
        const zentab::Outcome outcome = codepage::Utf16ToCp936(c.text, bytes);
        EXPECT_EQ(outcome.fault, zentab::Fault::NotInCodePage);
        EXPECT_EQ(outcome.count, c.bad);
    }
}

TEST(Conversions, Big5PairsAsWindows) {
    const std::map<unsigned, std::string> windows = ReadMap("cp950_to_utf16.txt");
    ASSERT_EQ(windows.size(), 95u * 157u);
    int mismatches = 0;
    for (const auto& entry : windows) {
        // The key holds both bytes, so 0xA440 is passed as lead 0xA4 and trail 0x40.
        unsigned unit = codepage::Big5ToUnit(static_cast<unsigned char>(entry.first >> 8),
                                             static_cast<unsigned char>(entry.first));
        if (unit != std::stoul(entry.second, nullptr, 16) && ++mismatches <= 20) {
            ADD_FAILURE() << std::hex << entry.first << ": U+" << unit << ", Windows gives U+"
                          << entry.second;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
