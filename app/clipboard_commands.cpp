// Copy the codes to the clipboard and paste characters from it.
#include <cstring>
#include <cwchar>

#include "app/code_dialog.h"
#include "res/resource.h"
#include "win/handles.h"
#include "win/text.h"

namespace {

// The text of one clipboard format, read only within its memory block.
bool ReadClipboardText(UINT format, std::string& text) {
    HANDLE data = GetClipboardData(format);
    if (!data)
        return false;
    GlobalLockGuard lock(data);
    if (!lock.data())
        return false;
    size_t size = lock.size();
    if (format == CF_UNICODETEXT) {
        const auto* units = static_cast<const wchar_t*>(lock.data());
        text = Narrow(std::wstring_view(units, wcsnlen(units, size / sizeof(wchar_t))));
        return true;
    }
    // 8-bit text that no program offered as Unicode is in the system's code page.
    const auto* bytes = static_cast<const char*>(lock.data());
    std::string_view ansi(bytes, strnlen(bytes, size));
    if (ansi.empty()) {
        text.clear();
        return true;
    }
    int length =
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
    text = Narrow(wide);
    return true;
}

}  // namespace

void CCodeDialog::OnCopyCodes() {
    UpdateData(true);
    if (m_codeText.empty())
        return;
    ClipboardSession clipboard(m_hWnd);
    if (!clipboard.IsOpen())
        return;
    EmptyClipboard();

    // As Unicode text: Windows offers the 8-bit form to older readers itself,
    // in their own code page.
    std::wstring text = Widen(m_codeText);
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
    if (!block)
        return;
    {
        GlobalLockGuard lock(block.get());
        if (!lock.data())
            return;
        std::memcpy(lock.data(), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    // From here the clipboard owns the block.
    if (SetClipboardData(CF_UNICODETEXT, block.get()))
        block.release();
}

void CCodeDialog::OnPasteCharacters() {
    std::string text;
    {
        ClipboardSession clipboard(m_hWnd);
        if (!clipboard.IsOpen())
            return;
        if (!ReadClipboardText(CF_UNICODETEXT, text) && !ReadClipboardText(CF_TEXT, text))
            return;
    }
    WaitCursor wait;
    // Replaces the whole text; setting it raises no change notification.
    SetDlgItemText(IDC_CHARACTERS, text);
    OnConvert();
}
