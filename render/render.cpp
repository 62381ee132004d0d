#include <cstring>

#include "render/codes.h"
#include "render/conversion_table.h"

namespace {

bool IsLead(unsigned byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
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
    int width;
};

Fields MakeFields(unsigned base, int width) {
    Fields fields{};
    fields.width = width;
    for (unsigned value = 0; value < 256; ++value) {
        unsigned rest = value;
        for (int i = width - 1; i >= 0; --i) {
            fields.digits[value][i] = "0123456789ABCDEF"[rest % base];
            rest /= base;
        }
    }
    return fields;
}

enum FieldKind { kBinary8, kOctal3, kDecimal3, kHex2, kDecimal2 };

const Fields& FieldsOf(FieldKind kind) {
    static const Fields all[] = {MakeFields(2, 8), MakeFields(8, 3), MakeFields(10, 3),
                                 MakeFields(16, 2), MakeFields(10, 2)};
    return all[kind];
}

// How the code groups of one code type and radix look.
struct Form {
    const Fields* single;  // fields of single-byte characters
    const Fields* pair;    // fields of two-byte characters
    bool colon;            // a colon between the fields of a two-byte character
};

// Collects pieces in a small buffer and appends it to the code text in large
// blocks, so no piece costs a call into the string.
class Writer {
public:
    explicit Writer(CodeText& text) : text_(text) {}
    ~Writer() { Flush(); }

    // Makes room for the longest piece, its separator and a field's slack.
    void Room() {
        if (next_ > buffer_ + sizeof buffer_ - 48) {
            Flush();
        }
    }
    void Byte(unsigned value) { *next_++ = static_cast<char>(value); }
    void Field(const Fields& fields, unsigned value) {
        std::memcpy(next_, fields.digits[value], 8);
        next_ += fields.width;
    }

private:
    void Flush() {
        text_.append(buffer_, static_cast<std::size_t>(next_ - buffer_));
        next_ = buffer_;
    }

    CodeText& text_;
    char buffer_[16384];
    char* next_ = buffer_;
};

// Writes the code group of `count` values (1..3) with the form's pair fields.
void Group(Writer& out, const Form& form, const unsigned* values, int count) {
    out.Field(*form.pair, values[0]);
    for (int i = 1; i < count; ++i) {
        if (form.colon) {
            out.Byte(':');
        }
        out.Field(*form.pair, values[i]);
    }
    out.Byte(' ');
}

// Writes the piece of a single-byte character; returns whether the code text
// now ends in something other than a space.
template <int Type>
bool Single(Writer& out, const Form& form, unsigned value) {
    switch (Type) {
        case Ascii:
        case Utf8:
            out.Field(*form.single, value);
            break;
        case Unicode:  // one 16-bit value
            out.Field(*form.single, 0);
            out.Field(*form.single, value);
            break;
        case Utf16:  // low byte first
            out.Field(*form.single, value);
            out.Field(*form.single, 0);
            break;
        default:  // no code: the byte itself
            out.Byte(value);
            return value != ' ';
    }
    out.Byte(' ');
    return false;
}

// Copies a two-byte character that has no code in its code type; only the
// lead byte exists when it ends the text.
bool Copy(Writer& out, unsigned lead, unsigned trail, bool lone) {
    out.Byte(lead);
    if (lone) {
        return true;
    }
    out.Byte(trail);
    return trail != ' ';
}

// Writes the piece of a two-byte character (trail 0 and `lone` when the lead
// byte ends the text); returns whether the code text now ends in something
// other than a space.
template <int Type>
bool Double(Writer& out, const Form& form, unsigned lead, unsigned trail, bool lone) {
    unsigned values[3];
    int count = 2;
    if (Type == Ascii || Type == Gbk) {
        values[0] = lead;
        values[1] = trail;
    } else if (Type == QuWei || Type == Gb2312) {
        if (!InGb2312Rows(lead) || !InGb2312Rows(trail)) {
            return Copy(out, lead, trail, lone);
        }
        unsigned offset = Type == QuWei ? 0xA0 : 0x80;
        values[0] = lead - offset;
        values[1] = trail - offset;
    } else {
        const auto& table = codepage::ConversionTable::Get();
        const codepage::Conversion& conversion = lone ? table.Lone(lead) : table.Pair(lead, trail);
        unsigned unit = conversion.unit;
        if (Type == Big5) {
            if (!IsBig5(conversion.big5)) {
                return Copy(out, lead, trail, lone);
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
            return Single<Utf8>(out, form, unit);
        } else if (unit < 0x800) {
            values[0] = 0xC0 | unit >> 6;
            values[1] = 0x80 | (unit & 0x3F);
        } else {
            values[0] = 0xE0 | unit >> 12;
            values[1] = 0x80 | (unit >> 6 & 0x3F);
            values[2] = 0x80 | (unit & 0x3F);
            count = 3;
        }
    }
    Group(out, form, values, count);
    return false;
}

template <int Type>
void Scan(const unsigned char* text, std::size_t size, const Form& form, Writer& out) {
    bool open = false;  // the code text so far is non-empty and ends in a non-space
    std::size_t i = 0;
    while (i < size) {
        out.Room();
        unsigned byte = text[i];
        if (!IsLead(byte)) {
            open = Single<Type>(out, form, byte);
            ++i;
            continue;
        }
        if (open) {
            out.Byte(' ');
        }
        bool lone = i + 1 == size;
        open = Double<Type>(out, form, byte, lone ? 0 : text[i + 1], lone);
        i += 2;
    }
}

// An upper bound on the code text's length, so the string is allocated once.
std::size_t Bound(std::size_t size, int codeType, const Form& form) {
    std::size_t width = static_cast<std::size_t>(form.single->width);
    std::size_t single = codeType == Unicode || codeType == Utf16 ? 2 * width + 1 : width + 1;
    std::size_t pair = 1 + 3 * (width + 1);  // separator and the longest group
    std::size_t perByte = single > (pair + 1) / 2 ? single : (pair + 1) / 2;
    return size * perByte + pair;
}

using ScanFunction = void (*)(const unsigned char*, std::size_t, const Form&, Writer&);

}  // namespace

void RenderCodes(const CharacterText& input, CodeText& output, int codeType, int radix) {
    if (&input == &output) {  // the text would be cleared before it is read
        CodeText result;
        RenderCodes(input, result, codeType, radix);
        output.swap(result);
        return;
    }
    output.clear();
    if (codeType < Ascii || codeType > Utf16 || radix < Binary || radix > Hex) {
        return;
    }
    static const ScanFunction scans[] = {Scan<Ascii>, Scan<QuWei>,   Scan<Gb2312>, Scan<Big5>,
                                         Scan<Gbk>,   Scan<Unicode>, Scan<Utf8>,   Scan<Utf16>};
    static const FieldKind radixFields[] = {kBinary8, kOctal3, kDecimal3, kHex2};

    Form form;
    form.single = &FieldsOf(radixFields[radix]);
    form.pair = form.single;
    // Hex runs a group's bytes together, except in Ascii; the decimal
    // zone/position code is two 2-digit numbers run together.
    form.colon = radix != Hex || codeType == Ascii;
    if (codeType == QuWei && radix == Decimal) {
        form.pair = &FieldsOf(kDecimal2);
        form.colon = false;
    }

    output.reserve(Bound(input.size(), codeType, form));
    Writer out(output);
    scans[codeType](reinterpret_cast<const unsigned char*>(input.data()), input.size(), form, out);
}
