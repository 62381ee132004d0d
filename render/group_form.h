#pragma once
// How a code group is spelled: the one description that the renderer writes
// by and decoding reads by, so the two cannot drift apart.

#include "render/form.h"

namespace zentab {

constexpr unsigned kBases[kRadixCount] = {2, 8, 10, 16};
// Digits of one byte value in each radix.
constexpr int kWidths[kRadixCount] = {8, 3, 3, 2};

constexpr unsigned BaseOf(Radix radix) {
    return kBases[static_cast<int>(radix)];
}
constexpr int ByteWidth(Radix radix) {
    return kWidths[static_cast<int>(radix)];
}

// The decimal zone/position code runs two 2-digit numbers together.
constexpr bool IsZonePosition(Form form) {
    return form.type == CodeType::QuWei && form.radix == Radix::Decimal;
}

// Digits of one field of a group.
constexpr int FieldWidth(Form form) {
    return IsZonePosition(form) ? 2 : ByteWidth(form.radix);
}

// Whether a colon stands between a group's fields; hex runs them together,
// except in Ascii.
constexpr bool SeparatesFields(Form form) {
    return !IsZonePosition(form) && (form.radix != Radix::Hex || form.type == CodeType::Ascii);
}

// The bytes of a GB2312 row or cell; its number is the byte less the type's
// offset.
constexpr bool InGb2312Rows(unsigned byte) {
    return byte >= 0xA1 && byte <= 0xFE;
}
constexpr unsigned Gb2312Offset(CodeType type) {
    return type == CodeType::QuWei ? 0xA0 : 0x80;
}

// A pair in the BIG-5 lead and trail ranges.
constexpr bool IsBig5Pair(unsigned lead, unsigned trail) {
    return lead >= 0xA0 && lead <= 0xFE &&
           ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
}

}  // namespace zentab
