// The GB 18030-2022 tables against two references, over every scalar value
// and every code: ICU's converter (GB 18030-2005) with the 2022 changes, and
// Python's codec (GB 18030-2000) with the changes since, spelled out in
// gb18030_reference.py. The generated data comes from ICU too, through uconv
// at build time; the library here is the one the program links.

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "render/gb18030.h"
#include "render/gb18030_data.h"

namespace {

// code, the private-use character of 2005, the character of 2022
const unsigned kChanges2022[][3] = {
    {0xA6D9, 0xE78D, 0xFE10}, {0xA6DA, 0xE78E, 0xFE12}, {0xA6DB, 0xE78F, 0xFE11},
    {0xA6DC, 0xE790, 0xFE13}, {0xA6DD, 0xE791, 0xFE14}, {0xA6DE, 0xE792, 0xFE15},
    {0xA6DF, 0xE793, 0xFE16}, {0xA6EC, 0xE794, 0xFE17}, {0xA6ED, 0xE795, 0xFE18},
    {0xA6F3, 0xE796, 0xFE19}, {0xFE59, 0xE81E, 0x9FB4}, {0xFE61, 0xE826, 0x9FB5},
    {0xFE66, 0xE82B, 0x9FB6}, {0xFE67, 0xE82C, 0x9FB7}, {0xFE6D, 0xE832, 0x9FB8},
    {0xFE7E, 0xE843, 0x9FB9}, {0xFE90, 0xE854, 0x9FBA}, {0xFEA0, 0xE864, 0x9FBB},
};

// Lets unique_ptr close the converter on every way out, including the early return of a failed
// ASSERT.
struct Close {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// CodeOf fills the buffer and its result serves as the length, so U+0000 can still be a string of
// one zero byte.
std::string Ours(char32_t scalar) {
    unsigned char code[4];
    return std::string(reinterpret_cast<char*>(code), gb18030::CodeOf(scalar, code));
}

// ICU's code of a scalar.
std::string Icu(UConverter* converter, char32_t scalar) {
    // ICU takes UTF-16, so a scalar from U+10000 up needs a surrogate pair. U+1F600 less 0x10000
    // is 0xF600: its top bits, 0x3D, give D83D and its low ten, 0x200, give DE00.
    UChar units[2];
    int32_t count = 0;
    if (scalar < 0x10000) {
        units[count++] = static_cast<UChar>(scalar);
    } else {
        units[count++] = static_cast<UChar>(0xD800 + ((scalar - 0x10000) >> 10));
        units[count++] = static_cast<UChar>(0xDC00 + ((scalar - 0x10000) & 0x3FF));
    }
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    // The explicit source count lets U+0000 be converted instead of ending the input.
    const int32_t n = ucnv_fromUChars(converter, bytes, sizeof bytes, units, count, &status);
    // A failed conversion becomes an empty string, which equals no real code and so shows up as a
    // mismatch.
    return U_SUCCESS(status) ? std::string(bytes, static_cast<std::size_t>(n)) : "";
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

TEST(Gb18030, AgreesWithIcuAndThe2022ChangesOnEveryScalar) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, Close> converter(ucnv_open("gb18030", &status));
    ASSERT_TRUE(U_SUCCESS(status));
    std::map<char32_t, std::string> changed;
    for (const auto& change : kChanges2022) {
        // The two characters trade codes: U+FE10 takes A6D9, and U+E78D takes the four-byte code
        // that ICU still gives U+FE10, 84318236.
        changed[change[2]] = {static_cast<char>(change[0] >> 8), static_cast<char>(change[0])};
        changed[change[1]] = Icu(converter.get(), change[2]);
    }
    int mismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (IsSurrogate(c)) {
            continue;
        }
        const auto found = changed.find(c);
        const std::string expected =
            found != changed.end() ? found->second : Icu(converter.get(), c);
        const std::string ours = Ours(c);
        // Codes of two and four bytes must also lead back to the scalar; a single byte is compared
        // with ICU only.
        bool same = ours == expected;
        // The way back: the scalar of our code.
        if (ours.size() == 4) {
            same = same && gb18030::ScalarOfFourBytes(reinterpret_cast<const unsigned char*>(
                               ours.data())) == static_cast<std::int32_t>(c);
        } else if (ours.size() == 2) {
            same =
                same &&
                gb18030::kTwoByte[gb18030::TwoByteIndex(static_cast<unsigned char>(ours[0]),
                                                        static_cast<unsigned char>(ours[1]))] == c;
        }
        if (!same && ++mismatches <= 10) {
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Gb18030, AgreesWithPythonAndTheChangesSinceOnEveryScalar) {
    const std::string command = "python3 " ZENTAB_SOURCE "/gb18030_reference.py";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string reference;
    char block[65536];
    // The output is binary, so it is appended by length, and it is read to the end before pclose
    // collects the exit status.
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) {
        reference.append(block, n);
    }
    // A script that failed stops the test here, before partial output is compared.
    ASSERT_EQ(pclose(pipe), 0);
    std::size_t at = 0;
    int mismatches = 0;
    // The reference is one run of codes in scalar order from U+0080, with no separators or
    // surrogates. This loop must skip the same scalars, or every later offset would be wrong.
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (IsSurrogate(c)) {
            continue;
        }
        ASSERT_LT(at + 1, reference.size());
        // A second byte from 0x30 to 0x39 marks a four-byte code, since two-byte trails start at
        // 0x40: 81 30 takes four bytes, D6 D0 two.
        const std::size_t size = reference[at + 1] >= 0x30 && reference[at + 1] <= 0x39 ? 4 : 2;
        if (Ours(c) != reference.substr(at, size) && ++mismatches <= 10) {
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c);
        }
        // Advancing by the reference's own size keeps one mismatch from shifting the comparisons
        // after it.
        at += size;
    }
    // Bytes left over would mean that the script wrote more codes than there are scalars.
    EXPECT_EQ(at, reference.size());
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
