#include "about/win/link_label.h"

#include "win/text.h"

namespace {

constexpr UINT kHoverPollMilliseconds = 100;
constexpr UINT kTipToolId = 1;
// The hand-shaped link cursor of the system's help viewer.
constexpr WORD kHelpViewerLinkCursor = 106;

}  // namespace

MessageMap<CLinkLabel> CLinkLabel::Map() {
    static const MessageMapEntry<CLinkLabel> rows[] = {
        {Reflected(WM_CTLCOLORSTATIC), 0, 0, &CLinkLabel::OnCtlColor},
        {WM_SETCURSOR, 0, 0, &CLinkLabel::OnSetCursor},
        {WM_MOUSEMOVE, 0, 0, &CLinkLabel::OnMouseMove},
        {WM_TIMER, 0, 0, &CLinkLabel::OnTimer},
        {Reflected(WM_COMMAND), kAnyId, STN_CLICKED, &CLinkLabel::OnClicked},
        {WM_ERASEBKGND, 0, 0, &CLinkLabel::OnEraseBkgnd},
    };
    return rows;
}

CLinkLabel::~CLinkLabel() {
    // A control that outlives the label gets its own font back, as the
    // label's fonts go with it.
    if (m_hWnd) {
        KillTimer(m_hoverTimerId);
        SetFont(m_originalFont);
    }
}

void CLinkLabel::PreSubclassWindow() {
    // Without SS_NOTIFY a static control reports no clicks to its parent.
    AddStyle(SS_NOTIFY);

    if (m_url.empty())
        m_url = GetWindowText();
    if (GetWindowText().empty())
        SetWindowText(m_url);

    m_originalFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ font = m_originalFont;
    if (!font)
        font = GetStockObject(DEFAULT_GUI_FONT);
    if (!font)
        font = GetStockObject(ANSI_VAR_FONT);
    // With no font at all both variants stay empty and the control keeps the
    // system font.
    if (font && GetObjectW(font, sizeof(m_baseFont), &m_baseFont) == sizeof(m_baseFont)) {
        m_baseDpi = WindowDpi(m_hWnd);
        MakeFonts(m_baseDpi);
    }

    FitToText();
    LoadLinkCursor();
    SetUnderlineMode(UnderlineOnHover);

    RECT client = GetClientRect();
    if (m_tip.Create(this, 0))
        m_tip.AddTool(this, m_url, client, kTipToolId);

    CStatic::PreSubclassWindow();
}

void CLinkLabel::MakeFonts(UINT dpi) {
    LOGFONTW font = m_baseFont;
    font.lfUnderline = FALSE;
    m_fontPlain = FontForDpi(font, dpi, m_baseDpi);
    font.lfUnderline = TRUE;
    m_fontUnderlined = FontForDpi(font, dpi, m_baseDpi);
}

void CLinkLabel::OnDpiChanged() {
    if (!m_hWnd || !m_baseDpi)
        return;
    MakeFonts(WindowDpi(m_hWnd));
    bool underlined = m_underlineMode == UnderlineAlways ||
                      (m_underlineMode == UnderlineOnHover && m_pointerInside);
    SetFont(underlined ? m_fontUnderlined : m_fontPlain);
    FitToText();
    if (m_tip.m_hWnd)
        m_tip.SetToolRect(this, kTipToolId, GetClientRect());
    Invalidate();
}

void CLinkLabel::SetLinkUrl(std::string url) {
    m_url = std::move(url);
    if (!m_hWnd)
        return;
    FitToText();
    if (m_tip.m_hWnd)
        m_tip.UpdateTipText(m_url, this, kTipToolId);
}

void CLinkLabel::MarkVisited(BOOL visited) {
    m_linkVisited = visited;
    if (m_hWnd)
        Invalidate();
}

void CLinkLabel::SetUnderlineMode(int mode) {
    if (mode == m_underlineMode)
        return;
    if (m_hWnd) {
        SetFont(mode == UnderlineAlways ? m_fontUnderlined : m_fontPlain);
        Invalidate();
    }
    m_underlineMode = mode;
}

void CLinkLabel::FitToText() {
    if (!m_hWnd || !m_fitToText)
        return;

    RECT window = GetWindowRectInParent();
    RECT client = GetClientRect();

    // Measured with the underlined font, so the text fits in both states.
    std::wstring text = Widen(GetWindowText());
    SIZE extent{};
    {
        ClientDC dc(*this);
        SelectedObject font(dc.get(), m_fontUnderlined.get());
        GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    }

    const LONG windowWidth = window.right - window.left;
    const LONG windowHeight = window.bottom - window.top;
    const LONG width = extent.cx + windowWidth - (client.right - client.left);
    const LONG height = extent.cy + windowHeight - (client.bottom - client.top);

    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        const LONG d = (windowHeight - height) / 2;
        window.top += d;
        window.bottom -= d;
    } else {
        window.bottom = window.top + height;
    }
    if (style & SS_CENTER) {
        const LONG d = (windowWidth - width) / 2;
        window.left += d;
        window.right -= d;
    } else if (style & SS_RIGHT) {
        window.left = window.right - width;
    } else {
        window.right = window.left + width;
    }
    MoveWindow(window);
}

void CLinkLabel::LoadLinkCursor() {
    if (m_linkCursor)
        return;
    wchar_t directory[MAX_PATH];
    UINT length = GetWindowsDirectoryW(directory, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        std::wstring path = std::wstring(directory, length) + L"\\winhlp32.exe";
        // Only its resources are wanted, so none of its code is mapped to run.
        OwnedModule viewer(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        if (viewer) {
            if (HCURSOR cursor = LoadCursorW(viewer.get(), MAKEINTRESOURCEW(kHelpViewerLinkCursor)))
                m_linkCursor.reset(CopyIcon(cursor));
        }
    }
    // Systems without the help viewer's cursor have the same hand built in.
    if (!m_linkCursor) {
        if (HCURSOR hand = LoadCursorW(nullptr, IDC_HAND))
            m_linkCursor.reset(CopyIcon(hand));
    }
}

BOOL CLinkLabel::DestroyWindow() {
    if (m_hWnd)
        KillTimer(m_hoverTimerId);
    return CStatic::DestroyWindow();
}

BOOL CLinkLabel::PreTranslateMessage(MSG* message) {
    // The tool is not subclassed by the tooltip, so it sees the mouse only
    // through this relay.
    if (m_tip.m_hWnd)
        m_tip.RelayEvent(message);
    return CStatic::PreTranslateMessage(message);
}

void CLinkLabel::OnCtlColor() {
    HDC dc = CurrentMessage().Dc();
    SetTextColor(dc, m_pointerInside ? m_hoverColor : m_linkVisited ? m_visitedColor : m_linkColor);
    SetBkMode(dc, TRANSPARENT);
    // The background is painted in WM_ERASEBKGND, so the text goes over it.
    SetMessageResult(reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
}

void CLinkLabel::OnSetCursor() {
    if (m_linkCursor) {
        SetCursor(m_linkCursor.get());
        SetMessageResult(TRUE);
    } else {
        SetMessageResult(FALSE);
    }
}

void CLinkLabel::OnMouseMove() {
    if (!m_pointerInside) {
        m_pointerInside = TRUE;
        if (m_underlineMode == UnderlineOnHover)
            SetFont(m_fontUnderlined);
        Invalidate();
        // The label never captures the mouse; this poll finds where hovering ends.
        SetTimer(m_hoverTimerId, kHoverPollMilliseconds);
    }
    Default();
}

void CLinkLabel::OnTimer() {
    // Whatever the timer's id: the label has only the one.
    POINT pointer = MessagePointInClient();
    RECT client = GetClientRect();
    if (!PtInRect(&client, pointer)) {
        m_pointerInside = FALSE;
        KillTimer(m_hoverTimerId);
        if (m_underlineMode != UnderlineAlways)
            SetFont(m_fontPlain);
        // With a margin below, so no trace of the underline stays.
        client.bottom += 10;
        Invalidate(&client);
    }
    Default();
}

void CLinkLabel::OnClicked() {
    // The poll keeps running, so leaving the label is still noticed.
    m_pointerInside = FALSE;
    int result = OpenLink(m_url, SW_SHOW);
    m_linkVisited = result > 32;
    if (result > 32) {
        MarkVisited(TRUE);
    } else {
        MessageBeep(MB_ICONEXCLAMATION);
        ShowOpenError(result);
    }
}

void CLinkLabel::OnEraseBkgnd() {
    HDC dc = CurrentMessage().Dc();
    RECT client = GetClientRect();
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SetMessageResult(TRUE);
}
