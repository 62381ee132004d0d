/*
 * Converts characters between the text's bytes, Unicode scalars, UTF-16 and UTF-8. The reading
 * functions take a character's size from CharacterLength or CharacterAt, turn its bytes into a
 * scalar with ScalarOf, then step on by that size. The writing functions go through EncodeScalar,
 * which tries code page 936 first, then a GB 18030 four-byte code, then a private one. Both
 * directions rest on one shared set of inverse tables, built on first use and read-only
 * afterwards, so the set of private codes that the reader accepts comes from the same tables that
 * the writer consults.
 */
#include "render/text.h"

#include <algorithm>
#include <memory>

#include "render/conversion_table.h"
#include "render/gb18030.h"
#include "render/gb18030_data.h"
#include "render/lead_byte.h"

namespace gb18030 {
namespace {

// The inverse lookups, built once from the generated data and from code page
// 936's conversion.
struct Inverse {
    // kNotInCp936 has to fit 16 bits and be at least 0x100: it is stored narrowed here, and
    // EncodeScalar takes smaller values for single bytes before it compares with the marker.
    std::uint16_t cp936[0x10000];      // kNotInCp936 where it has none
    // Zero is free to mean "none" because a real entry has a lead byte of 0x81 or more in its high
    // half.
    std::uint16_t twoByte[0x10000];    // GB 18030 two-byte code, 0 where none
    std::uint8_t privateCode[0x2000];  // a bit for each BMP unit with a private code
    char16_t bmp[kBmpCount];           // the scalar of each BMP four-byte code

    // The steps depend on their order: cp936 is filled with its marker before real codes go in,
    // and privateCode comes last because it is worked out from the finished cp936 and twoByte.
    Inverse() : cp936(), twoByte(), privateCode(), bmp() {
        for (unsigned r = 0; r < kFourByteRunCount; ++r) {
            for (unsigned k = 0; k < kFourByteRuns[r].count; ++k) {
                // A run pairs consecutive linear indexes with consecutive scalars, so entry k lies
                // k places after the start of both.
                bmp[kFourByteRuns[r].linear + k] =
                    static_cast<char16_t>(kFourByteRuns[r].scalar + k);
            }
        }
        std::fill(std::begin(cp936), std::end(cp936), static_cast<std::uint16_t>(kNotInCp936));
        const codepage::ConversionTable& table = codepage::ConversionTable::Get();
        // Pairs first, so a single byte wins where both would convert to the
        // same unit; code page 936's conversion is one to one on the pairs it
        // defines, and so is its exact reverse.
        for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (unsigned trail = 0; trail < 256; ++trail) {
                const std::uint16_t unit = table.Pair(lead, trail).unit;
                // An undefined pair converts to "?", so it must not be recorded as a code for
                // U+003F.
                if (unit != u'?' && unit >= 0x80) {
                    cp936[unit] = static_cast<std::uint16_t>(lead << 8 | trail);
                }
            }
        }
        for (unsigned byte = 0; byte < 256; ++byte) {
            // A lead byte is no character of its own before another byte, so its lone unit gets no
            // one-byte code here.
            if (!IsLeadByte(static_cast<unsigned char>(byte))) {
                cp936[SingleByteUnit(static_cast<unsigned char>(byte))] =
                    static_cast<std::uint16_t>(byte);
            }
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail != 0x7F) {
                    twoByte[kTwoByte[TwoByteIndex(lead, trail)]] =
                        static_cast<std::uint16_t>(lead << 8 | trail);
                }
            }
        }
        for (unsigned unit = 0; unit < 0x10000; ++unit) {
            const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
            if (surrogate || (cp936[unit] == kNotInCp936 && twoByte[unit] != 0)) {
                // One bit per unit, eight to a byte: U+FE10 is bit 0 of byte 0x1FC2.
                privateCode[unit >> 3] |= static_cast<std::uint8_t>(1u << (unit & 7));
            }
        }
    }
};

// The tables take over 270 KB, so they live on the heap. The language runs the initialisation of a
// local static once, even with several threads; nothing the constructor calls may call Inverses()
// again, since re-entering that initialisation is undefined.
const Inverse& Inverses() {
    static const std::unique_ptr<const Inverse> inverse(new Inverse);
    return *inverse;
}

bool HasPrivateCode(std::uint32_t unit) {
    return (Inverses().privateCode[unit >> 3] >> (unit & 7) & 1) != 0;
}

// The BMP four-byte code of a scalar that has one.
std::uint32_t BmpLinear(char16_t scalar) {
    const unsigned short* begin = kRunsByScalar;
    const unsigned short* end = kRunsByScalar + kFourByteRunCount;
    const unsigned short* at =
        std::upper_bound(begin, end, scalar,
                         [](char16_t s, unsigned short r) { return s < kFourByteRuns[r].scalar; }) -
        1;
    const FourByteRun& run = kFourByteRuns[*at];
    return run.linear + (scalar - run.scalar);
}

}  // namespace

// Splits the linear index into three ranges: the BMP table at the bottom, the supplementary planes
// from kSupplementaryBase up, and private codes between them.
std::int32_t ScalarOfFourBytes(const unsigned char* b) {
    const std::uint32_t linear = Linear(b);
    if (linear < kBmpCount) {
        return Inverses().bmp[linear];
    }
    if (linear >= kSupplementaryBase) {
        const std::uint32_t offset = linear - kSupplementaryBase;
        // The 0x100000 offsets cover U+10000 to U+10FFFF exactly; a larger one is no scalar.
        return offset < 0x100000 ? static_cast<std::int32_t>(0x10000 + offset) : kUndefined;
    }
    // The subtraction is unsigned, so an index below kPrivateBase wraps to a huge value and fails
    // the range test on the next line.
    const std::uint32_t unit = linear - kPrivateBase;
    return unit < 0x10000 && HasPrivateCode(unit) ? static_cast<std::int32_t>(unit) : kUndefined;
}

// Gives GB 18030's own code, regardless of code page 936. Surrogates have to be kept out by the
// caller, as EncodeScalar does, because the last step assumes a BMP four-byte code exists.
std::size_t CodeOf(char32_t scalar, unsigned char* out) {
    if (scalar < 0x80) {
        out[0] = static_cast<unsigned char>(scalar);
        return 1;
    }
    if (scalar >= 0x10000) {
        FourBytes(kSupplementaryBase + (scalar - 0x10000), out);
        return 4;
    }
    const std::uint16_t two = Inverses().twoByte[scalar];
    if (two != 0) {
        out[0] = static_cast<unsigned char>(two >> 8);
        out[1] = static_cast<unsigned char>(two & 0xFF);
        return 2;
    }
    FourBytes(BmpLinear(static_cast<char16_t>(scalar)), out);
    return 4;
}

// This pointer and the two below lead into the shared tables: the caller does not own them, and
// they last until static objects are destroyed at exit.
const char16_t* BmpScalars() {
    return Inverses().bmp;
}

const std::uint8_t* PrivateCodeBits() {
    return Inverses().privateCode;
}

const std::uint16_t* TwoByteCodes() {
    return Inverses().twoByte;
}

// A result below 0x100 is a single byte; otherwise it is lead byte and trail byte, or kNotInCp936.
std::uint32_t Cp936Of(char16_t unit) {
    return Inverses().cp936[unit];
}

}  // namespace gb18030

bool IsFourByteCharacterAt(const unsigned char* bytes) {
    return gb18030::IsFourByteCharacter(bytes);
}

namespace zentab {

char32_t ScalarOf(const char* character, std::size_t size) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(character);
    if (size == 4) {
        const std::int32_t scalar = gb18030::ScalarOfFourBytes(b);
        return scalar == gb18030::kUndefined ? U'?' : static_cast<char32_t>(scalar);
    }
    if (!IsLeadByte(b[0])) {
        return SingleByteUnit(b[0]);
    }
    const codepage::ConversionTable& table = codepage::ConversionTable::Get();
    // Size 1 gets here only for a lead byte with nothing after it, which has a unit of its own in
    // the table.
    return size == 2 ? table.Pair(b[0], b[1]).unit : table.Lone(b[0]).unit;
}

// U+20AC leaves as the single byte 0x80. U+FE10 is not in code page 936 and has a two-byte GB
// 18030 code, so it becomes the private code with linear index 39420 + 65040 = 104460.
std::size_t EncodeScalar(char32_t scalar, char* out) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
    if (scalar < 0x80) {
        bytes[0] = static_cast<unsigned char>(scalar);
        return 1;
    }
    if (scalar < 0x10000 && !IsSurrogate(scalar)) {
        const std::uint32_t cp936 = gb18030::Cp936Of(static_cast<char16_t>(scalar));
        if (cp936 < 0x100) {
            bytes[0] = static_cast<unsigned char>(cp936);
            return 1;
        }
        if (cp936 != gb18030::kNotInCp936) {
            bytes[0] = static_cast<unsigned char>(cp936 >> 8);
            bytes[1] = static_cast<unsigned char>(cp936 & 0xFF);
            return 2;
        }
        // A two-byte result cannot be used, since ScalarOf reads two bytes as a code page 936
        // pair. CodeOf has then already written to the buffer, and the private code below
        // overwrites those bytes.
        if (gb18030::CodeOf(scalar, bytes) == 4) {
            return 4;
        }
    }
    if (scalar < 0x10000) {  // a surrogate, or a two-byte GB 18030 code
        gb18030::FourBytes(gb18030::kPrivateBase + scalar, bytes);
        return 4;
    }
    gb18030::FourBytes(gb18030::kSupplementaryBase + (scalar - 0x10000), bytes);
    return 4;
}

std::string Utf16ToText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    char bytes[kMaxCharacterSize];
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t scalar = text[i];
        if (scalar < 0x80) {
            out += static_cast<char>(scalar);
            continue;
        }
        // A surrogate without its partner, including a high one at the very end, stays as it is
        // and gets a private code from EncodeScalar.
        if (IsHighSurrogate(scalar) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            scalar = JoinSurrogates(scalar, text[i + 1]);
            ++i;
        }
        out.append(bytes, EncodeScalar(scalar, bytes));
    }
    return out;
}

std::u16string TextToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any text: one or two bytes give one unit, and four bytes give at most two.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = CharacterLength(text.data(), text.size(), i);
        const char32_t scalar = size == 1 && !IsLeadByte(static_cast<unsigned char>(text[i]))
                                    ? SingleByteUnit(static_cast<unsigned char>(text[i]))
                                    : ScalarOf(text.data() + i, size);
        char16_t units[2];
        out.append(units, ToUtf16Units(scalar, units));
        i += size;
    }
    return out;
}

std::size_t Utf16Length(const char* text, std::size_t size) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = CharacterLength(text, size, i);
        // Only a four-byte character can lie above U+FFFF, so shorter ones count as one unit
        // without being decoded.
        units += length == 4 && ScalarOf(text + i, 4) >= 0x10000 ? 2 : 1;
        i += length;
    }
    return units;
}

Outcome Utf8ToText(std::string_view utf8, std::string& out) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    const std::size_t before = out.size();
    char bytes[kMaxCharacterSize];
    for (std::size_t i = 0; i < size;) {
        const unsigned first = b[i];
        if (first < 0x80) {
            out += static_cast<char>(first);
            ++i;
            continue;
        }
        std::size_t length;
        char32_t scalar;
        char32_t least;
        // C0 and C1 could start only overlong forms, and a lead above F4 only values past
        // U+10FFFF, so they fall through to the fault along with stray continuation bytes.
        if (first >= 0xC2 && first <= 0xDF) {
            length = 2;
            scalar = first & 0x1F;
            least = 0x80;
        } else if (first >= 0xE0 && first <= 0xEF) {
            length = 3;
            scalar = first & 0x0F;
            least = 0x800;
        } else if (first >= 0xF0 && first <= 0xF4) {
            length = 4;
            scalar = first & 0x07;
            least = 0x10000;
        } else {
            return Stopped(Fault::InvalidUtf8, i);
        }
        // A sequence cut off by the end of the input is a fault too, reported at its first byte
        // like the others.
        if (i + length > size) {
            return Stopped(Fault::InvalidUtf8, i);
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) {
                return Stopped(Fault::InvalidUtf8, i);
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            scalar = scalar << 6 | (b[i + k] & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below its least value
        // 0x800, and F4 90 80 80 to 0x110000.
        if (scalar < least || scalar > 0x10FFFF || IsSurrogate(scalar)) {
            return Stopped(Fault::InvalidUtf8, i);
        }
        out.append(bytes, EncodeScalar(scalar, bytes));
        i += length;
    }
    return Done(out.size() - before);
}

void AppendUtf8(char32_t scalar, std::string& out) {
    if (scalar < 0x80) {
        out += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        out += static_cast<char>(0xC0 | scalar >> 6);
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        out += static_cast<char>(0xE0 | scalar >> 12);
        out += static_cast<char>(0x80 | (scalar >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | scalar >> 18);
        out += static_cast<char>(0x80 | (scalar >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (scalar >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    }
}

Outcome TextToUtf8(std::string_view text, std::string& out) {
    const std::size_t before = out.size();
    Outcome outcome{};
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char first = static_cast<unsigned char>(text[i]);
        if (first < 0x80) {
            out += static_cast<char>(first);
            ++i;
            continue;
        }
        const std::size_t size = CharacterLength(text.data(), text.size(), i);
        const char32_t scalar = ScalarOf(text.data() + i, size);
        // Testing the outcome keeps the first surrogate's offset, as a later one finds the fault
        // already set. The loop still goes on, so the whole text is converted.
        if (IsSurrogate(scalar) && outcome) {
            outcome = Stopped(Fault::LoneSurrogate, i);
        }
        AppendUtf8(scalar, out);
        i += size;
    }
    return outcome ? Done(out.size() - before) : outcome;
}

// Lets a reader take text in pieces: on 0 it keeps the bytes and asks again with more.
std::size_t CharacterAt(const char* text, std::size_t available, bool end) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    if (end || !IsLeadByte(b[0])) {
        return CharacterLength(text, available, 0);
    }
    if (available < 2) {
        return 0;
    }
    // Four bytes are ruled out as soon as the second or third does not fit: 81 30 has to wait,
    // while 81 30 41 is already known to start with a pair.
    if (!gb18030::IsDigitByte(b[1]) || (available >= 3 && !gb18030::IsLeadOrThird(b[2]))) {
        return 2;
    }
    // With all four bytes there, CharacterLength still decides, because a code of the right shape
    // may be undefined and then counts as a pair.
    return available < 4 ? 0 : CharacterLength(text, available, 0);
}

// Empty text fits, and so does a pair that code page 936 leaves undefined, since only the length
// is looked at.
bool FitsCodePage936(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = CharacterLength(text.data(), text.size(), i);
        if (size == 4) {
            return false;
        }
        i += size;
    }
    return true;
}

}  // namespace zentab
