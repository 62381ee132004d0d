#include "win/controls.h"

#include <algorithm>

#include "win/app.h"
#include "win/text.h"

int CListBox::AddString(const std::string& text) {
    return static_cast<int>(
        SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(text).c_str())));
}

std::string CListBox::GetText(int index) const {
    LRESULT length = SendMessage(LB_GETTEXTLEN, index);
    if (length == LB_ERR)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = SendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    if (length == LB_ERR)
        return {};
    text.resize(static_cast<size_t>(length));
    return Narrow(text);
}

CToolTipCtrl::~CToolTipCtrl() {
    // The tooltip may already have gone with its owner window.
    if (m_hWnd) {
        HWND window = m_hWnd;
        Detach();
        if (IsWindow(window))
            ::DestroyWindow(window);
    }
}

bool CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    HWND window = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent->m_hWnd,
                                  nullptr, AfxGetApp()->m_hInstance, nullptr);
    if (!window)
        return false;
    Attach(window);
    return true;
}

bool CToolTipCtrl::AddTool(CWnd* window, const std::string& text, const RECT& rect, UINT id) {
    std::wstring wide = Widen(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window->m_hWnd;
    tool.uId = id;
    tool.rect = rect;
    tool.lpszText = wide.data();
    return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

void CToolTipCtrl::UpdateTipText(const std::string& text, CWnd* window, UINT id) {
    std::wstring wide = Widen(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window->m_hWnd;
    tool.uId = id;
    tool.lpszText = wide.data();
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string CToolTipCtrl::GetToolText(CWnd* window, UINT id) const {
    wchar_t buffer[1024] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window->m_hWnd;
    tool.uId = id;
    tool.lpszText = buffer;
    SendMessage(TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return Narrow(buffer);
}

bool CFont::CreateFontIndirect(const LOGFONTW& font) {
    m_font.reset(::CreateFontIndirectW(&font));
    return static_cast<bool>(m_font);
}

bool CFont::CreatePointFont(int pointSize, const wchar_t* face) {
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    // Tenths of a point to logical units at the screen's resolution.
    ClientDC screen(nullptr);
    POINT size{0, MulDiv(pointSize, GetDeviceCaps(screen.get(), LOGPIXELSY), 720)};
    POINT origin{0, 0};
    DPtoLP(screen.get(), &size, 1);
    DPtoLP(screen.get(), &origin, 1);
    font.lfHeight = -abs(size.y - origin.y);
    return CreateFontIndirect(font);
}

bool CMenu::LoadMenu(UINT id) {
    m_menu.reset(::LoadMenuW(AfxGetApp()->m_hInstance, MAKEINTRESOURCEW(id)));
    return static_cast<bool>(m_menu);
}

std::string LoadStringResource(UINT id) {
    const wchar_t* text = nullptr;
    // With a zero length, LoadStringW hands back a pointer into the resource itself.
    int length = LoadStringW(AfxGetApp()->m_hInstance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? Narrow(std::wstring_view(text, static_cast<size_t>(length)))
                      : std::string();
}

void SetEditText(HWND edit, const std::string& text) {
    std::wstring wanted = Widen(text);
    std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    shown.resize(
        static_cast<size_t>(GetWindowTextW(edit, shown.data(), static_cast<int>(shown.size()))));

    size_t limit = std::min(shown.size(), wanted.size());
    size_t prefix = 0;
    while (prefix < limit && shown[prefix] == wanted[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < limit - prefix &&
           shown[shown.size() - 1 - suffix] == wanted[wanted.size() - 1 - suffix])
        ++suffix;
    // Never split a line break: the box keeps CR LF together as one line end.
    while (prefix > 0 && shown[prefix - 1] == L'\r') --prefix;
    while (suffix > 0 && shown[shown.size() - suffix] == L'\n') --suffix;

    if (prefix != shown.size() || prefix != wanted.size()) {
        std::wstring middle = wanted.substr(prefix, wanted.size() - prefix - suffix);
        SendMessageW(edit, EM_SETSEL, prefix, shown.size() - suffix);
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(middle.c_str()));
    }
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
}
