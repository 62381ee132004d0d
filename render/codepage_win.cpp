// The Windows conversions, called exactly as the program has always used them.

#include <windows.h>

#include "render/codepage.h"

namespace codepage {

// Converts twice in a row: the bytes to UTF-16, then that UTF-16 text to code page 950. The unit
// and the two big5 bytes therefore describe the same character, and the second result depends on
// the first.
Conversion ConvertCharacter(const unsigned char* bytes, std::size_t count) {
    wchar_t wide[4] = {};
    int length = MultiByteToWideChar(936, 0, reinterpret_cast<const char*>(bytes),
                                     static_cast<int>(count), wide, 3);
    if (length < 0) {
        length = 0;
    }
    // The call above may write three units at most, so the length is 0 to 3 and the closing zero
    // still fits in the four-unit array. A failed call returns 0, which leaves an empty string and
    // a unit of 0.
    wide[length] = 0;

    // The whole zero-terminated result into a two-byte area: a two-byte first
    // character fills it although the call reports it too small, a one-byte
    // one leaves its byte and the next.
    char area[2] = {};
    WideCharToMultiByte(950, 0, wide, -1, area, 2, nullptr, nullptr);

    Conversion result{};
    result.unit = static_cast<std::uint16_t>(wide[0]);
    result.big5[0] = static_cast<std::uint8_t>(area[0]);
    result.big5[1] = static_cast<std::uint8_t>(area[1]);
    return result;
}

// Gives the same area as ConvertCharacter for a unit that is already known. The closing zero is
// converted too: U+0041 leaves 0x41 and 0x00, and unit 0 leaves two zero bytes.
void UnitToBig5(std::uint16_t unit, std::uint8_t big5[2]) {
    const wchar_t wide[2] = {static_cast<wchar_t>(unit), 0};
    char area[2] = {};
    WideCharToMultiByte(950, 0, wide, -1, area, 2, nullptr, nullptr);
    big5[0] = static_cast<std::uint8_t>(area[0]);
    big5[1] = static_cast<std::uint8_t>(area[1]);
}

// Tries the whole text in one call and walks it character by character only when that attempt does
// not succeed, because the call tells that a substitute was used but not where.
zentab::Outcome Utf16ToCp936(const std::u16string& text, std::string& out) {
    out.clear();
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(text.data());
    BOOL usedDefault = FALSE;
    // With no output area this call only measures, and it reports whether a character would need
    // the default one. Empty text skips it, since the call rejects a length of 0; it then passes
    // the loop untouched and ends as Done with 0 bytes.
    int length = text.empty() ? 0
                              : WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide,
                                                    static_cast<int>(text.size()), nullptr, 0,
                                                    nullptr, &usedDefault);
    if (length > 0 && !usedDefault) {
        out.resize(static_cast<std::size_t>(length));
        WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(text.size()), &out[0],
                            length, nullptr, nullptr);
        return zentab::Done(out.size());
    }
    // Character by character, so the first one without a code is found.
    for (std::size_t i = 0; i < text.size();) {
        // A high surrogate takes the next unit along, so a character above U+FFFF is tested as one
        // and a failure gives the index of its first unit.
        int units = IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() ? 2 : 1;
        BOOL usedDefault = FALSE;
        char bytes[8];
        int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide + i, units, bytes, sizeof bytes,
                                    nullptr, &usedDefault);
        if (n <= 0 || usedDefault) {
            return zentab::Stopped(zentab::Fault::NotInCodePage, i);
        }
        out.append(bytes, static_cast<std::size_t>(n));
        i += static_cast<std::size_t>(units);
    }
    return zentab::Done(out.size());
}

void Cp936ToUtf16(const std::string& text, std::u16string& out) {
    out.clear();
    if (text.empty()) {
        return;
    }
    // The first call counts the units and the second fills exactly that many. A count of 0 means
    // failure, and `out` then stays empty.
    int length =
        MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    out.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    if (length > 0) {
        MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()),
                            reinterpret_cast<wchar_t*>(&out[0]), length);
    }
}

std::uint16_t Big5ToUnit(unsigned char lead, unsigned char trail) {
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t wide[4] = {};
    int length = MultiByteToWideChar(950, 0, bytes, 2, wide, 3);
    return length > 0 ? static_cast<std::uint16_t>(wide[0]) : u'?';
}

}  // namespace codepage
