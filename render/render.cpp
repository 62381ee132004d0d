#include <cstring>
#include <functional>

#include "render/codes.h"
#include "render/conversion_table.h"
#include "render/lead_byte.h"

namespace {

bool InGb2312Rows(unsigned byte) {
    return byte >= 0xA1 && byte <= 0xFE;
}
bool IsBig5(const std::uint8_t* bytes) {
    return bytes[0] >= 0xA0 && bytes[0] <= 0xFE &&
           ((bytes[1] >= 0x40 && bytes[1] <= 0x7E) || (bytes[1] >= 0xA1 && bytes[1] <= 0xFE));
}

// The digits of every byte value in one radix and width, zero-filled. Each is
// kept in 8 bytes so that writing a field is one fixed-size copy.
struct Fields {
    char digits[256][8];
};

Fields MakeFields(unsigned base, int width) {
    Fields fields{};
    for (unsigned value = 0; value < 256; ++value) {
        unsigned rest = value;
        for (int i = width - 1; i >= 0; --i) {
            fields.digits[value][i] = "0123456789ABCDEF"[rest % base];
            rest /= base;
        }
    }
    return fields;
}

constexpr int kWidths[] = {8, 3, 3, 2};

const Fields& FieldsOf(int radix) {
    static const Fields all[] = {MakeFields(2, 8), MakeFields(8, 3), MakeFields(10, 3),
                                 MakeFields(16, 2)};
    return all[radix];
}

// The two-digit zone and position numbers of the decimal zone/position code.
const Fields& ZonePositionFields() {
    static const Fields fields = MakeFields(10, 2);
    return fields;
}

// The shape of one code type's groups in one radix, fixed at compile time so
// that each of the 32 forms gets a loop of its own.
template <int Type, int Radix>
struct Form {
    static constexpr int kWidth = kWidths[Radix];
    // The decimal zone/position code runs two 2-digit numbers together.
    static constexpr bool kZonePosition = Type == QuWei && Radix == Decimal;
    static constexpr int kPairWidth = kZonePosition ? 2 : kWidth;
    // Hex runs a group's bytes together, except in Ascii.
    static constexpr bool kColon = !kZonePosition && (Radix != Hex || Type == Ascii);
};

// What a scan looks things up in: the digits of single-byte and of two-byte
// characters, and the conversions for the code types that need them.
struct Digits {
    const char (*single)[8];
    const char (*pair)[8];
    const codepage::ConversionTable* conversions;
};

// Pieces are written through a pointer local to the scan: a char store through
// a member pointer would make the compiler reload everything after each byte.
template <int Width>
void Field(char*& p, const char (*digits)[8], unsigned value) {
    std::memcpy(p, digits[value], 8);
    p += Width;
}

// Writes a code group of `Count` values with the form's two-byte fields.
template <class F, int Count>
bool Group(char*& p, const Digits& digits, const unsigned* values) {
    Field<F::kPairWidth>(p, digits.pair, values[0]);
    for (int i = 1; i < Count; ++i) {
        if (F::kColon) {
            *p++ = ':';
        }
        Field<F::kPairWidth>(p, digits.pair, values[i]);
    }
    *p++ = ' ';
    return false;
}

// Writes the piece of a single-byte character; returns whether the code text
// now ends in something other than a space.
template <int Type, class F>
bool Single(char*& p, const Digits& digits, unsigned value) {
    switch (Type) {
        case Ascii:
        case Utf8:
            Field<F::kWidth>(p, digits.single, value);
            break;
        case Unicode:  // one 16-bit value
            Field<F::kWidth>(p, digits.single, 0);
            Field<F::kWidth>(p, digits.single, value);
            break;
        case Utf16:  // low byte first
            Field<F::kWidth>(p, digits.single, value);
            Field<F::kWidth>(p, digits.single, 0);
            break;
        default:  // no code: the byte itself
            *p++ = static_cast<char>(value);
            return value != ' ';
    }
    *p++ = ' ';
    return false;
}

// Copies a two-byte character that has no code in its code type; only the
// lead byte exists when it ends the text.
bool Copy(char*& p, unsigned lead, unsigned trail, bool lone) {
    *p++ = static_cast<char>(lead);
    if (lone) {
        return true;
    }
    *p++ = static_cast<char>(trail);
    return trail != ' ';
}

// Writes the piece of a two-byte character (trail 0 and `lone` when the lead
// byte ends the text); returns whether the code text now ends in something
// other than a space.
template <int Type, class F>
bool Double(char*& p, const Digits& digits, unsigned lead, unsigned trail, bool lone) {
    unsigned values[3] = {lead, trail, 0};
    if (Type == QuWei || Type == Gb2312) {
        if (!InGb2312Rows(lead) || !InGb2312Rows(trail)) {
            return Copy(p, lead, trail, lone);
        }
        unsigned offset = Type == QuWei ? 0xA0 : 0x80;
        values[0] = lead - offset;
        values[1] = trail - offset;
    } else if (Type != Ascii && Type != Gbk) {
        const codepage::ConversionTable& table = *digits.conversions;
        const codepage::Conversion& conversion = lone ? table.Lone(lead) : table.Pair(lead, trail);
        unsigned unit = conversion.unit;
        if (Type == Big5) {
            if (!IsBig5(conversion.big5)) {
                return Copy(p, lead, trail, lone);
            }
            values[0] = conversion.big5[0];
            values[1] = conversion.big5[1];
        } else if (Type == Unicode) {
            values[0] = unit >> 8;
            values[1] = unit & 0xFF;
        } else if (Type == Utf16) {
            values[0] = unit & 0xFF;
            values[1] = unit >> 8;
        } else if (unit < 0x80) {  // Utf8: a one-byte sequence has the single-byte form
            return Single<Utf8, F>(p, digits, unit);
        } else if (unit < 0x800) {
            values[0] = 0xC0 | unit >> 6;
            values[1] = 0x80 | (unit & 0x3F);
        } else {
            values[0] = 0xE0 | unit >> 12;
            values[1] = 0x80 | (unit >> 6 & 0x3F);
            values[2] = 0x80 | (unit & 0x3F);
            return Group<F, 3>(p, digits, values);
        }
    }
    return Group<F, 2>(p, digits, values);
}

template <int Type, int Radix>
void Scan(const unsigned char* text, std::size_t size, CodeText& codes) {
    using F = Form<Type, Radix>;
    constexpr bool kConverts = Type == Big5 || Type == Unicode || Type == Utf8 || Type == Utf16;
    const Digits digits = {FieldsOf(Radix).digits,
                           F::kZonePosition ? ZonePositionFields().digits : FieldsOf(Radix).digits,
                           kConverts ? &codepage::ConversionTable::Get() : nullptr};
    // Pieces collect here and go to the code text in large blocks. The limit
    // leaves room for the longest piece, its separator and an 8-byte copy.
    char buffer[16384];
    char* const limit = buffer + sizeof buffer - 48;
    char* p = buffer;
    bool open = false;  // the code text so far is non-empty and ends in a non-space
    std::size_t i = 0;
    while (i < size) {
        if (p > limit) {
            codes.append(buffer, static_cast<std::size_t>(p - buffer));
            p = buffer;
        }
        unsigned byte = text[i];
        if (!IsLeadByte(byte)) {
            open = Single<Type, F>(p, digits, byte);
            ++i;
            continue;
        }
        if (open) {
            *p++ = ' ';
        }
        bool lone = i + 1 == size;
        open = Double<Type, F>(p, digits, byte, lone ? 0 : text[i + 1], lone);
        i += 2;
    }
    codes.append(buffer, static_cast<std::size_t>(p - buffer));
}

// An upper bound on the code text's length, so the string is allocated once.
std::size_t Bound(std::size_t size, int codeType, int radix) {
    std::size_t width = static_cast<std::size_t>(kWidths[radix]);
    std::size_t single = codeType == Unicode || codeType == Utf16 ? 2 * width + 1 : width + 1;
    std::size_t pair = 1 + 3 * (width + 1);  // separator and the longest group
    std::size_t perByte = single > (pair + 1) / 2 ? single : (pair + 1) / 2;
    return size * perByte + pair;
}

using ScanFunction = void (*)(const unsigned char*, std::size_t, CodeText&);

template <int Type>
constexpr ScanFunction kScans[] = {Scan<Type, Binary>, Scan<Type, Octal>, Scan<Type, Decimal>,
                                   Scan<Type, Hex>};

}  // namespace

void RenderCodes(const char* text, std::size_t size, CodeText& output, int codeType, int radix) {
    std::less_equal<const char*> notAfter;  // defined for unrelated pointers too
    if (size > 0 && notAfter(output.data(), text) &&
        !notAfter(output.data() + output.size(), text)) {
        // The text would be cleared before it is read.
        CodeText result;
        RenderCodes(text, size, result, codeType, radix);
        output.swap(result);
        return;
    }
    output.clear();
    if (codeType < Ascii || codeType > Utf16 || radix < Binary || radix > Hex) {
        return;
    }
    static const ScanFunction* const scans[] = {kScans<Ascii>, kScans<QuWei>, kScans<Gb2312>,
                                                kScans<Big5>,  kScans<Gbk>,   kScans<Unicode>,
                                                kScans<Utf8>,  kScans<Utf16>};
    output.reserve(Bound(size, codeType, radix));
    scans[codeType][radix](reinterpret_cast<const unsigned char*>(text), size, output);
}

void RenderCodes(const CharacterText& input, CodeText& output, int codeType, int radix) {
    RenderCodes(input.data(), input.size(), output, codeType, radix);
}
