#include "win/clipboard.h"

#include <cstring>
#include <cwchar>
#include <utility>

#include "render/text.h"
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
        static_assert(sizeof(wchar_t) == sizeof(char16_t));
        read = zentab::Utf16ToText(
            std::u16string_view(reinterpret_cast<const char16_t*>(units), length));
    } else {
        // 8-bit text that no program offered as Unicode is in the system's code page.
        const auto* bytes = static_cast<const char*>(lock.data());
        std::string_view ansi(bytes, strnlen(bytes, size));
        if (ansi.size() > maxBytes * 2)
            return ReadResult::TooLarge;
        std::wstring wide = ToWide(ansi, CP_ACP);
        read = zentab::Utf16ToText(
            std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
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

bool CClipboard::WriteText(std::string_view text) const {
    std::u16string units = zentab::TextToUtf16(text);
    return Write(std::wstring_view(reinterpret_cast<const wchar_t*>(units.data()), units.size()),
                 text, zentab::FitsCodePage936(text));
}

bool CClipboard::WriteUnicode(std::wstring_view text) const {
    std::string bytes = zentab::Utf16ToText(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
    return Write(text, bytes, zentab::FitsCodePage936(bytes));
}

bool CClipboard::Write(std::wstring_view unicode, std::string_view ansi, bool withAnsi) const {
    // Every block is made before the clipboard is emptied, so a failure
    // leaves the user's clipboard as it was.
    std::wstring units(unicode);
    std::string bytes(withAnsi ? ansi : std::string_view());
    LCID locale = kChineseLocale;
    OwnedGlobalMemory unicodeBlock = BlockOf(units.c_str(), (units.size() + 1) * sizeof(wchar_t));
    OwnedGlobalMemory ansiBlock;
    OwnedGlobalMemory language;
    if (withAnsi) {
        ansiBlock = BlockOf(bytes.c_str(), bytes.size() + 1);
        language = BlockOf(&locale, sizeof locale);
        if (!ansiBlock || !language) {
            return false;
        }
    }
    if (!unicodeBlock) {
        return false;
    }
    ClipboardSession clipboard(m_owner);
    if (!clipboard.IsOpen() || !EmptyClipboard()) {
        return false;
    }
    // From each call on, the clipboard owns the block. The locale tells a
    // reader of the 8-bit text that it is code page 936, whatever the input
    // language; without it Windows would make "?" of every Chinese character
    // for an 8-bit reader on another system. Without an 8-bit form Windows
    // makes one from the Unicode text only when a reader asks for it.
    bool written = true;
    for (auto [format, block] : {std::pair{CF_UNICODETEXT, &unicodeBlock},
                                 std::pair{CF_TEXT, &ansiBlock}, std::pair{CF_LOCALE, &language}}) {
        if (!*block) {
            continue;
        }
        if (SetClipboardData(format, block->get())) {
            block->release();
        } else {
            written = false;
        }
    }
    return written;
}
