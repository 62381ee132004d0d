#include "about/win/about_dialog.h"

#include "res/product.h"
#include "res/resource.h"
#include "win/app.h"
#include "win/text.h"

namespace {
constexpr COLORREF kTitleColor = RGB(255, 88, 0);
}  // namespace

MessageMap<CAboutDialog> CAboutDialog::Map() {
    static const MessageMapEntry<CAboutDialog> rows[] = {
        {WM_CTLCOLORMSGBOX, 0, 0, &CAboutDialog::OnCtlColor},
        {WM_CTLCOLOREDIT, 0, 0, &CAboutDialog::OnCtlColor},
        {WM_CTLCOLORLISTBOX, 0, 0, &CAboutDialog::OnCtlColor},
        {WM_CTLCOLORBTN, 0, 0, &CAboutDialog::OnCtlColor},
        {WM_CTLCOLORDLG, 0, 0, &CAboutDialog::OnCtlColor},
        {WM_CTLCOLORSCROLLBAR, 0, 0, &CAboutDialog::OnCtlColor},
        {WM_CTLCOLORSTATIC, 0, 0, &CAboutDialog::OnCtlColor},
    };
    return rows;
}

CAboutDialog::CAboutDialog() : WithMessageMap(IDD_ABOUTBOX) {}

void CAboutDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_CONTACT_LINK, m_contactLink);
    DDX_Control(dx, IDC_ABOUT_TITLE, m_title);
    DDX_Control(dx, IDC_ABOUT_ICON, m_icon);
}

BOOL CAboutDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyDpi();
    m_contactLink.SetLinkUrl(FromUtf8("mailto:" MAKER_CONTACT_ADDRESS));
    // The template places the box at its owner's corner, over the main
    // window's controls; a modal box is expected over the middle of its owner.
    CenterOnOwner();
    return TRUE;
}

void CAboutDialog::OnDpiChanged() {
    ApplyDpi();
    m_contactLink.OnDpiChanged();
}

void CAboutDialog::ApplyDpi() {
    m_titleFont = PointFontForDpi(160, L"隶书", Dpi());
    // Static controls of some systems select their own font after the colour
    // query, which would undo the choice made there; so the title line gets
    // the font as its own as well.
    if (m_titleFont.get())
        m_title.SetFont(m_titleFont);
    // The template's icon is the system's size at 100 %.
    m_icon.SetIcon(IconForDpi(AfxGetApp()->m_hInstance, IDI_APP, IconSize::Large, Dpi()));
}

void CAboutDialog::OnCtlColor() {
    // The link label has coloured itself before this, through reflection.
    HBRUSH brush = SystemCtlColor();
    const Message& m = CurrentMessage();
    if (m.message == WM_CTLCOLORSTATIC && m.CommandId() == IDC_ABOUT_TITLE) {
        if (m_titleFont.get())
            SelectObject(m.Dc(), m_titleFont.get());
        SetTextColor(m.Dc(), kTitleColor);
    }
    SetMessageResult(reinterpret_cast<LRESULT>(brush));
}
