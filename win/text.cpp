#include "win/text.h"

#include <windows.h>

namespace {
constexpr UINT kCodePage = 936;
}

std::wstring Widen(std::string_view cp936) {
    if (cp936.empty())
        return {};
    int length =
        MultiByteToWideChar(kCodePage, 0, cp936.data(), static_cast<int>(cp936.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(kCodePage, 0, cp936.data(), static_cast<int>(cp936.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    int length = WideCharToMultiByte(kCodePage, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(kCodePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

std::string FromUtf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return Narrow(wide);
}
