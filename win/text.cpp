/*
 * Converts between UTF-16 and 8-bit text by two routes: the system's converters for a given code
 * page, and zentab's own for the program's text. UTF-8 takes both, first to UTF-16 and then to the
 * program's text.
 */
#include "win/text.h"

#include "render/text.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "a window's text is UTF-16");

std::wstring ToWide(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) {
        return {};
    }
    int size = static_cast<int>(bytes.size());
    // The first call only measures and the second fills: three Chinese characters of three UTF-8
    // bytes each give size 9 and length 3.
    int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::string FromWide(std::wstring_view text, UINT codePage) {
    if (text.empty()) {
        return {};
    }
    int size = static_cast<int>(text.size());
    int length = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::wstring Widen(std::string_view text) {
    std::u16string units = zentab::TextToUtf16(text);
    return std::wstring(reinterpret_cast<const wchar_t*>(units.data()), units.size());
}

std::string Narrow(std::wstring_view text) {
    return zentab::Utf16ToText(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::string FromUtf8(std::string_view utf8) {
    return Narrow(ToWide(utf8, CP_UTF8));
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    // The length asked for beforehand may exceed the text and has one unit added for the
    // terminating null, so the count really copied decides.
    text.resize(static_cast<size_t>(length));
    return text;
}
