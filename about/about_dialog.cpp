#include "about/about_dialog.h"

#include <algorithm>

#include "res/product.h"
#include "res/resource.h"
#include "win/text.h"

namespace {

constexpr COLORREF kTitleColor = RGB(255, 88, 0);

// The template places the box at its owner's corner, over the main window's
// controls; a modal box is expected over the middle of its owner, on screen.
void CenterOnOwner(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST),
                         &monitor))
        return;
    RECT around = monitor.rcWork;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &around);
    RECT box;
    GetWindowRect(dialog, &box);
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    LONG x = around.left + (around.right - around.left - width) / 2;
    LONG y = around.top + (around.bottom - around.top - height) / 2;
    x = std::max(monitor.rcWork.left, std::min(x, monitor.rcWork.right - width));
    y = std::max(monitor.rcWork.top, std::min(y, monitor.rcWork.bottom - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

const MessageMapEntry<CAboutDialog> CAboutDialog::kMessageMap[] = {
    {WM_CTLCOLORMSGBOX, 0, 0, &CAboutDialog::OnCtlColor},
    {WM_CTLCOLOREDIT, 0, 0, &CAboutDialog::OnCtlColor},
    {WM_CTLCOLORLISTBOX, 0, 0, &CAboutDialog::OnCtlColor},
    {WM_CTLCOLORBTN, 0, 0, &CAboutDialog::OnCtlColor},
    {WM_CTLCOLORDLG, 0, 0, &CAboutDialog::OnCtlColor},
    {WM_CTLCOLORSCROLLBAR, 0, 0, &CAboutDialog::OnCtlColor},
    {WM_CTLCOLORSTATIC, 0, 0, &CAboutDialog::OnCtlColor},
};

bool CAboutDialog::OnMessage(Message& m) {
    return DispatchMessageMap(*this, kMessageMap, m) || CDialog::OnMessage(m);
}

CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUTBOX) {}

void CAboutDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_CONTACT_LINK, m_contactLink);
}

BOOL CAboutDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_titleFont.CreatePointFont(160, L"隶书");
    // Static controls of some systems select their own font after the colour
    // query, which would undo the choice made there; so the title line gets
    // the font as its own as well.
    if (m_titleFont.get())
        SendDlgItemMessageW(m_hWnd, IDC_ABOUT_TITLE, WM_SETFONT,
                            reinterpret_cast<WPARAM>(m_titleFont.get()), TRUE);
    m_contactLink.SetLinkUrl(FromUtf8("mailto:" MAKER_CONTACT_ADDRESS));
    CenterOnOwner(m_hWnd);
    return TRUE;
}

void CAboutDialog::OnCtlColor() {
    // The base handling first: the link label colours itself there.
    HBRUSH brush = CDialog::OnCtlColor();
    const Message& m = CurrentMessage();
    HWND control = reinterpret_cast<HWND>(m.lParam);
    if (m.message == WM_CTLCOLORSTATIC && ::GetDlgCtrlID(control) == IDC_ABOUT_TITLE) {
        HDC dc = reinterpret_cast<HDC>(m.wParam);
        if (m_titleFont.get())
            SelectObject(dc, m_titleFont.get());
        SetTextColor(dc, kTitleColor);
    }
    SetMessageResult(reinterpret_cast<LRESULT>(brush));
}
