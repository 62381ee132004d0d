/*
 * Turns calls on edit boxes, list boxes, tooltips, fonts and menus into the matching window
 * messages and system calls. The controls hold the state, so a getter asks the window each time.
 * Byte strings are widened on the way in and narrowed on the way out. A tooltip's tool is known by
 * its window and id together, so later calls must give the pair that AddTool was given.
 */
#include "win/controls.h"

#include "textedit/edit_diff.h"
#include "win/app.h"
#include "win/text.h"

void CEdit::SetText(const std::wstring& text) {
    std::wstring shown = WindowText(m_hWnd);
    EditSpan span = DifferingSpan(shown, text);
    if (span.Changes()) {
        // EM_REPLACESEL reads up to a null character, so the replacement is copied into a string
        // that ends with one.
        std::wstring middle(span.replacement);
        SendMessage(EM_SETSEL, span.from, span.to);
        SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(middle.c_str()));
    }
    SendMessage(EM_SETSEL, 0, 0);
    SendMessage(EM_SCROLLCARET);
    // The replacement above marks the box as modified; clearing the mark leaves it for the user's
    // edits.
    SendMessage(EM_SETMODIFY, FALSE);
}

void CEdit::SetText(const std::string& text) {
    SetText(Widen(text));
}

int CListBox::AddString(const std::string& text) {
    return static_cast<int>(
        SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(text).c_str())));
}

void CListBox::SetItems(const std::vector<std::string>& items) {
    // Repainting the list after every item made a long list take seconds to appear.
    SendMessage(WM_SETREDRAW, FALSE);
    ResetContent();
    for (const std::string& item : items) {
        AddString(item);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    // Turning redraw on again does not paint what changed meanwhile, so the whole list is
    // invalidated, with its frame for the scroll bar.
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

std::string CListBox::GetText(int index) const {
    LRESULT length = SendMessage(LB_GETTEXTLEN, index);
    if (length == LB_ERR) {
        return {};
    }
    // LB_GETTEXT also writes a terminating null: "abc" reports 3, needs 4 and is cut back to 3.
    // The cut uses the second call's length, since LB_GETTEXTLEN may report more than the text
    // has.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = SendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    if (length == LB_ERR) {
        return {};
    }
    text.resize(static_cast<size_t>(length));
    return Narrow(text);
}

bool CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    return CreateOwnedWindow(TOOLTIPS_CLASSW, WS_POPUP | style, parent->m_hWnd);
}

namespace {

// The flags stay 0, so `id` is a plain number rather than a window handle, and the tooltip does
// not subclass the window; mouse messages reach it through RelayEvent. The structure only points
// to `text`, so the caller keeps that alive until its message has been sent.
TOOLINFOW ToolOf(CWnd* window, UINT id, wchar_t* text) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window->m_hWnd;
    tool.uId = id;
    tool.lpszText = text;
    return tool;
}

}  // namespace

bool CToolTipCtrl::AddTool(CWnd* window, const std::string& text, const RECT& rect, UINT id) {
    std::wstring wide = Widen(text);
    TOOLINFOW tool = ToolOf(window, id, wide.data());
    tool.rect = rect;
    return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

void CToolTipCtrl::UpdateTipText(const std::string& text, CWnd* window, UINT id) {
    std::wstring wide = Widen(text);
    TOOLINFOW tool = ToolOf(window, id, wide.data());
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CToolTipCtrl::SetToolRect(CWnd* window, UINT id, const RECT& rect) {
    TOOLINFOW tool = ToolOf(window, id, nullptr);
    tool.rect = rect;
    SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string CToolTipCtrl::GetToolText(CWnd* window, UINT id) const {
    wchar_t buffer[1024] = {};
    TOOLINFOW tool = ToolOf(window, id, buffer);
    // The count is in characters, with the terminating null. The buffer starts zeroed, so it reads
    // as empty if nothing is written.
    SendMessage(TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return Narrow(buffer);
}

bool CFont::CreateFontIndirect(const LOGFONTW& font) {
    m_font.reset(::CreateFontIndirectW(&font));
    return static_cast<bool>(m_font);
}

void CMenuRef::AppendItem(UINT id, const std::string& text) {
    AppendMenuW(m_menu, MF_STRING, id, Widen(text).c_str());
}

void CMenuRef::CheckItem(UINT id, bool checked) {
    CheckMenuItem(m_menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuRef::TrackPopup(POINT at, const CWnd& owner) const {
    TrackPopupMenu(m_menu, TPM_RIGHTBUTTON, at.x, at.y, 0, owner.m_hWnd, nullptr);
}

bool CMenu::LoadMenu(UINT id) {
    m_menu.reset(::LoadMenuW(AfxGetApp()->m_hInstance, MAKEINTRESOURCEW(id)));
    return static_cast<bool>(m_menu);
}

CMenuRef GetSystemMenu(const CWnd& window) {
    // FALSE gives the window's own copy of the menu, which can be changed; TRUE would discard that
    // copy and restore the default menu.
    return CMenuRef(::GetSystemMenu(window.m_hWnd, FALSE));
}

POINT CursorPosition() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return cursor;
}
