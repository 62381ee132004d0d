// Every form's codes of every character of code page 936, the undefined pairs
// included, against the fixture: what the engine gave before the four-byte
// codes, byte for byte; and of every four-byte code.

#include "tests/render/all_characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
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

// The same for every four-byte code, rendered whole, streamed in pieces that
// split codes, measured and indexed, against the codes recorded before the
// renderer's fast path for them: it must not change a byte.
TEST(AllCharacters, EveryFormGivesTheRecordedCodesOfFourByteCodes) {
    std::ifstream fixture(ZENTAB_FIXTURES "/four_byte_hashes.txt");
    ASSERT_TRUE(fixture);
    std::map<std::string, std::string> recorded;  // by "type radix"
    std::string line;
    while (std::getline(fixture, line)) {
        if (!line.empty() && line[0] != '#') {
            std::istringstream fields(line);
            std::string type, radix;
            fields >> type >> radix;
            recorded[type + " " + radix] = line;
        }
    }
    const std::string text = FourByteCharacters();
    for (Form form : zentab::AllForms()) {
        CodeText codes;
        CodeIndex index;
        RenderCodes(text, codes, form, &index);
        // Each group's offsets, as 32-bit numbers low byte first.
        std::uint64_t indexHash = 0xCBF29CE484222325ull;
        for (const CodeGroup& group : index) {
            for (const std::size_t value : {group.begin, group.end}) {
                for (int shift = 0; shift < 32; shift += 8) {
                    indexHash = (indexHash ^ (value >> shift & 0xFF)) * 0x100000001B3ull;
                }
            }
        }
        char got[128];
        std::snprintf(got, sizeof got, "%s %s %016" PRIX64 " %zu %016" PRIX64,
                      zentab::NameOf(form.type), zentab::NameOf(form.radix), HashOf(codes),
                      codes.size(), indexHash);
        EXPECT_EQ(recorded[FormName(form)], got);

        CodeText plain;
        RenderCodes(text, plain, form);
        EXPECT_TRUE(plain == codes) << FormName(form);
        EXPECT_EQ(CodeTextSize(text.data(), text.size(), form), codes.size()) << FormName(form);
        CodeStream stream(form);
        CodeText streamed;
        for (std::size_t at = 0; at < text.size(); at += 4093) {
            stream.Write(text.data() + at, std::min<std::size_t>(4093, text.size() - at), streamed);
        }
        stream.Finish(streamed);
        EXPECT_TRUE(streamed == codes) << FormName(form);
    }
}

}  // namespace
