#pragma once
// The few controls, fonts and menus the dialogs use.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>

#include "win/handles.h"
#include "win/wnd.h"

class CListBox : public CWnd {
public:
    int AddString(const std::string& text);
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // The item's text in code page 936; empty for an index out of range.
    std::string GetText(int index) const;
};

class CToolTipCtrl : public CWnd {
public:
    ~CToolTipCtrl() override;
    bool Create(CWnd* parent, DWORD style = 0);
    bool AddTool(CWnd* window, const std::string& text, const RECT& rect, UINT id);
    void UpdateTipText(const std::string& text, CWnd* window, UINT id);
    std::string GetToolText(CWnd* window, UINT id) const;
};

class CFont {
public:
    HFONT get() const { return m_font.get(); }
    operator HFONT() const { return m_font.get(); }
    bool CreateFontIndirect(const LOGFONTW& font);
    // `pointSize` in tenths of a point, at the screen's resolution.
    bool CreatePointFont(int pointSize, const wchar_t* face);
    void Attach(HFONT font) { m_font.reset(font); }
    void DeleteObject() { m_font.reset(); }

private:
    FontHandle m_font;
};

class CMenu {
public:
    bool LoadMenu(UINT id);
    HMENU GetSubMenu(int position) const { return ::GetSubMenu(m_menu.get(), position); }
    HMENU get() const { return m_menu.get(); }
    void DestroyMenu() { m_menu.reset(); }

private:
    MenuHandle m_menu;
};

// A string resource in code page 936.
std::string LoadStringResource(UINT id);

// Gives an edit box `text` (code page 936) as its whole text, as WM_SETTEXT
// does: caret at the start, view at the top. Only the span that differs from
// the box's text is replaced, because an edit box lays out again every line
// it is handed, which takes seconds for a long word-wrapped text.
void SetEditText(HWND edit, const std::string& text);
