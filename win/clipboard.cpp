#include "win/clipboard.h"

#include <cstring>
#include <cwchar>
#include <utility>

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

namespace {

// A movable block holding `size` bytes from `data`; null when it cannot be had.
OwnedGlobalMemory BlockOf(const void* data, size_t size) {
    OwnedGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block)
        return block;
    GlobalLockGuard lock(block.get());
    if (!lock.data())
        return OwnedGlobalMemory();
    std::memcpy(lock.data(), data, size);
    return block;
}

// Chinese (PRC), whose code page is 936.
constexpr LCID kChineseLocale = 0x0804;

}  // namespace

bool CClipboard::WriteText(std::string_view cp936) const {
    // Every block is made before the clipboard is emptied, so a failure
    // leaves the user's clipboard as it was.
    std::wstring text = Widen(cp936);
    std::string bytes(cp936);
    LCID locale = kChineseLocale;
    OwnedGlobalMemory unicode = BlockOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    OwnedGlobalMemory ansi = BlockOf(bytes.c_str(), bytes.size() + 1);
    OwnedGlobalMemory language = BlockOf(&locale, sizeof locale);
    if (!unicode || !ansi || !language)
        return false;
    ClipboardSession clipboard(m_owner);
    if (!clipboard.IsOpen() || !EmptyClipboard())
        return false;
    // From each call on, the clipboard owns the block. The locale tells a
    // reader of the 8-bit text that it is code page 936, whatever the input
    // language; without it Windows would make "?" of every Chinese character
    // for an 8-bit reader on another system.
    bool written = true;
    for (auto [format, block] : {std::pair{CF_UNICODETEXT, &unicode}, std::pair{CF_TEXT, &ansi},
                                 std::pair{CF_LOCALE, &language}}) {
        if (SetClipboardData(format, block->get()))
            block->release();
        else
            written = false;
    }
    return written;
}
