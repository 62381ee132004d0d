#pragma once
// The GB 18030-2022 tables of the BMP, generated at build time by
// make_gb18030.py (see there for the source and its licence).

#include <cstddef>

namespace gb18030 {

// Two-byte codes: lead 0x81..0xFE, trail 0x40..0x7E or 0x80..0xFE, lead by lead.
constexpr std::size_t kTwoByteCount = 126 * 190;
constexpr std::size_t TwoByteIndex(unsigned lead, unsigned trail) {
    return (lead - 0x81) * 190 + (trail < 0x7F ? trail - 0x40 : trail - 0x41);
}
// The scalar of every two-byte code, by TwoByteIndex.
extern const char16_t kTwoByte[kTwoByteCount];

// The four-byte codes of the BMP, linear indices 0..39419, as runs in which
// the scalars follow each other.
struct FourByteRun {
    unsigned linear;
    char16_t scalar;
    unsigned short count;
};
extern const unsigned kFourByteRunCount;
// By linear index.
extern const FourByteRun kFourByteRuns[];
// The runs' numbers in the order of their scalars.
extern const unsigned short kRunsByScalar[];

}  // namespace gb18030
