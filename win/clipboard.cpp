#include "win/clipboard.h"

#include <cstring>
#include <cwchar>

#include "win/handles.h"
#include "win/text.h"

namespace {

using ReadResult = CClipboard::ReadResult;

// The text of one clipboard format, read only within its memory block.
ReadResult ReadFormat(UINT format, std::string& text, size_t maxBytes) {
    HANDLE data = GetClipboardData(format);
    if (!data)
        return ReadResult::NoText;
    GlobalLockGuard lock(data);
    if (!lock.data())
        return ReadResult::NoText;
    size_t size = lock.size();
    std::string read;
    if (format == CF_UNICODETEXT) {
        const auto* units = static_cast<const wchar_t*>(lock.data());
        size_t length = wcsnlen(units, size / sizeof(wchar_t));
        // Every unit gives at least one byte.
        if (length > maxBytes)
            return ReadResult::TooLarge;
        read = Narrow(std::wstring_view(units, length));
    } else {
        // 8-bit text that no program offered as Unicode is in the system's code page.
        const auto* bytes = static_cast<const char*>(lock.data());
        std::string_view ansi(bytes, strnlen(bytes, size));
        if (ansi.size() > maxBytes * 2)
            return ReadResult::TooLarge;
        read = Narrow(ToWide(ansi, CP_ACP));
    }
    if (read.size() > maxBytes)
        return ReadResult::TooLarge;
    text = std::move(read);
    return ReadResult::Read;
}

}  // namespace

CClipboard::ReadResult CClipboard::ReadText(std::string& text, size_t maxBytes) const {
    ClipboardSession clipboard(m_owner);
    if (!clipboard.IsOpen())
        return ReadResult::NoText;
    ReadResult result = ReadFormat(CF_UNICODETEXT, text, maxBytes);
    if (result == ReadResult::NoText)
        result = ReadFormat(CF_TEXT, text, maxBytes);
    return result;
}

bool CClipboard::WriteText(std::string_view cp936) const {
    std::wstring text = Widen(cp936);
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!block)
        return false;
    {
        GlobalLockGuard lock(block.get());
        if (!lock.data())
            return false;
        std::memcpy(lock.data(), text.c_str(), bytes);
    }
    ClipboardSession clipboard(m_owner);
    if (!clipboard.IsOpen() || !EmptyClipboard())
        return false;
    // From here the clipboard owns the block.
    if (!SetClipboardData(CF_UNICODETEXT, block.get()))
        return false;
    block.release();
    return true;
}
