#pragma once
// GB 18030-2022 codes and the private four-byte codes of the character text
// (see text.h): the lookups behind the text's scan and conversions.

#include <cstddef>
#include <cstdint>

namespace gb18030 {

// Linear indices of four-byte codes: the BMP's table, the private codes, and
// the supplementary planes.
constexpr std::uint32_t kBmpCount = 39420;
constexpr std::uint32_t kPrivateBase = 39420;
constexpr std::uint32_t kSupplementaryBase = 189000;

constexpr bool IsDigitByte(unsigned byte) {
    return byte >= 0x30 && byte <= 0x39;
}
constexpr bool IsLeadOrThird(unsigned byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
// The shape of a four-byte code, defined or not.
constexpr bool HasFourByteShape(const unsigned char* b) {
    return IsLeadOrThird(b[0]) && IsDigitByte(b[1]) && IsLeadOrThird(b[2]) && IsDigitByte(b[3]);
}
constexpr std::uint32_t Linear(const unsigned char* b) {
    return (((b[0] - 0x81u) * 10 + (b[1] - 0x30u)) * 126 + (b[2] - 0x81u)) * 10 + (b[3] - 0x30u);
}
constexpr void FourBytes(std::uint32_t linear, unsigned char* out) {
    out[3] = static_cast<unsigned char>(0x30 + linear % 10);
    linear /= 10;
    out[2] = static_cast<unsigned char>(0x81 + linear % 126);
    linear /= 126;
    out[1] = static_cast<unsigned char>(0x30 + linear % 10);
    out[0] = static_cast<unsigned char>(0x81 + linear / 10);
}

constexpr std::int32_t kUndefined = -1;
// The scalar of a four-byte code of that shape, or kUndefined.
std::int32_t ScalarOfFourBytes(const unsigned char* b);

// The tables behind ScalarOfFourBytes, for a scan that tests codes where it
// stands: the scalar of every BMP four-byte code by linear index (kBmpCount
// of them), and a bit for every unit u that has the private code
// kPrivateBase + u (bit u & 7 of byte u >> 3).
const char16_t* BmpScalars();
const std::uint8_t* PrivateCodeBits();
// The two-byte GB 18030 code of every BMP unit, lead << 8 | trail, 0 where it
// has none: the code of every private code's unit but a surrogate.
const std::uint16_t* TwoByteCodes();

// Whether the four bytes at `b` (all there) are one four-byte character.
inline bool IsFourByteCharacter(const unsigned char* b) {
    return HasFourByteShape(b) && ScalarOfFourBytes(b) != kUndefined;
}

// The GB 18030-2022 code of a scalar (not a surrogate) in `out`: its count of
// bytes, 1 (ASCII), 2 or 4.
std::size_t CodeOf(char32_t scalar, unsigned char* out);

// Code page 936's bytes of a BMP unit, exactly (no best fit): the byte value
// for one byte, lead << 8 | trail for two, kNotInCp936 for none.
constexpr std::uint32_t kNotInCp936 = 0xFFFF;
std::uint32_t Cp936Of(char16_t unit);

}  // namespace gb18030
