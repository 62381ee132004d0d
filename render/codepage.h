#pragma once
// The operating system's code-page conversions that the engine and the
// command-line renderer rely on. One implementation per platform: Win32 on
// Windows, ICU elsewhere, made to give the Windows results.

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/outcome.h"

namespace codepage {

// What one code page 936 character converts to.
struct Conversion {
    // First UTF-16 unit of the code page 936 conversion; 0 when it gives none.
    std::uint16_t unit;
    // The two bytes that the code page 950 conversion of that result leaves in
    // a two-byte output area.
    std::uint8_t big5[2];
};

// Converts the bytes of one character: a lead and a trail byte, or a lead
// byte alone at the end of a text (count 1).
Conversion ConvertCharacter(const unsigned char* bytes, std::size_t count);

// The two bytes that the code page 950 conversion of one BMP unit leaves in a
// two-byte output area, as for a character of code page 936 (Conversion::big5).
void UnitToBig5(std::uint16_t unit, std::uint8_t big5[2]);

// Converts UTF-16 text to code page 936 without best-fit substitutes: the
// count of bytes in `out`, or NotInCodePage with the index of the first unit
// that code page 936 cannot hold (`out` is then unspecified).
zentab::Outcome Utf16ToCp936(const std::u16string& text, std::string& out);

// Converts code page 936 text to UTF-16.
void Cp936ToUtf16(const std::string& text, std::u16string& out);

// The first UTF-16 unit of a code page 950 pair; U+003F when the code page
// does not define it.
std::uint16_t Big5ToUnit(unsigned char lead, unsigned char trail);

}  // namespace codepage
