#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <type_traits>

#include "render/codes.h"
#include "render/conversion_table.h"
#include "render/gb18030.h"
#include "render/group_form.h"
#include "render/lead_byte.h"

namespace render_detail {

// Every character's finished piece in one form, so rendering a character is
// one lookup and one fixed-size copy. An entry holds the piece in its first
// bytes and, in its last byte, the piece's length and two flags.
struct FormTable {
    static constexpr unsigned kLength = 0x3F;
    static constexpr unsigned kOpen = 0x40;    // the piece ends in a non-space
    static constexpr unsigned kCopied = 0x80;  // the piece is the character itself

    zentab::Form form;
    int width;                 // bytes per entry: 8, 16, 32 or 64
    std::vector<char> single;  // by byte value
    std::vector<char> pairs;   // by PairIndex
    std::vector<char> lone;    // a lead byte that ends the text, by LeadIndex
    // The flag byte of every entry alone, singles, then pairs, then lone
    // leads: measuring a text reads 33 KiB that stay in cache, not the
    // megabyte of whole entries.
    std::vector<unsigned char> flags;
    // How the groups of four-byte characters are spelled, as they come: every
    // byte value's digits in the radix, followed by the colon where fields
    // are separated, and how far one field steps on.
    char fields[256][16];
    std::size_t step;
    std::size_t colon;
};

}  // namespace render_detail

namespace {

using render_detail::FormTable;

// Each scan has its form's type as a constant, and its four-byte characters'
// work in one call of its own; the scans say which way their branches mostly
// go, so that the registers serve the pairs and the rare paths take the
// spills.
#if defined(__GNUC__)
#define ZENTAB_INLINE inline __attribute__((always_inline))
#define ZENTAB_LIKELY(condition) __builtin_expect(!!(condition), 1)
#define ZENTAB_NOINLINE __attribute__((noinline))
#else
#define ZENTAB_INLINE inline
#define ZENTAB_LIKELY(condition) (condition)
#define ZENTAB_NOINLINE
#endif

using zentab::CodeType;
using zentab::Form;
using zentab::Radix;

// The longest piece of each radix (a three-byte UTF-8 group and its space)
// and its flag byte fit one entry; GB 18030 gives some of code page 936's
// characters four-byte codes.
constexpr int kEntryWidths[zentab::kRadixCount] = {32, 16, 16, 8};
constexpr int kFourFieldWidths[zentab::kRadixCount] = {64, 32, 32, 16};

// Whether a type copies every four-byte character.
constexpr bool CopiesFours(CodeType type) {
    return type == CodeType::Ascii || type == CodeType::QuWei || type == CodeType::Gb2312 ||
           type == CodeType::Gbk;
}
// Whether a type copies every single-byte character; GB 18030 copies ASCII,
// and its 0x80 and 0xFF have codes.
constexpr bool CopiesSingles(CodeType type) {
    return type == CodeType::QuWei || type == CodeType::Gb2312 || type == CodeType::Big5 ||
           type == CodeType::Gbk;
}

struct Piece {
    std::string text;
    bool copied = false;
};

void AppendField(std::string& text, unsigned value, unsigned base, int width) {
    char digits[16] = {};
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = "0123456789ABCDEF"[value % base];
        value /= base;
    }
    text.append(digits, static_cast<std::size_t>(width));
}

// A code group of byte values, closed by its space.
Piece Group(Form form, std::initializer_list<unsigned> values) {
    const bool colon = zentab::SeparatesFields(form);
    const int width = zentab::FieldWidth(form);
    Piece piece;
    for (unsigned value : values) {
        if (colon && !piece.text.empty()) {
            piece.text += ':';
        }
        AppendField(piece.text, value, zentab::BaseOf(form.radix), width);
    }
    piece.text += ' ';
    return piece;
}

Piece Copy(const char* bytes, std::size_t count) {
    return {std::string(bytes, count), true};
}

Piece UnitPiece(Form form, unsigned unit);

// The GB 18030 code of a scalar of code page 936.
Piece Gb18030Piece(Form form, unsigned scalar) {
    unsigned char code[4];
    const std::size_t count = gb18030::CodeOf(scalar, code);
    return count == 2 ? Group(form, {code[0], code[1]})
                      : Group(form, {code[0], code[1], code[2], code[3]});
}

Piece SinglePiece(Form form, unsigned value) {
    Piece piece;
    // 0x80 and 0xFF are characters beyond U+007F: their codes are those of
    // their units, not of the byte values.
    const bool unitType = form.type == CodeType::Unicode || form.type == CodeType::Utf8 ||
                          form.type == CodeType::Utf16;
    if (unitType && value >= 0x80) {
        return UnitPiece(form, SingleByteUnit(static_cast<unsigned char>(value)));
    }
    if (form.type == CodeType::Gb18030 && value >= 0x80) {
        return Gb18030Piece(form, SingleByteUnit(static_cast<unsigned char>(value)));
    }
    const unsigned base = zentab::BaseOf(form.radix);
    const int width = zentab::ByteWidth(form.radix);
    switch (form.type) {
        case CodeType::Ascii:
        case CodeType::Utf8:
            AppendField(piece.text, value, base, width);
            break;
        case CodeType::Unicode:  // one 16-bit value
            AppendField(piece.text, 0, base, width);
            AppendField(piece.text, value, base, width);
            break;
        case CodeType::Utf16:  // low byte first
            AppendField(piece.text, value, base, width);
            AppendField(piece.text, 0, base, width);
            break;
        default: {  // no code: the byte itself
            char byte = static_cast<char>(value);
            return Copy(&byte, 1);
        }
    }
    piece.text += ' ';
    return piece;
}

// The piece of a two-byte character; `lone` for a lead byte that ends the
// text, whose trail counts as 0 and which is copied alone.
Piece PairPiece(Form form, unsigned lead, unsigned trail, bool lone) {
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const std::size_t count = lone ? 1 : 2;
    switch (form.type) {
        case CodeType::Ascii:
        case CodeType::Gbk:
            return Group(form, {lead, trail});
        case CodeType::QuWei:
        case CodeType::Gb2312: {
            if (!zentab::InGb2312Rows(lead) || !zentab::InGb2312Rows(trail)) {
                return Copy(bytes, count);
            }
            const unsigned offset = zentab::Gb2312Offset(form.type);
            return Group(form, {lead - offset, trail - offset});
        }
        default:
            break;
    }
    const codepage::ConversionTable& table = codepage::ConversionTable::Get();
    const codepage::Conversion& conversion = lone ? table.Lone(lead) : table.Pair(lead, trail);
    if (form.type == CodeType::Big5) {
        if (!zentab::IsBig5Pair(conversion.big5[0], conversion.big5[1])) {
            return Copy(bytes, count);
        }
        return Group(form, {conversion.big5[0], conversion.big5[1]});
    }
    if (form.type == CodeType::Gb18030) {
        // A pair that code page 936 does not define, or a lead byte alone, has
        // no character to give a code.
        if (lone || conversion.unit == u'?') {
            return Copy(bytes, count);
        }
        return Gb18030Piece(form, conversion.unit);
    }
    return UnitPiece(form, conversion.unit);
}

// The group of a UTF-16 unit in the Unicode, UTF-8 and UTF-16 types.
Piece UnitPiece(Form form, unsigned unit) {
    switch (form.type) {
        case CodeType::Unicode:
            return Group(form, {unit >> 8, unit & 0xFF});
        case CodeType::Utf16:
            return Group(form, {unit & 0xFF, unit >> 8});
        default:  // Utf8; a one-byte sequence has the single-byte form
            if (unit < 0x80) {
                return SinglePiece(form, unit);
            }
            if (unit < 0x800) {
                return Group(form, {0xC0 | unit >> 6, 0x80 | (unit & 0x3F)});
            }
            return Group(form,
                         {0xE0 | unit >> 12, 0x80 | (unit >> 6 & 0x3F), 0x80 | (unit & 0x3F)});
    }
}

void Store(const Piece& piece, char* entry, int width) {
    std::memcpy(entry, piece.text.data(), piece.text.size());
    unsigned flags = static_cast<unsigned>(piece.text.size());
    if (piece.copied) {
        flags |= FormTable::kCopied;
    }
    if (piece.text.back() != ' ') {
        flags |= FormTable::kOpen;
    }
    entry[width - 1] = static_cast<char>(flags);
}

std::unique_ptr<FormTable> BuildForm(Form spelling) {
    auto form = std::make_unique<FormTable>();
    const int width =
        (spelling.type == CodeType::Gb18030 ? kFourFieldWidths
                                            : kEntryWidths)[static_cast<int>(spelling.radix)];
    const std::size_t w = static_cast<std::size_t>(width);
    form->form = spelling;
    form->width = width;
    const int fieldWidth = zentab::ByteWidth(spelling.radix);
    form->colon = zentab::SeparatesFields(spelling) ? 1 : 0;
    form->step = static_cast<std::size_t>(fieldWidth) + form->colon;
    for (unsigned value = 0; value < 256; ++value) {
        std::string field;
        AppendField(field, value, zentab::BaseOf(spelling.radix), fieldWidth);
        field.resize(sizeof form->fields[0], ':');
        std::memcpy(form->fields[value], field.data(), field.size());
    }
    form->single.assign(256 * w, 0);
    form->pairs.assign(kPairCount * w, 0);
    form->lone.assign(kLeadCount * w, 0);
    for (unsigned byte = 0; byte < 256; ++byte) {
        Store(SinglePiece(spelling, byte), &form->single[byte * w], width);
    }
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
        for (unsigned trail = 0; trail < 256; ++trail) {
            Store(PairPiece(spelling, lead, trail, false), &form->pairs[PairIndex(lead, trail) * w],
                  width);
        }
        Store(PairPiece(spelling, lead, 0, true), &form->lone[LeadIndex(lead) * w], width);
    }
    form->flags.reserve(256 + kPairCount + kLeadCount);
    for (const std::vector<char>* entries : {&form->single, &form->pairs, &form->lone}) {
        for (std::size_t at = w - 1; at < entries->size(); at += w) {
            form->flags.push_back(static_cast<unsigned char>((*entries)[at]));
        }
    }
    return form;
}

// Built on first use; safe to call from any thread.
const FormTable& FormOf(Form form) {
    static std::once_flag built[zentab::kFormCount];
    static std::unique_ptr<FormTable> forms[zentab::kFormCount];
    const int i = zentab::FormIndex(form);
    std::call_once(built[i], [&] { forms[i] = BuildForm(form); });
    return *forms[i];
}

struct State {
    unsigned char pending[3];  // the start of a character the next piece ends
    std::size_t pendingCount;
    bool open;
    std::size_t written;
};

// Code page 950's area for every BMP unit, for the four-byte characters in
// the BIG-5 type; built on first use.
struct Big5Table {
    std::uint8_t area[0x10000][2];
    Big5Table() : area() {
        for (unsigned u = 0; u < 0x10000; ++u) {
            codepage::UnitToBig5(static_cast<std::uint16_t>(u), area[u]);
        }
    }
};
ZENTAB_INLINE const std::uint8_t (*Big5Areas())[2] {
    static const Big5Table* const table = new Big5Table;
    return table->area;
}

// The lookups of four-byte codes (gb18030.h), found at the first four-byte
// character: they are made from every pair of code page 936's conversion,
// which a text without such characters need not wait for.
struct FourByteLookups {
    const char16_t* bmpScalars;
    const std::uint8_t* privateBits;
    const std::uint16_t* twoByteCodes;
};
ZENTAB_INLINE const FourByteLookups& Lookups() {
    static const FourByteLookups lookups{gb18030::BmpScalars(), gb18030::PrivateCodeBits(),
                                         gb18030::TwoByteCodes()};
    return lookups;
}

// The linear index of the code at `b`, a lead byte and a digit and two more
// bytes, when it is a defined four-byte character; kNotFour otherwise. One
// test of ranges and a bit, without a branch: a text of many such characters
// in any mix would mispredict each.
constexpr std::uint32_t kNotFour = 0xFFFFFFFF;
ZENTAB_INLINE std::uint32_t DefinedFour(const unsigned char* b) {
    const std::uint32_t linear = gb18030::Linear(b);
    const std::uint32_t unit = linear - gb18030::kPrivateBase;
    // Each test is 0 or 1, combined as numbers: no branch between them.
    const unsigned shape = static_cast<unsigned>(gb18030::IsLeadOrThird(b[2])) &
                           static_cast<unsigned>(gb18030::IsDigitByte(b[3]));
    const unsigned bmp = linear < gb18030::kBmpCount;
    const unsigned supplementary = linear - gb18030::kSupplementaryBase < 0x100000;
    const unsigned isPrivate = static_cast<unsigned>(unit < 0x10000) &
                               (Lookups().privateBits[(unit & 0xFFFF) >> 3] >> (unit & 7) & 1u);
    return (shape & (bmp | supplementary | isPrivate)) != 0 ? linear : kNotFour;
}

// All ones where `condition` holds, else zero: selections made with it stay
// arithmetic, where a branch on the kind of character would mispredict in a
// text that mixes emoji, Extension B and Extension A characters.
ZENTAB_INLINE std::uint32_t MaskOf(bool condition) {
    return 0u - static_cast<std::uint32_t>(condition);
}
ZENTAB_INLINE std::uint32_t Select(std::uint32_t mask, std::uint32_t yes, std::uint32_t no) {
    return (yes & mask) | (no & ~mask);
}

// The scalar of a defined four-byte code by its linear index.
ZENTAB_INLINE char32_t ScalarOfLinear(std::uint32_t linear) {
    const std::uint32_t bmp = MaskOf(linear < gb18030::kBmpCount);
    const std::uint32_t supplementary = MaskOf(linear >= gb18030::kSupplementaryBase);
    const std::uint32_t table = Lookups().bmpScalars[linear & bmp];
    const std::uint32_t other =
        linear - gb18030::kPrivateBase -
        (supplementary & (gb18030::kSupplementaryBase - 0x10000 - gb18030::kPrivateBase));
    return Select(bmp, table, other);
}

// Writes the group of the first `count` (2..4) of `values` and its closing
// space at `out`; its length. Each field is a fixed-size copy of its spelling
// and all four are copied, so the count costs no branch; it writes up to 64
// bytes.
ZENTAB_INLINE std::size_t PutFields(const FormTable& form, const std::uint32_t (&values)[4],
                                    std::size_t count, char* out) {
    const std::size_t step = form.step;
    for (std::size_t k = 0; k < 4; ++k) {
        std::memcpy(out + k * step, form.fields[values[k] & 0xFF], sizeof form.fields[0]);
    }
    const std::size_t end = count * step - form.colon;
    out[end] = ' ';
    return end + 1;
}

// The piece of the defined four-byte character at `b`, with linear index
// `linear`, at `out`, in a form of type `Type`; its length, and `copied` when
// it is the character itself. Written as it comes, there being too many for a
// table; it writes up to 64 bytes. Only a character that the type copies
// takes a branch, and such characters are rare where the type has codes.
template <CodeType Type>
ZENTAB_INLINE std::size_t FourBytePieceOf(const FormTable& form, const unsigned char* b,
                                          std::uint32_t linear, char* out, bool& copied) {
    copied = false;
    if (Type == CodeType::Unicode) {
        // Two fields in the BMP, three above it.
        // Above the BMP exactly where the code is (the length waits on no
        // lookup).
        const std::uint32_t s = ScalarOfLinear(linear);
        const std::uint32_t above = linear >= gb18030::kSupplementaryBase;
        const std::uint32_t shift = 8 * above;
        return PutFields(form, {s >> (8 + shift), s >> shift, s, 0}, 2 + above, out);
    }
    if (Type == CodeType::Utf16) {
        // One unit low byte first, or a surrogate pair.
        const std::uint32_t s = ScalarOfLinear(linear);
        const std::uint32_t above = MaskOf(linear >= gb18030::kSupplementaryBase);
        const std::uint32_t first = Select(above, 0xD800 + ((s - 0x10000) >> 10), s);
        const std::uint32_t low = 0xDC00 + ((s - 0x10000) & 0x3FF);
        return PutFields(form, {first, first >> 8, low, low >> 8}, 2 + (above & 2), out);
    }
    if (Type == CodeType::Utf8) {
        const std::uint32_t s = ScalarOfLinear(linear);
        if (ZENTAB_LIKELY(!zentab::IsSurrogate(s))) {  // UTF-8 has no form for one
            // `n` bytes (never one: ASCII has no four-byte code), the lead
            // taking what the n - 1 continuations of six bits leave.
            const std::uint32_t n = 2 + (s >= 0x800) + (s >= 0x10000);
            const std::uint32_t lead = (0xFF00u >> n & 0xFF) | s >> (6 * (n - 1));
            auto continuation = [&](std::uint32_t k) {
                return 0x80 | (s >> ((6 * (n - 1 - k)) & 31) & 0x3F);
            };
            return PutFields(form, {lead, continuation(1), continuation(2), continuation(3)}, n,
                             out);
        }
    }
    if (Type == CodeType::Gb18030) {
        // The code itself, but where a private code stands for a unit
        // whose code has two bytes (or for a lone surrogate, copied).
        const std::uint32_t unit = linear - gb18030::kPrivateBase;
        const std::uint32_t isPrivate = MaskOf(unit < 0x10000);
        if (ZENTAB_LIKELY(!(isPrivate & MaskOf(zentab::IsSurrogate(unit))))) {
            const std::uint32_t two = Lookups().twoByteCodes[unit & 0xFFFF];
            return PutFields(
                form, {Select(isPrivate, two >> 8, b[0]), Select(isPrivate, two, b[1]), b[2], b[3]},
                4 - (isPrivate & 2), out);
        }
    }
    if (Type == CodeType::Big5) {
        // Area 0 is no BIG-5 pair: the stand-in where there is no area.
        const std::uint32_t s = ScalarOfLinear(linear);
        const std::uint32_t area = MaskOf((s < 0x10000) & !zentab::IsSurrogate(s));
        const std::uint8_t* pair = Big5Areas()[s & area];
        if (zentab::IsBig5Pair(pair[0], pair[1])) {
            return PutFields(form, {pair[0], pair[1], 0, 0}, 2, out);
        }
    }
    // No code in the types of code page 936's bytes.
    copied = true;
    std::memcpy(out, b, 4);
    return 4;
}

// Calls `f` with a form's code type as a constant of its type, so that each
// type has a scan of its own; the one place that names them all.
template <typename F>
decltype(auto) WithType(CodeType type, F&& f) {
    switch (type) {
        case CodeType::Ascii:
            return f(std::integral_constant<CodeType, CodeType::Ascii>{});
        case CodeType::QuWei:
            return f(std::integral_constant<CodeType, CodeType::QuWei>{});
        case CodeType::Gb2312:
            return f(std::integral_constant<CodeType, CodeType::Gb2312>{});
        case CodeType::Big5:
            return f(std::integral_constant<CodeType, CodeType::Big5>{});
        case CodeType::Gbk:
            return f(std::integral_constant<CodeType, CodeType::Gbk>{});
        case CodeType::Unicode:
            return f(std::integral_constant<CodeType, CodeType::Unicode>{});
        case CodeType::Utf8:
            return f(std::integral_constant<CodeType, CodeType::Utf8>{});
        case CodeType::Utf16:
            return f(std::integral_constant<CodeType, CodeType::Utf16>{});
        default:
            return f(std::integral_constant<CodeType, CodeType::Gb18030>{});
    }
}

// The same for a type known only when it runs.
std::size_t FourBytePiece(const FormTable& form, const unsigned char* b, std::uint32_t linear,
                          char* out, bool& copied) {
    return WithType(form.form.type, [&](auto type) {
        return FourBytePieceOf<decltype(type)::value>(form, b, linear, out, copied);
    });
}

// A bit for every four-byte code below the supplementary planes whose
// character has a BIG-5 code (bit c & 7 of byte c >> 3 for linear index c):
// almost none has, so the BIG-5 type copies the rest as the types of code
// page 936's bytes do. Built on first use.
constexpr std::uint32_t kBig5Codes = gb18030::kPrivateBase + 0x10000;
struct Big5Bits {
    std::uint8_t bits[kBig5Codes / 8 + 1];
    Big5Bits() : bits() {
        for (std::uint32_t linear = 0; linear < kBig5Codes; ++linear) {
            const std::uint32_t s = ScalarOfLinear(linear);
            if (zentab::IsSurrogate(s)) {
                continue;
            }
            const std::uint8_t* pair = Big5Areas()[s];
            if (zentab::IsBig5Pair(pair[0], pair[1])) {
                bits[linear >> 3] |= static_cast<std::uint8_t>(1u << (linear & 7));
            }
        }
    }
};
// Whether the character of a defined four-byte code has a BIG-5 code.
ZENTAB_INLINE bool HasBig5Code(std::uint32_t linear) {
    static const Big5Bits* const table = new Big5Bits;
    const std::uint32_t at = std::min(linear, kBig5Codes);  // the last bit is clear
    return (table->bits[at >> 3] >> (at & 7) & 1u) != 0;
}

// What starts at `b`, with `available` bytes there: 1, 2 or 4 bytes (then
// with its linear index in `linear`), or 0 when the bytes after it decide and
// have not come yet.
std::size_t Classify(const unsigned char* b, std::size_t available, std::uint32_t& linear) {
    if (!IsLeadByte(b[0])) {
        return 1;
    }
    if (available < 2) {
        return 0;
    }
    if (!gb18030::IsDigitByte(b[1]) || (available >= 3 && !gb18030::IsLeadOrThird(b[2]))) {
        return 2;
    }
    if (available < 4) {
        return 0;
    }
    linear = DefinedFour(b);
    return linear == kNotFour ? 2 : 4;
}

// Writes one entry's piece, the separator before it when `pair` or when it is
// a group, and its group when indexed. Output and groups are written through
// pointers local to
// the scan: a store through a member would make the compiler reload
// everything after each byte.
template <int W, bool Indexed>
void Put(const char* entry, bool pair, char*& p, bool& open, const char* out, std::size_t written,
         CodeGroup*& group) {
    const unsigned flags = static_cast<unsigned char>(entry[W - 1]);
    // A group never runs on from a copied character: a single-byte character
    // takes the separator too where its type gives it a code after one.
    if (pair || !(flags & FormTable::kCopied)) {
        *p = ' ';
        p += open;
    }
    const std::size_t length = flags & FormTable::kLength;
    if (Indexed) {
        std::size_t begin = written + static_cast<std::size_t>(p - out);
        *group++ = {begin, begin + length - ((flags & FormTable::kCopied) ? 0 : 1)};
    }
    std::memcpy(p, entry, W);
    p += length;
    open = (flags & FormTable::kOpen) != 0;
}

// Writes a four-byte character's piece with the separator before it. A
// copied character ends in a digit, a group in its space.
template <CodeType Type, bool Indexed>
ZENTAB_INLINE void PutFour(const FormTable& form, const unsigned char* b, std::uint32_t linear,
                           char*& p, bool& open, const char* out, std::size_t written,
                           CodeGroup*& group) {
    *p = ' ';
    p += open;
    bool copied;
    const std::size_t length = FourBytePieceOf<Type>(form, b, linear, p, copied);
    if (Indexed) {
        std::size_t begin = written + static_cast<std::size_t>(p - out);
        *group++ = {begin, begin + length - (copied ? 0 : 1)};
    }
    p += length;
    open = copied;
}

// Writes the character of `length` bytes at `b` (4, 2, 1, or 1 for a lead
// byte that ends the text).
template <int W, bool Indexed>
void PutCharacterAt(const FormTable& form, const unsigned char* b, std::size_t length,
                    std::uint32_t linear, char*& p, bool& open, const char* out,
                    std::size_t written, CodeGroup*& group) {
    const std::size_t w = static_cast<std::size_t>(W);
    if (length == 4) {
        WithType(form.form.type, [&](auto type) {
            PutFour<decltype(type)::value, Indexed>(form, b, linear, p, open, out, written, group);
        });
    } else if (length == 2) {
        Put<W, Indexed>(form.pairs.data() + PairIndex(b[0], b[1]) * w, true, p, open, out, written,
                        group);
    } else if (IsLeadByte(b[0])) {
        Put<W, Indexed>(form.lone.data() + LeadIndex(b[0]) * w, true, p, open, out, written, group);
    } else {
        Put<W, Indexed>(form.single.data() + b[0] * w, false, p, open, out, written, group);
    }
}

// The same for the rare characters at a piece's ends, through copies of the
// scan's cursor: a call that took its address would keep it in memory for
// the whole scan.
template <int W, bool Indexed>
ZENTAB_INLINE void PutCharacter(const FormTable& form, const unsigned char* b, std::size_t length,
                                std::uint32_t linear, char*& cursor, bool& isOpen, const char* out,
                                std::size_t written, CodeGroup*& groupCursor) {
    char* p = cursor;
    bool open = isOpen;
    CodeGroup* group = groupCursor;
    PutCharacterAt<W, Indexed>(form, b, length, linear, p, open, out, written, group);
    cursor = p;
    isOpen = open;
    groupCursor = group;
}

// Copies the run of single-byte characters at `text` to `out` and returns its
// length. It may write up to 16 bytes past the run.
std::size_t CopySingleRun(const unsigned char* text, std::size_t size, char* out) {
    std::size_t n = 0;
#ifdef __SSE2__
    // As signed bytes, the lead bytes 0x81..0xFE are -127..-2.
    const __m128i belowLeads = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i aboveLeads = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; n + 16 <= size; n += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + n));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), bytes);
        const int leads = _mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(bytes, belowLeads), _mm_cmplt_epi8(bytes, aboveLeads)));
        if (leads != 0) {
            return n + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(leads)));
        }
    }
#endif
    for (; n < size && !IsLeadByte(text[n]); ++n) {
        out[n] = static_cast<char>(text[n]);
    }
    return n;
}

// The length of the run of single-byte characters at `text`.
std::size_t SingleRunLength(const unsigned char* text, std::size_t size) {
    std::size_t n = 0;
#ifdef __SSE2__
    const __m128i belowLeads = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i aboveLeads = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; n + 16 <= size; n += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + n));
        const int leads = _mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(bytes, belowLeads), _mm_cmplt_epi8(bytes, aboveLeads)));
        if (leads != 0) {
            return n + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(leads)));
        }
    }
#endif
    while (n < size && !IsLeadByte(text[n])) {
        ++n;
    }
    return n;
}

// Where a scan stands: the next byte of the piece, and the output's end, its
// openness and the next group.
struct Cursor {
    std::size_t i;
    char* p;
    bool open;
    CodeGroup* group;
};

// What the common loop learns of a four-byte character: the length of its
// piece and whether the piece is the character itself; 0 for an undefined
// pair.
constexpr unsigned kFourLength = 0x7F;
constexpr unsigned kFourCopied = 0x80;

// The piece of the four bytes at `b` at `out` where they are a defined
// character. A call of its own: inlined, its work would take registers from
// the loop's pairs, which are most of any text.
template <CodeType Type>
ZENTAB_NOINLINE unsigned WriteFour(const FormTable& form, const unsigned char* b, char* out) {
    if (CopiesFours(Type)) {
        std::memcpy(out, b, 4);
        return DefinedFour(b) != kNotFour ? 4 | kFourCopied : 0;
    }
    const std::uint32_t linear = DefinedFour(b);
    if (linear == kNotFour) {
        return 0;
    }
    if (Type == CodeType::Big5 && ZENTAB_LIKELY(!HasBig5Code(linear))) {
        // Copied as the types of code page 936's bytes copy it.
        std::memcpy(out, b, 4);
        return 4 | kFourCopied;
    }
    bool copied;
    const std::size_t length = FourBytePieceOf<Type>(form, b, linear, out, copied);
    return static_cast<unsigned>(length) | (copied ? kFourCopied : 0);
}

// Renders the characters from `at` until the piece ends or a lead byte
// stands among its last three bytes, whose character the next piece may
// decide. A function of its own, which the characters at the piece's ends
// do not share: it runs on almost every byte. `CopiesSingles`: the form
// copies every single-byte character, so a run of them is copied whole
// (without an index, which needs each character). A four-byte character is
// written here too, whatever the type: leaving the loop for it would cost
// more than its piece; but not with the index, whose loop has no registers
// to spare for the call.
template <int W, bool Indexed, CodeType Type>
ZENTAB_NOINLINE void ScanCommon(const FormTable& form, const unsigned char* text, std::size_t size,
                                const char* out, std::size_t written, Cursor& at) {
    constexpr bool kCopiesRuns = CopiesSingles(Type) && !Indexed;
    const char* const single = form.single.data();
    const char* const pairs = form.pairs.data();
    // Walked by pointer: the four-byte characters' call takes it as it is.
    const unsigned char* c = text + at.i;
    const unsigned char* const end = text + size;
    char* p = at.p;
    bool open = at.open;
    CodeGroup* group = at.group;
    while (c < end) {
        const unsigned byte = c[0];
        if (!IsLeadByte(static_cast<unsigned char>(byte))) {
            if (kCopiesRuns) {
                const std::size_t run = CopySingleRun(c, static_cast<std::size_t>(end - c), p);
                p += run;
                c += run;
                open = c[-1] != ' ';
                continue;
            }
            Put<W, Indexed>(single + byte * W, false, p, open, out, written, group);
            ++c;
        } else if (ZENTAB_LIKELY(c + 1 < end && !gb18030::IsDigitByte(c[1]))) {
            Put<W, Indexed>(pairs + PairIndex(byte, c[1]) * W, true, p, open, out, written, group);
            c += 2;
        } else if (!Indexed && c + 3 < end) {
            // Code page 936 has no trail byte among the digits: a four-byte
            // code, or else an undefined pair. The piece goes after the
            // separator's place; it is 0 for the pair.
            *p = ' ';
            const unsigned piece = WriteFour<Type>(form, c, p + open);
            if (ZENTAB_LIKELY(piece != 0)) {
                p += open;
                const std::size_t length = piece & kFourLength;
                open = (piece & kFourCopied) != 0;
                p += length;
                c += 4;
            } else {
                Put<W, Indexed>(pairs + PairIndex(byte, c[1]) * W, true, p, open, out, written,
                                group);
                c += 2;
            }
        } else {
            break;
        }
    }
    at = {static_cast<std::size_t>(c - text), p, open, group};
}

template <int W, bool Indexed, CodeType Type>
char* Scan(const FormTable& form, const unsigned char* text, std::size_t size, char* out,
           State& state, CodeIndex* index) {
    char* p = out;
    bool open = state.open;
    // Room for a group per byte and one for a waiting lead byte.
    const std::size_t indexed = Indexed ? index->size() : 0;
    if (Indexed) {
        index->resize(indexed + size + 1);
    }
    CodeGroup* group = Indexed ? index->data() + indexed : nullptr;
    std::size_t i = 0;
    if (state.pendingCount > 0 && size > 0) {
        // The waiting bytes and enough of this piece to end every character
        // that starts among them.
        const std::size_t k = state.pendingCount;
        unsigned char joined[6];
        std::memcpy(joined, state.pending, k);
        const std::size_t taken = std::min<std::size_t>(size, 3);
        std::memcpy(joined + k, text, taken);
        std::size_t at = 0;
        state.pendingCount = 0;
        while (at < k) {
            std::uint32_t linear = 0;
            const std::size_t length = Classify(joined + at, k + taken - at, linear);
            if (length == 0) {  // still undecided: the piece is used up
                state.pendingCount = k + taken - at;
                std::memcpy(state.pending, joined + at, state.pendingCount);
                at = k + size;
                break;
            }
            PutCharacter<W, Indexed>(form, joined + at, length, linear, p, open, out, state.written,
                                     group);
            at += length;
        }
        i = at - k;
    }
    // The common loop stops at what it leaves to this one: a lead byte among
    // the piece's last three, which the next piece may decide, or with the
    // index a four-byte character.
    Cursor cursor{i, p, open, group};
    for (;;) {
        ScanCommon<W, Indexed, Type>(form, text, size, out, state.written, cursor);
        i = cursor.i;
        p = cursor.p;
        open = cursor.open;
        group = cursor.group;
        if (i >= size) {
            break;
        }
        std::uint32_t linear = 0;
        const std::size_t length = Classify(text + i, size - i, linear);
        if (length == 0) {
            state.pendingCount = size - i;
            std::memcpy(state.pending, text + i, state.pendingCount);
            break;
        }
        PutCharacter<W, Indexed>(form, text + i, length, linear, p, open, out, state.written,
                                 group);
        i += length;
        cursor = {i, p, open, group};
    }
    if (Indexed) {
        index->resize(static_cast<std::size_t>(group - index->data()));
    }
    state.open = open;
    state.written += static_cast<std::size_t>(p - out);
    return p;
}

using ScanFunction = char* (*)(const FormTable&, const unsigned char*, std::size_t, char*, State&,
                               CodeIndex*);

// Calls `f` with a table's entry width as a constant of its type, so that
// every width has a scan of its own; the one place that names the widths.
template <typename F>
decltype(auto) WithWidth(int width, F&& f) {
    switch (width) {
        case 8:
            return f(std::integral_constant<int, 8>{});
        case 16:
            return f(std::integral_constant<int, 16>{});
        case 32:
            return f(std::integral_constant<int, 32>{});
        default:
            return f(std::integral_constant<int, 64>{});
    }
}

ScanFunction ScanOf(const FormTable& form, bool indexed) {
    return WithWidth(form.width, [&](auto width) {
        return WithType(form.form.type, [&](auto type) -> ScanFunction {
            constexpr int kWidth = decltype(width)::value;
            constexpr CodeType kType = decltype(type)::value;
            return indexed ? Scan<kWidth, true, kType> : Scan<kWidth, false, kType>;
        });
    });
}

// An upper bound on the code text's length, so the string is allocated once.
std::size_t Bound(std::size_t size, Form form) {
    std::size_t width = static_cast<std::size_t>(zentab::ByteWidth(form.radix));
    std::size_t single =
        form.type == CodeType::Unicode || form.type == CodeType::Utf16 ? 2 * width + 1 : width + 1;
    std::size_t pair = 1 + 4 * (width + 1);  // separator and the longest group
    std::size_t perByte = single > (pair + 1) / 2 ? single : (pair + 1) / 2;
    return size * perByte + pair;
}

}  // namespace

CodeStream::CodeStream(Form form) : m_form(&FormOf(form)) {}

CodeStream::CodeStream(Form form, std::string_view before)
    : m_form(&FormOf(form)), m_open(!before.empty() && before.back() != ' ') {}

std::size_t CodeStream::Room(std::size_t size) const {
    // Every byte starts at most one piece of at most an entry's width with its
    // separator, and so may each waiting byte; the last copy may run an
    // entry, or 16 bytes, past the end.
    return (size + 4) * static_cast<std::size_t>(m_form->width) + 16;
}

char* CodeStream::Write(const char* text, std::size_t size, char* out, CodeIndex* index) {
    State state{{m_pending[0], m_pending[1], m_pending[2]}, m_pendingCount, m_open, m_written};
    char* end = ScanOf(*m_form, index != nullptr)(
        *m_form, reinterpret_cast<const unsigned char*>(text), size, out, state, index);
    std::memcpy(m_pending, state.pending, sizeof m_pending);
    m_pendingCount = state.pendingCount;
    m_open = state.open;
    m_written = state.written;
    return end;
}

char* CodeStream::Finish(char* out, CodeIndex* index) {
    // The waiting bytes end the text: at most a pair and a lone lead byte.
    char* p = out;
    bool open = m_open;
    CodeGroup group[zentab::kMaxCharacterSize];
    CodeGroup* next = group;
    for (std::size_t at = 0; at < m_pendingCount;) {
        const unsigned char* b = m_pending + at;
        const std::size_t length = at + 1 < m_pendingCount ? 2 : 1;
        WithWidth(m_form->width, [&](auto width) {
            PutCharacter<decltype(width)::value, true>(*m_form, b, length, 0, p, open, out,
                                                       m_written, next);
        });
        at += length;
    }
    if (index) {
        index->insert(index->end(), group, next);
    }
    m_pendingCount = 0;
    m_open = open;
    m_written += static_cast<std::size_t>(p - out);
    return p;
}

void CodeStream::Write(const char* text, std::size_t size, CodeText& output, CodeIndex* index) {
    // Pieces collect in a block that stays in cache and go to the string whole.
    char buffer[32768];
    const std::size_t step = (sizeof buffer - Room(0)) / static_cast<std::size_t>(m_form->width);
    while (size > 0) {
        const std::size_t n = std::min(size, step);
        char* end = Write(text, n, buffer, index);
        output.append(buffer, static_cast<std::size_t>(end - buffer));
        text += n;
        size -= n;
    }
}

void CodeStream::Finish(CodeText& output, CodeIndex* index) {
    char buffer[4 * 64 + 16];
    char* end = Finish(buffer, index);
    output.append(buffer, static_cast<std::size_t>(end - buffer));
}

std::uint64_t CodeTextSize(const char* text, std::size_t size, Form form) {
    const FormTable& table = FormOf(form);
    const unsigned char* const singles = table.flags.data();
    const unsigned char* const pairs = singles + 256;
    const unsigned char* const lone = pairs + kPairCount;
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(text);
    std::uint64_t total = 0;
    bool open = false;  // as in the scan: a two-byte character then takes a separator
    for (std::size_t i = 0; i < size;) {
        const unsigned byte = bytes[i];
        unsigned flags;
        if (!IsLeadByte(static_cast<unsigned char>(byte))) {
            if (CopiesSingles(table.form.type)) {
                const std::size_t run = SingleRunLength(bytes + i, size - i);
                total += run;
                i += run;
                open = bytes[i - 1] != ' ';
                continue;
            }
            flags = singles[byte];
            total += open && !(flags & FormTable::kCopied);
            ++i;
        } else {
            total += open;
            if (i + 1 >= size) {
                flags = lone[LeadIndex(byte)];
            } else if (i + 3 < size && gb18030::IsDigitByte(bytes[i + 1])) {
                const std::uint32_t linear = DefinedFour(bytes + i);
                if (linear != kNotFour) {
                    char piece[64];
                    bool copied;
                    total += FourBytePiece(table, bytes + i, linear, piece, copied);
                    open = copied;
                    i += 4;
                    continue;
                }
                flags = pairs[PairIndex(byte, bytes[i + 1])];
            } else {
                flags = pairs[PairIndex(byte, bytes[i + 1])];
            }
            i += 2;
        }
        total += flags & FormTable::kLength;
        open = (flags & FormTable::kOpen) != 0;
    }
    return total;
}

std::string_view CodeGroupOf(const char* character, std::size_t size, Form spelling) {
    const FormTable* form = &FormOf(spelling);
    if (size == 4) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(character);
        const std::uint32_t linear =
            IsLeadByte(b[0]) && gb18030::IsDigitByte(b[1]) ? DefinedFour(b) : kNotFour;
        if (linear == kNotFour) {
            return {};
        }
        thread_local char piece[64];
        bool copied;
        const std::size_t n = FourBytePiece(*form, b, linear, piece, copied);
        return copied ? std::string_view() : std::string_view(piece, n - 1);
    }
    if (size < 1 || size > 2) {
        return {};
    }
    const std::size_t w = static_cast<std::size_t>(form->width);
    const unsigned first = static_cast<unsigned char>(character[0]);
    const bool lead = IsLeadByte(static_cast<unsigned char>(first));
    if (size == 2 && !lead) {
        return {};
    }
    const char* entry =
        !lead       ? &form->single[first * w]
        : size == 1 ? &form->lone[LeadIndex(first) * w]
                    : &form->pairs[PairIndex(first, static_cast<unsigned char>(character[1])) * w];
    const unsigned flags = static_cast<unsigned char>(entry[w - 1]);
    if (flags & FormTable::kCopied) {
        return {};
    }
    return {entry, (flags & FormTable::kLength) - 1};
}

namespace {

void Render(const char* text, std::size_t size, CodeText& output, Form form, CodeIndex* index) {
    std::less_equal<const char*> notAfter;  // defined for unrelated pointers too
    if (size > 0 && notAfter(output.data(), text) &&
        !notAfter(output.data() + output.size(), text)) {
        // The text would be cleared before it is read.
        CodeText result;
        Render(text, size, result, form, index);
        output.swap(result);
        return;
    }
    output.clear();
    if (index) {
        index->clear();
    }
    CodeStream stream(form);
    output.reserve(Bound(size, form));
    stream.Write(text, size, output, index);
    stream.Finish(output, index);
}

}  // namespace

void RenderCodes(const char* text, std::size_t size, CodeText& output, Form form) {
    Render(text, size, output, form, nullptr);
}

void RenderCodes(const CharacterText& input, CodeText& output, Form form) {
    Render(input.data(), input.size(), output, form, nullptr);
}

void RenderCodes(const CharacterText& input, CodeText& output, Form form, CodeIndex* index) {
    Render(input.data(), input.size(), output, form, index);
}
