/*
 * Reads texts from the module's string table as UTF-16; the narrow form and the filled-in form
 * both go through the one loader.
 */
#include "win/strings.h"

#include "win/app.h"
#include "win/text.h"

std::wstring LoadText(UINT id) {
    const wchar_t* text = nullptr;
    // With a zero length, LoadStringW hands back a pointer into the resource itself.
    HINSTANCE module = AfxGetApp() ? AfxGetApp()->m_hInstance : GetModuleHandleW(nullptr);
    int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::string LoadStringResource(UINT id) {
    return Narrow(LoadText(id));
}

std::wstring FormatText(UINT id, std::wstring_view insert) {
    std::wstring text = LoadText(id);
    for (size_t at = text.find(L"%1"); at != std::wstring::npos; at = text.find(L"%1", at)) {
        text.replace(at, 2, insert);
        // Goes on behind the inserted text, so a "%1" within `insert` stays as it is and cannot
        // make the loop endless.
        at += insert.size();
    }
    return text;
}
