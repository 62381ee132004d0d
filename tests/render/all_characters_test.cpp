// Every form's codes of every character of code page 936, the undefined pairs
// included, against the fixture: what the engine gave before the four-byte
// codes, byte for byte.

#include "tests/render/all_characters.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "render/codes.h"
#include "tests/render/test_support.h"

namespace {

TEST(AllCharacters, EveryFormGivesTheRecordedCodes) {
    std::ifstream fixture(ZENTAB_FIXTURES "/form_hashes.txt");
    ASSERT_TRUE(fixture);
    const std::string text = AllCharacters();
    int checked = 0;
    std::string line;
    while (std::getline(fixture, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string type, radix, hash;
        std::size_t size = 0;
        fields >> type >> radix >> hash >> size;
        bool found = false;
        for (Form form : zentab::AllForms()) {
            if (type != zentab::NameOf(form.type) || radix != zentab::NameOf(form.radix)) {
                continue;
            }
            found = true;
            CodeText codes;
            RenderCodes(text, codes, form);
            char got[32];
            std::snprintf(got, sizeof got, "%016" PRIX64, HashOf(codes));
            EXPECT_EQ(got, hash) << FormName(form);
            EXPECT_EQ(codes.size(), size) << FormName(form);
            EXPECT_EQ(CodeTextSize(text.data(), text.size(), form), size) << FormName(form);
            ++checked;
        }
        EXPECT_TRUE(found) << line;
    }
    EXPECT_EQ(checked, zentab::kFormCount);
}

}  // namespace
