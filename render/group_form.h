#pragma once
// How a code group is spelled: the one description that the renderer writes
// by and decoding reads by, so the two cannot drift apart.

#include "render/codes.h"

constexpr unsigned kBases[] = {2, 8, 10, 16};
// Digits of one byte value in each radix.
constexpr int kWidths[] = {8, 3, 3, 2};

// The decimal zone/position code runs two 2-digit numbers together.
constexpr bool IsZonePosition(int type, int radix) {
    return type == QuWei && radix == Decimal;
}

// Digits of one field of a group.
constexpr int FieldWidth(int type, int radix) {
    return IsZonePosition(type, radix) ? 2 : kWidths[radix];
}

// Whether a colon stands between a group's fields; hex runs them together,
// except in Ascii.
constexpr bool SeparatesFields(int type, int radix) {
    return !IsZonePosition(type, radix) && (radix != Hex || type == Ascii);
}

// The bytes of a GB2312 row or cell; its number is the byte less the type's
// offset.
constexpr bool InGb2312Rows(unsigned byte) {
    return byte >= 0xA1 && byte <= 0xFE;
}
constexpr unsigned Gb2312Offset(int type) {
    return type == QuWei ? 0xA0 : 0x80;
}

// A pair in the BIG-5 lead and trail ranges.
constexpr bool IsBig5Pair(unsigned lead, unsigned trail) {
    return lead >= 0xA0 && lead <= 0xFE &&
           ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
}
