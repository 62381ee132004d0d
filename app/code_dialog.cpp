#include "app/code_dialog.h"

#include <optional>

#include "about/about_dialog.h"
#include "app/box_font.h"
#include "app/settings.h"
#include "palette/common_chars_dialog.h"
#include "res/resource.h"
#include "win/app.h"
#include "win/controls.h"
#include "win/handles.h"
#include "win/text.h"

const MessageMapEntry<CCodeDialog> CCodeDialog::kMessageMap[] = {
    {WM_SYSCOMMAND, 0, 0, &CCodeDialog::OnSysCommand},
    {WM_PAINT, 0, 0, &CCodeDialog::OnPaint},
    {WM_QUERYDRAGICON, 0, 0, &CCodeDialog::OnQueryDragIcon},
    {WM_CLOSE, 0, 0, &CCodeDialog::OnClose},
    {WM_COMMAND, IDC_CHARACTERS, EN_CHANGE, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_CHARACTERS, kSelectionChange, &CCodeDialog::OnCharactersSelection},
    {WM_NOTIFY, IDC_CODES, static_cast<UINT>(NM_DBLCLK), &CCodeDialog::OnCodesDoubleClick},
    {WM_COMMAND, IDC_TYPE_ASCII, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_TYPE_QUWEI, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_TYPE_GB2312, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_TYPE_BIG5, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_TYPE_GBK, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_TYPE_UNICODE, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_TYPE_UTF8, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_TYPE_UTF16, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_RADIX_BINARY, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_RADIX_OCTAL, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_RADIX_DECIMAL, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_RADIX_HEX, BN_CLICKED, &CCodeDialog::OnConvert},
    {WM_COMMAND, IDC_MENU_BUTTON, BN_CLICKED, &CCodeDialog::OnMenuButton},
    {WM_COMMAND, ID_COPY_CODES, 0, &CCodeDialog::OnCopyCodes},
    {WM_COMMAND, ID_PASTE_CHARACTERS, 0, &CCodeDialog::OnPasteCharacters},
    {WM_COMMAND, ID_CLEAR_CHARACTERS, 0, &CCodeDialog::OnClearCharacters},
    {WM_COMMAND, ID_IMPORT_TEXT, 0, &CCodeDialog::OnImportText},
    {WM_COMMAND, ID_EXPORT_CODES, 0, &CCodeDialog::OnExportCodes},
    {WM_COMMAND, ID_HELP_BOX, 0, &CCodeDialog::OnHelpBox},
    {WM_COMMAND, ID_COMMON_CHARACTERS, 0, &CCodeDialog::OnCommonCharacters},
    {WM_COMMAND, ID_APP_ABOUT_BOX, 0, &CCodeDialog::OnAboutBox},
};

bool CCodeDialog::OnMessage(Message& m) {
    return DispatchMessageMap(*this, kMessageMap, m) || CDialog::OnMessage(m);
}

CCodeDialog::CCodeDialog(CWnd* parent) : CDialog(IDD_MAIN, parent) {
    Settings settings{m_codeType, m_radix};
    LoadSettings(settings);
    m_codeType = settings.codeType;
    m_radix = settings.radix;
    m_icon = LoadIconW(AfxGetApp()->m_hInstance, MAKEINTRESOURCEW(IDI_APP));
}

CCodeDialog::~CCodeDialog() = default;

void CCodeDialog::RenderCodes(const CharacterText& input, CodeText& output, int codeType,
                              int radix) {
    ::RenderCodes(input, output, codeType, radix);
}

void CCodeDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_CHARACTERS, m_charactersBox);
    DDX_Radio(dx, IDC_TYPE_ASCII, m_codeType);
    DDX_Radio(dx, IDC_RADIX_BINARY, m_radix);
    DDX_Text(dx, IDC_CHARACTERS, m_characterText);
    DDX_Text(dx, IDC_CODES, m_codeText);
}

BOOL CCodeDialog::OnInitDialog() {
    CDialog::OnInitDialog();

    std::wstring alwaysOnTop = Widen(LoadStringResource(IDS_ALWAYS_ON_TOP_ITEM));
    std::wstring about = Widen(LoadStringResource(IDS_ABOUT_ITEM));
    std::wstring help = Widen(LoadStringResource(IDS_HELP_ITEM));
    if (HMENU menu = GetSystemMenu(m_hWnd, FALSE)) {
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_HELP_BOX, help.c_str());
        AppendMenuW(menu, MF_STRING, IDM_ABOUT_BOX, about.c_str());
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ALWAYS_ON_TOP, alwaysOnTop.c_str());
        CheckMenuItem(menu, IDM_ALWAYS_ON_TOP, MF_BYCOMMAND | MF_CHECKED);
    }

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));

    HFONT font = BoxFont();
    SendDlgItemMessageW(m_hWnd, IDC_CHARACTERS, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendDlgItemMessageW(m_hWnd, IDC_CODES, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The edit boxes' default limit would cut a typed or pasted text at 32K.
    SendDlgItemMessageW(m_hWnd, IDC_CHARACTERS, EM_SETLIMITTEXT, 0, 0);
    SendDlgItemMessageW(m_hWnd, IDC_CODES, EM_SETLIMITTEXT, 0, 0);
    // Both boxes' texts start at the same distance from their edges.
    SendDlgItemMessageW(m_hWnd, IDC_CODES, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                        SendDlgItemMessageW(m_hWnd, IDC_CHARACTERS, EM_GETMARGINS, 0, 0));

    if (CWnd* main = AfxGetMainWnd())
        ::SetWindowPos(main->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    return TRUE;
}

void CCodeDialog::OnSysCommand() {
    switch (CurrentMessage().wParam & 0xFFF0) {
        case IDM_ABOUT_BOX:
            OnAboutBox();
            break;
        case IDM_ALWAYS_ON_TOP: {
            HMENU menu = GetSystemMenu(m_hWnd, FALSE);
            CheckMenuItem(menu, IDM_ALWAYS_ON_TOP,
                          MF_BYCOMMAND | (m_alwaysOnTop ? MF_UNCHECKED : MF_CHECKED));
            HWND main = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : m_hWnd;
            ::SetWindowPos(main, m_alwaysOnTop ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE);
            m_alwaysOnTop = !m_alwaysOnTop;
            break;
        }
        case IDM_HELP_BOX:
            OnHelpBox();
            break;
        default:
            Default();
    }
}

void CCodeDialog::OnPaint() {
    if (!IsIconic(m_hWnd)) {
        Default();
        return;
    }
    CPaintDC dc(m_hWnd);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
    int iconWidth = GetSystemMetrics(SM_CXICON);
    int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(m_hWnd, &client);
    int x = (client.right - client.left - iconWidth + 1) / 2;
    int y = (client.bottom - client.top - iconHeight + 1) / 2;
    DrawIcon(dc.get(), x, y, m_icon);
}

void CCodeDialog::OnQueryDragIcon() {
    SetMessageResult(reinterpret_cast<LRESULT>(m_icon));
}

void CCodeDialog::OnClose() {
    UpdateData(true);
    ::SaveSettings(Settings{m_codeType, m_radix});
    DestroyWindow();
}

void CCodeDialog::OnConvert() {
    UpdateData(true);
    // Laying out a large code text takes the edit box a noticeable time.
    std::optional<WaitCursor> wait;
    if (m_characterText.size() > kLargeText)
        wait.emplace();
    ::RenderCodes(m_characterText, m_codeText, m_codeType, m_radix, &m_codeIndex);
    m_codeUnits = std::make_unique<CodeUnits>(m_codeText);
    m_indexedCodes = m_codeText.size();
    // A keystroke changes only a few codes; replacing just those keeps the
    // box from laying out the whole code text again.
    SetEditText(GetDlgItem(IDC_CODES), m_codeText);
    MirrorSelection(true);
}

void CCodeDialog::OnHelpBox() {
    MessageBox(LoadStringResource(IDS_HELP_TEXT), FromUtf8("帮助"), MB_OK | MB_ICONINFORMATION);
}

void CCodeDialog::OnCommonCharacters() {
    if (m_palette) {
        m_palette->SetActiveWindow();
        return;
    }
    m_palette = new CCommonCharsDialog(nullptr);
    if (!m_palette->Create(IDD_COMMON_CHARS, this)) {
        delete m_palette;
        m_palette = nullptr;
        return;
    }
    m_palette->ShowWindow(SW_SHOW);
}

void CCodeDialog::OnAboutBox() {
    CAboutDialog about;
    about.DoModal();
}
