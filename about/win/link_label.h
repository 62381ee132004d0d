#pragma once
// CLinkLabel: a static text control of a dialog made into a hyperlink. It
// colours itself through the colour query its parent reflects to it, shows
// its target as a tooltip and opens it when clicked.

#include <windows.h>

#include <string>

#include "win/controls.h"
#include "win/dpi.h"
#include "win/handles.h"
#include "win/wnd.h"

class CLinkLabel : public WithMessageMap<CLinkLabel, CStatic> {
public:
    // Any value other than these behaves as UnderlineNever.
    enum UnderlineMode { UnderlineOnHover = -1, UnderlineNever = 0, UnderlineAlways = 1 };

    CLinkLabel() = default;
    ~CLinkLabel() override;

    void SetLinkUrl(std::string url);
    void MarkVisited(BOOL visited);
    void SetUnderlineMode(int mode);
    // Resizes the window to its text, keeping the edge or centre its
    // alignment style names.
    void FitToText();
    void LoadLinkCursor();
    // Takes the fonts of the new DPI of its window, and fits itself to them.
    void OnDpiChanged();

    // Opens `url` (code page 936) through the shell, else through the command
    // registered for opening ".htm" files. Above 32 on success, else the
    // shell's or the command's error code.
    static int OpenLink(const std::string& url, int showCommand);
    // Reads the default value of `root\subKey` into `value` (code page 936).
    // 0 on success; a missing, unreadable or overlong value counts as failure.
    // `subKey` and `value` may be the same string.
    static LONG ReadRegistryDefault(HKEY root, const std::string& subKey, std::string& value);
    static void ShowOpenError(int error);

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* message) override;

    COLORREF m_linkColor = RGB(0, 0, 238);
    COLORREF m_visitedColor = RGB(85, 26, 139);
    COLORREF m_hoverColor = RGB(255, 0, 0);
    BOOL m_pointerInside = FALSE;
    BOOL m_linkVisited = FALSE;
    int m_underlineMode = UnderlineOnHover;
    BOOL m_fitToText = TRUE;
    std::string m_url;
    // Shared with every label of the same font at the same DPI.
    CFontRef m_fontUnderlined;
    CFontRef m_fontPlain;
    HFONT m_originalFont = nullptr;  // the control's, given back when the label goes first
    OwnedIcon m_linkCursor;          // a private copy, so it outlives the module it came from
    CToolTipCtrl m_tip;
    UINT m_hoverTimerId = 100;
    // The control's font when attached, and the DPI it was made for: the
    // fonts of every other DPI are scaled from it.
    LOGFONTW m_baseFont{};
    UINT m_baseDpi = 0;

    static MessageMap<CLinkLabel> Map();

protected:
    void PreSubclassWindow() override;

private:
    void MakeFonts(UINT dpi);
    void OnCtlColor();
    void OnSetCursor();
    void OnMouseMove();
    void OnTimer();
    void OnClicked();
    void OnEraseBkgnd();
};
