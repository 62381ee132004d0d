/*
 * Turns one spelled code group back into the text bytes of its character. DecodeCode takes the
 * base, digit width and colon rule from the form, lets Fields split the group into byte values,
 * and chooses by code type how these combine. Values that are already bytes of the text go through
 * SingleByte or DefinedPair; the other types work out a scalar, which Scalar encodes. No state is
 * kept between calls, and a group that fails leaves the caller's string as it was.
 */
#include "render/decode.h"

#include "render/codepage.h"
#include "render/codes.h"
#include "render/conversion_table.h"
#include "render/gb18030.h"
#include "render/gb18030_data.h"
#include "render/group_form.h"
#include "render/lead_byte.h"
#include "render/text.h"

namespace {

using zentab::CodeType;
using zentab::Fault;
using zentab::Form;
using zentab::Outcome;
using zentab::Radix;

// The count is 0 in both failures because a group decodes whole or not at all.
constexpr Outcome kNotACode = zentab::Stopped(Fault::NotACode, 0);
constexpr Outcome kNoCharacter = zentab::Stopped(Fault::NoCharacter, 0);

// The 99 for a character that is no digit exceeds every base, so the one comparison in Fields
// rejects it together with digits too large for the radix, such as 8 in octal.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return 99;
}

// Reads `count` fields of `width` digits in `base`, each at most 255, run
// together or with a colon between; false unless the group is exactly that.
bool Fields(const char* group, std::size_t size, unsigned base, int width, bool colon, int count,
            unsigned* values) {
    const std::size_t w = static_cast<std::size_t>(width);
    // Two binary fields with a colon need 8 * 2 + 1 = 17 characters, two hex fields run together
    // 4. Matching the size first keeps every later read inside the group, which needs no
    // terminator.
    const std::size_t expected =
        w * static_cast<std::size_t>(count) + (colon ? static_cast<std::size_t>(count - 1) : 0);
    if (size != expected) {
        return false;
    }
    for (int field = 0; field < count; ++field) {
        if (colon && field > 0 && *group++ != ':') {
            return false;
        }
        unsigned value = 0;
        for (std::size_t i = 0; i < w; ++i) {
            int digit = DigitValue(*group++);
            if (digit >= static_cast<int>(base)) {
                return false;
            }
            value = value * base + static_cast<unsigned>(digit);
        }
        // Three digits can spell more than a byte holds: octal 777 is 511 and decimal 999 is 999.
        // Callers rely on this limit when they narrow the values to unsigned char.
        if (value > 255) {
            return false;
        }
        values[field] = value;
    }
    return true;
}

bool IsSingleByteCharacter(unsigned value) {
    return value <= 0xFF && !IsLeadByte(static_cast<unsigned char>(value));
}

// A pair that code page 936 defines; Windows converts every other pair to "?".
Outcome DefinedPair(unsigned lead, unsigned trail, std::string& character) {
    // The lead must be checked before the lookup: PairIndex subtracts 0x81, so a smaller value
    // would wrap round and index far outside the table. The trail may be any byte value.
    if (!IsLeadByte(static_cast<unsigned char>(lead))) {
        return kNotACode;
    }
    if (codepage::ConversionTable::Get().Pair(lead, trail).unit == u'?') {
        return kNoCharacter;
    }
    character = {static_cast<char>(lead), static_cast<char>(trail)};
    return zentab::Done(character.size());
}

// 0x80 and 0xFF pass here as well, since neither is a lead byte.
Outcome SingleByte(unsigned value, std::string& character) {
    if (!IsSingleByteCharacter(value)) {
        return kNotACode;
    }
    character.assign(1, static_cast<char>(value));
    return zentab::Done(character.size());
}

// A scalar value from U+0080 up, or a lone surrogate: its text. The scalars
// below have their own forms, which the callers take first.
Outcome Scalar(char32_t scalar, std::string& character) {
    char bytes[zentab::kMaxCharacterSize];
    character.assign(bytes, zentab::EncodeScalar(scalar, bytes));
    return zentab::Done(character.size());
}

// A GB 18030 code of two or four bytes (the program's private four-byte codes
// are none of GB 18030's).
Outcome Gb18030(const unsigned* v, int count, std::string& character) {
    if (count == 2) {
        // 0x7F has to be refused here, because TwoByteIndex closes the gap it leaves: 0x7E and
        // 0x7F would both give offset 62, and 0x80 gives 63.
        const bool trail = (v[1] >= 0x40 && v[1] <= 0x7E) || (v[1] >= 0x80 && v[1] <= 0xFE);
        if (!gb18030::IsLeadOrThird(v[0]) || !trail) {
            return kNotACode;
        }
        return Scalar(gb18030::kTwoByte[gb18030::TwoByteIndex(v[0], v[1])], character);
    }
    const unsigned char b[4] = {static_cast<unsigned char>(v[0]), static_cast<unsigned char>(v[1]),
                                static_cast<unsigned char>(v[2]), static_cast<unsigned char>(v[3])};
    if (!gb18030::HasFourByteShape(b)) {
        return kNotACode;
    }
    const std::uint32_t linear = gb18030::Linear(b);
    // The last BMP code, 84 31 A4 39, has linear index 39419 and passes. The next, 84 31 A5 30, is
    // 39420 and stops here, as does everything up to 188999; 90 30 81 30 is 189000, the first
    // supplementary code.
    if (linear >= gb18030::kBmpCount && linear < gb18030::kSupplementaryBase) {
        return kNoCharacter;
    }
    const std::int32_t scalar = gb18030::ScalarOfFourBytes(b);
    if (scalar == gb18030::kUndefined) {
        return kNoCharacter;
    }
    return Scalar(static_cast<char32_t>(scalar), character);
}

}  // namespace

// Tries the shapes a type can have, one field count after another. Within one type and radix the
// shapes differ in length, so at most one can match, and a failed attempt leaves nothing in `v`
// that a later match does not overwrite.
Outcome DecodeCode(const char* group, std::size_t size, Form form, std::string& character) {
    const unsigned base = zentab::BaseOf(form.radix);
    const int width = zentab::FieldWidth(form);
    const bool colon = zentab::SeparatesFields(form);
    const bool hex = form.radix == Radix::Hex;
    const CodeType codeType = form.type;
    unsigned v[4] = {};
    // The shapes follow the renderer's forms: a field per byte value, a
    // single-byte character's fields never separated.
    switch (codeType) {
        case CodeType::Ascii:
            if (Fields(group, size, base, width, false, 1, v)) {
                return SingleByte(v[0], character);
            }
            if (Fields(group, size, base, width, colon, 2, v)) {
                return DefinedPair(v[0], v[1], character);
            }
            return kNotACode;
        case CodeType::QuWei:
        case CodeType::Gb2312: {
            if (!Fields(group, size, base, width, colon, 2, v)) {
                return kNotACode;
            }
            // Decimal zone/position 1601 gives 16 + 160 = 0xB0 and 1 + 160 = 0xA1; the GB2312 hex
            // group 3021 reaches the same pair by adding 0x80.
            const unsigned lead = v[0] + zentab::Gb2312Offset(codeType);
            const unsigned trail = v[1] + zentab::Gb2312Offset(codeType);
            // A sum can exceed a byte, as 255 + 160 = 415 does, so the range is tested before the
            // pair is looked up.
            if (!zentab::InGb2312Rows(lead) || !zentab::InGb2312Rows(trail)) {
                return kNotACode;
            }
            return DefinedPair(lead, trail, character);
        }
        case CodeType::Gbk:
            if (!Fields(group, size, base, width, colon, 2, v)) {
                return kNotACode;
            }
            return DefinedPair(v[0], v[1], character);
        case CodeType::Big5: {
            if (!Fields(group, size, base, width, colon, 2, v) || !zentab::IsBig5Pair(v[0], v[1])) {
                return kNotACode;
            }
            unsigned unit = codepage::Big5ToUnit(static_cast<unsigned char>(v[0]),
                                                 static_cast<unsigned char>(v[1]));
            if (unit == u'?') {  // a pair that code page 950 does not define
                return kNoCharacter;
            }
            // The text does not hold BIG-5 bytes, so the character goes through its Unicode value.
            return Scalar(unit, character);
        }
        case CodeType::Gb18030:
            // ASCII is copied, never a group.
            if (Fields(group, size, base, width, colon, 2, v)) {
                return Gb18030(v, 2, character);
            }
            if (Fields(group, size, base, width, colon, 4, v)) {
                return Gb18030(v, 4, character);
            }
            return kNotACode;
        case CodeType::Unicode:
        case CodeType::Utf16: {
            // High byte first in Unicode, low byte first in UTF-16.
            const int high = codeType == CodeType::Unicode ? 0 : 1;
            if (Fields(group, size, base, width, false, 2, v)) {
                // Unicode hex 4E2D and UTF-16 hex 2D4E both give 0x4E2D.
                const unsigned unit = v[high] << 8 | v[1 - high];
                // A character below U+0080 is one 16-bit value; in hex it
                // looks like the code of any other unit.
                if (unit < 0x80) {
                    return SingleByte(unit, character);
                }
                // Outside hex, a unit from U+0080 up must have its colon: decimal 078:045 is a
                // code, 078045 is not.
                return hex ? Scalar(unit, character) : kNotACode;
            }
            if (colon && Fields(group, size, base, width, true, 2, v)) {
                const unsigned unit = v[high] << 8 | v[1 - high];
                // Units below U+0080 are written in the single-byte form.
                return unit < 0x80 ? kNotACode : Scalar(unit, character);
            }
            // Above U+FFFF: the scalar in three bytes, or both surrogates.
            if (codeType == CodeType::Unicode && Fields(group, size, base, width, colon, 3, v)) {
                // Hex 01F600 gives U+1F600. Smaller scalars are refused below because they have
                // the two-field form.
                const char32_t scalar = v[0] << 16 | v[1] << 8 | v[2];
                if (scalar < 0x10000 || scalar > 0x10FFFF) {
                    return kNotACode;
                }
                return Scalar(scalar, character);
            }
            if (codeType == CodeType::Utf16 && Fields(group, size, base, width, colon, 4, v)) {
                // Each unit has its low byte first, but the high surrogate precedes the low one:
                // hex 3DD800DE gives D83D and DE00, which join to U+1F600.
                const unsigned first = v[1] << 8 | v[0];
                const unsigned second = v[3] << 8 | v[2];
                if (!zentab::IsHighSurrogate(first) || !zentab::IsLowSurrogate(second)) {
                    return kNotACode;
                }
                return Scalar(zentab::JoinSurrogates(first, second), character);
            }
            return kNotACode;
        }
        default: {  // Utf8: one, two or three bytes
            if (Fields(group, size, base, width, false, 1, v)) {
                return v[0] < 0x80 ? SingleByte(v[0], character) : kNotACode;
            }
            if (Fields(group, size, base, width, colon, 2, v)) {
                // Leads C0 and C1 could only spell values below 0x80, which take one byte; C2 80
                // is the first valid pair, U+0080.
                if (v[0] < 0xC2 || v[0] > 0xDF || (v[1] & 0xC0) != 0x80) {
                    return kNotACode;
                }
                return Scalar((v[0] & 0x1F) << 6 | (v[1] & 0x3F), character);
            }
            if (Fields(group, size, base, width, colon, 3, v)) {
                if ((v[0] & 0xF0) != 0xE0 || (v[1] & 0xC0) != 0x80 || (v[2] & 0xC0) != 0x80) {
                    return kNotACode;
                }
                // E4 B8 AD gives 0x4000 | 0xE00 | 0x2D = U+4E2D.
                const unsigned unit = (v[0] & 0x0F) << 12 | (v[1] & 0x3F) << 6 | (v[2] & 0x3F);
                // Overlong, or a surrogate, which UTF-8 cannot hold.
                if (unit < 0x800 || zentab::IsSurrogate(unit)) {
                    return kNotACode;
                }
                return Scalar(unit, character);
            }
            if (Fields(group, size, base, width, colon, 4, v)) {
                if ((v[0] & 0xF8) != 0xF0 || (v[1] & 0xC0) != 0x80 || (v[2] & 0xC0) != 0x80 ||
                    (v[3] & 0xC0) != 0x80) {
                    return kNotACode;
                }
                const char32_t scalar =
                    (v[0] & 0x07) << 18 | (v[1] & 0x3F) << 12 | (v[2] & 0x3F) << 6 | (v[3] & 0x3F);
                // The lead test lets F0 to F7 through, so the range is settled here: F0 8F BF BF
                // is 0xFFFF, overlong, and F4 90 80 80 is 0x110000, past the last scalar.
                if (scalar < 0x10000 || scalar > 0x10FFFF) {
                    return kNotACode;
                }
                return Scalar(scalar, character);
            }
            return kNotACode;
        }
    }
}
