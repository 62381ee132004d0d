// The conversions that the engine renders from agree with the ones recorded
// from the Windows build, for every character.

#include "render/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "render/conversion_table.h"

namespace {

struct Entry {
    unsigned char bytes[2];
    int count;
    unsigned unit;
    unsigned big5;
};

bool Parse(const std::string& line, Entry& entry) {
    unsigned bytes = 0;
    int length = 0;
    if (std::sscanf(line.c_str(), "%x%n %x %x", &bytes, &length, &entry.unit, &entry.big5) != 3) {
        return false;
    }
    entry.count = length / 2;
    entry.bytes[0] = static_cast<unsigned char>(entry.count == 2 ? bytes >> 8 : bytes);
    entry.bytes[1] = static_cast<unsigned char>(entry.count == 2 ? bytes : 0);
    return true;
}

std::string Describe(const Entry& entry) {
    char text[16];
    std::snprintf(text, sizeof text, entry.count == 2 ? "%02X%02X" : "%02X", entry.bytes[0],
                  entry.bytes[1]);
    return text;
}

TEST(Conversions, MatchWindowsForEveryCharacter) {
    std::ifstream fixture(ZENTAB_CONVERSION_FIXTURE);
    ASSERT_TRUE(fixture) << ZENTAB_CONVERSION_FIXTURE;
    const auto& table = codepage::ConversionTable::Get();
    int pairs = 0, lone = 0, mismatches = 0;
    std::string line;
    while (std::getline(fixture, line)) {
        Entry entry;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        ASSERT_TRUE(Parse(line, entry)) << line;
        const codepage::Conversion& got = entry.count == 2
                                              ? table.Pair(entry.bytes[0], entry.bytes[1])
                                              : table.Lone(entry.bytes[0]);
        unsigned big5 = got.big5[0] << 8 | got.big5[1];
        if (got.unit != entry.unit || big5 != entry.big5) {
            // Enough to see a pattern, not a flood.
            if (++mismatches <= 20) {
                ADD_FAILURE() << Describe(entry) << ": unit " << std::hex << got.unit << " big5 "
                              << big5 << ", Windows gives " << entry.unit << " " << entry.big5;
            }
        }
        ++(entry.count == 2 ? pairs : lone);
    }
    EXPECT_EQ(mismatches, 0);
    // The fixture covers every lead with every trail, and every lone lead.
    EXPECT_EQ(pairs, 126 * 256);
    EXPECT_EQ(lone, 126);
}

}  // namespace
