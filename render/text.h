#pragma once
// The character text: code page 936 extended by GB 18030's four-byte codes,
// so that it holds every Unicode scalar value (and a lone UTF-16 surrogate)
// without loss. The one place that converts it from and to UTF-16 and UTF-8.
//
// A character at a position of the text is
// - four bytes b0 b1 b2 b3 when b0 is 0x81..0xFE, b1 and b3 are 0x30..0x39,
//   b2 is 0x81..0xFE and the code is defined (below);
// - else two bytes when b0 is 0x81..0xFE and a byte follows, whatever it is
//   (code page 936's characters and its undefined pairs);
// - else one byte (a lead byte that ends the text included).
// A four-byte code is defined when it is one of GB 18030-2022's (the BMP's
// table, or the supplementary planes by the standard's formula), or one of
// the private codes of this program in GB 18030's unassigned space: linear
// index 39420 + u, for a lone surrogate u and for a BMP scalar u that code
// page 936 lacks and whose GB 18030 code has two bytes (such as U+FE10).
//
// Text from UTF-16 or UTF-8 holds each scalar as code page 936's bytes where
// code page 936 holds it exactly (no best fit: € is 0x80, U+F8F5 is 0xFF),
// else as its GB 18030-2022 four-byte code, else as its private code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/outcome.h"

namespace zentab {

// The most bytes of one character.
constexpr std::size_t kMaxCharacterSize = 4;

// The length of the character at `text` with `available` bytes there (at
// least one): 1, 2 or 4, as CharacterLength gives it when `end` says the text
// ends there; otherwise 0 where bytes that have not come yet decide it.
std::size_t CharacterAt(const char* text, std::size_t available, bool end);

// The scalar value of one whole character of `size` bytes (1, 2 or 4, as
// CharacterLength gives it; a lone lead byte at the end has size 1): code
// page 936's unit for one and two bytes (U+003F for a pair that it does not
// define, as the platform's conversion gives), the GB 18030 table or formula
// for four bytes; a lone surrogate is its unit.
char32_t ScalarOf(const char* character, std::size_t size);

// The text bytes of one scalar value (a lone surrogate too) into `out`, which
// has room for kMaxCharacterSize bytes; the count.
std::size_t EncodeScalar(char32_t scalar, char* out);

// UTF-16 to text; lossless: each scalar, and each lone surrogate, becomes one
// character. Never a "?" or a best-fit substitute.
std::string Utf16ToText(std::u16string_view text);

// Text to UTF-16, the inverse of Utf16ToText: one unit for a character of one
// or two bytes (the unit the engine renders; U+003F for an undefined pair, as
// code page 936's conversion gives), one or two for a four-byte character.
std::u16string TextToUtf16(std::string_view text);

// The UTF-16 units of the first `size` bytes of `text`, which end on a
// character's boundary: maps a text position to a UTF-16 position.
std::size_t Utf16Length(const char* text, std::size_t size);

// UTF-8 to text, appended to `out`. Strict UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF): on bytes that are not UTF-8, fault
// InvalidUtf8 with their offset in `utf8` as the count, and `out` holds the
// text before them. Done with the count of bytes appended otherwise.
Outcome Utf8ToText(std::string_view utf8, std::string& out);

// Text to UTF-8, appended to `out`, always whole. A lone surrogate has no
// UTF-8 form: it is written in the generalised three-byte form (ED A0 80 for
// U+D800) and the outcome is fault LoneSurrogate with the offset of the
// first one in `text`. Done with the count of bytes appended otherwise.
Outcome TextToUtf8(std::string_view text, std::string& out);

// Whether a code point is a UTF-16 surrogate, high or low.
constexpr bool IsSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

constexpr bool IsHighSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t code) {
    return code >= 0xDC00 && code <= 0xDFFF;
}
// The scalar value that a high and a low surrogate stand for together.
constexpr char32_t JoinSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The UTF-16 units of one scalar value (or a lone surrogate) into `units`:
// one, or a surrogate pair above U+FFFF. The count.
inline std::size_t ToUtf16Units(char32_t scalar, char16_t units[2]) {
    if (scalar < 0x10000) {
        units[0] = static_cast<char16_t>(scalar);
        return 1;
    }
    units[0] = static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF));
    return 2;
}

// The UTF-8 bytes of one scalar value, appended to `out`; a surrogate in the
// generalised three-byte form.
void AppendUtf8(char32_t scalar, std::string& out);

// Whether every character of the text is one of code page 936's bytes or
// pairs (no four-byte character), so the text is code page 936 text as it
// stands.
bool FitsCodePage936(std::string_view text);

}  // namespace zentab
