#pragma once
// The few controls, fonts and menus the dialogs use.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "win/handles.h"
#include "win/wnd.h"

class CEdit : public CWnd {
public:
    // Gives the box `text` as its whole text, as WM_SETTEXT does: caret at
    // the start, view at the top. Only the span that differs from the box's
    // text is replaced, because an edit box lays out again every line it is
    // handed, which takes seconds for a long word-wrapped text.
    void SetText(const std::wstring& text);
    void SetText(const std::string& text);
    // The most characters the box takes; 0 for as many as the system allows.
    void SetLimit(UINT characters) { SendMessage(EM_SETLIMITTEXT, characters); }
    // Selections in UTF-16 units; the caret is at `end`.
    void GetSel(DWORD& start, DWORD& end) const {
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    }
    void SetSel(size_t start, size_t end) {
        SendMessage(EM_SETSEL, start, static_cast<LPARAM>(end));
    }
    void ScrollCaret() { SendMessage(EM_SCROLLCARET); }
    // Tab stops of a multi-line box, in dialog units from its left edge.
    void SetTabStops(const std::vector<int>& stops) {
        SendMessage(EM_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
    }
    // Replaces the selection as typing would, undoably.
    void ReplaceSel(const std::wstring& text) {
        SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The length of the text in UTF-16 units.
    size_t GetTextLength() const { return static_cast<size_t>(SendMessage(WM_GETTEXTLENGTH)); }
    // The left margin in the low word, the right one in the high word.
    DWORD GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
    void SetMargins(DWORD margins) {
        SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, static_cast<LPARAM>(margins));
    }
};

class CListBox : public CWnd {
public:
    int AddString(const std::string& text);
    // Replaces every item, redrawing the list once at the end.
    void SetItems(const std::vector<std::string>& items);
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // The item's text, the program's text; empty for an index out of range.
    std::string GetText(int index) const;
};

class CToolTipCtrl : public CWnd {
public:
    // The tooltip goes with its owner's window, or with this object.
    bool Create(CWnd* parent, DWORD style = 0);
    bool AddTool(CWnd* window, const std::string& text, const RECT& rect, UINT id);
    void UpdateTipText(const std::string& text, CWnd* window, UINT id);
    // The tool's rectangle, in the client coordinates of `window`.
    void SetToolRect(CWnd* window, UINT id, const RECT& rect);
    std::string GetToolText(CWnd* window, UINT id) const;
    // Hands it a mouse message of a tool that it does not subclass.
    void RelayEvent(MSG* message) {
        SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message));
    }
};

class CFont {
public:
    HFONT get() const { return m_font.get(); }
    operator HFONT() const { return m_font.get(); }
    bool CreateFontIndirect(const LOGFONTW& font);
    void DeleteObject() { m_font.reset(); }

private:
    OwnedFont m_font;
};

// A menu that another owns, such as a window's system menu or a popup of a
// loaded menu. Items are named by their command ids.
class CMenuRef {
public:
    explicit CMenuRef(HMENU menu = nullptr) : m_menu(menu) {}
    HMENU get() const { return m_menu; }
    explicit operator bool() const { return m_menu != nullptr; }

    void DeleteItem(UINT id) { DeleteMenu(m_menu, id, MF_BYCOMMAND); }
    void AppendItem(UINT id, const std::string& text);
    void AppendSeparator() { AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr); }
    void CheckItem(UINT id, bool checked);
    // Shows the menu at `at` (screen coordinates). Modal: the chosen item
    // arrives as a command of `owner` before it returns.
    void TrackPopup(POINT at, const CWnd& owner) const;

private:
    HMENU m_menu;
};

class CMenu {
public:
    bool LoadMenu(UINT id);
    CMenuRef GetSubMenu(int position) const {
        return CMenuRef(::GetSubMenu(m_menu.get(), position));
    }
    HMENU get() const { return m_menu.get(); }

private:
    OwnedMenu m_menu;
};

// The window's system menu, which the window owns.
CMenuRef GetSystemMenu(const CWnd& window);
// Where the mouse pointer is, in screen coordinates.
POINT CursorPosition();
