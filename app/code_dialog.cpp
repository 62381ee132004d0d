#include "app/code_dialog.h"

#include <new>
#include <optional>
#include <stdexcept>

#include "about/about_dialog.h"
#include "app/box_font.h"
#include "app/settings.h"
#include "palette/common_chars_dialog.h"
#include "res/resource.h"
#include "win/app.h"
#include "win/handles.h"
#include "win/strings.h"
#include "win/text.h"

MessageMap<CCodeDialog> CCodeDialog::Map() {
    static const MessageMapEntry<CCodeDialog> rows[] = {
        {WM_SYSCOMMAND, 0, 0, &CCodeDialog::OnSysCommand},
        {WM_PAINT, 0, 0, &CCodeDialog::OnPaint},
        {WM_QUERYDRAGICON, 0, 0, &CCodeDialog::OnQueryDragIcon},
        {WM_CLOSE, 0, 0, &CCodeDialog::OnClose},
        {WM_DROPFILES, 0, 0, &CCodeDialog::OnDropFiles},
        {WM_COMMAND, IDC_CHARACTERS, EN_CHANGE, &CCodeDialog::OnConvert},
        {WM_COMMAND, IDC_CHARACTERS, kSelectionChange, &CCodeDialog::OnCharactersSelection},
        {WM_NOTIFY, IDC_CODES, static_cast<UINT>(NM_DBLCLK), &CCodeDialog::OnCodesDoubleClick},
        {WM_COMMAND, {IDC_TYPE_ASCII, IDC_RADIX_HEX}, BN_CLICKED, &CCodeDialog::OnConvert},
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
    return rows;
}

CCodeDialog::CCodeDialog(CWnd* parent) : WithMessageMap(IDD_MAIN, parent) {
    Settings settings{m_codeType, m_radix};
    LoadSettings(settings);
    m_codeType = settings.codeType;
    m_radix = settings.radix;
    m_icon = AfxGetApp()->LoadIcon(IDI_APP);
}

CCodeDialog::~CCodeDialog() = default;

void CCodeDialog::RenderCodes(const CharacterText& input, CodeText& output, int codeType, int radix,
                              CodeIndex* index) {
    if (std::optional<zentab::Form> form = zentab::MakeForm(codeType, radix)) {
        ::RenderCodes(input, output, *form, index);
        return;
    }
    output.clear();
    if (index)
        index->clear();
}

void CCodeDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_CHARACTERS, m_characters);
    DDX_Control(dx, IDC_CODES, m_codes);
    DDX_Radio(dx, IDC_TYPE_ASCII, m_codeType);
    DDX_Radio(dx, IDC_RADIX_BINARY, m_radix);
    DDX_Text(dx, IDC_CHARACTERS, m_characterText);
    DDX_Text(dx, IDC_CODES, m_codeText);
}

BOOL CCodeDialog::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenuHandle menu = GetSystemMenu(*this)) {
        menu.DeleteItem(SC_MAXIMIZE);
        menu.DeleteItem(SC_SIZE);
        menu.AppendSeparator();
        menu.AppendItem(IDM_HELP_BOX, LoadStringResource(IDS_HELP_ITEM));
        menu.AppendItem(IDM_ABOUT_BOX, LoadStringResource(IDS_ABOUT_ITEM));
        menu.AppendSeparator();
        menu.AppendItem(IDM_ALWAYS_ON_TOP, LoadStringResource(IDS_ALWAYS_ON_TOP_ITEM));
        menu.CheckItem(IDM_ALWAYS_ON_TOP, true);
    }
    SetIcon(m_icon);

    for (CEdit* box : {static_cast<CEdit*>(&m_characters), &m_codes}) {
        box->SetFont(BoxFont());
        // The default limit would cut a typed or pasted text at 32K.
        box->SetLimit(0);
    }
    // Both boxes' texts start at the same distance from their edges.
    m_codes.SetMargins(m_characters.GetMargins());
    if (CWnd* main = AfxGetMainWnd())
        main->SetAlwaysOnTop(true);
    AcceptFiles();
    return TRUE;
}

BOOL CCodeDialog::PreTranslateMessage(MSG* message) {
    // A multi-line box would pass Escape on as a close request.
    if (IsKeyDown(*message, VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(message);
}

void CCodeDialog::OnSysCommand() {
    switch (CurrentMessage().SysCommand()) {
        case IDM_ABOUT_BOX:
            OnAboutBox();
            break;
        case IDM_ALWAYS_ON_TOP: {
            m_alwaysOnTop = !m_alwaysOnTop;
            GetSystemMenu(*this).CheckItem(IDM_ALWAYS_ON_TOP, m_alwaysOnTop);
            CWnd* main = AfxGetMainWnd() ? AfxGetMainWnd() : this;
            main->SetAlwaysOnTop(m_alwaysOnTop);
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
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(*this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
    int iconWidth = GetSystemMetrics(SM_CXICON);
    int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client = GetClientRect();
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
    RenderCodes(m_characterText, m_codeText, m_codeType, m_radix, &m_codeIndex);
    IndexMatchesCodes();
    // A keystroke changes only a few codes; replacing just those keeps the
    // box from laying out the whole code text again.
    m_codes.SetText(m_codeText);
    MirrorSelection(true);
}

void CCodeDialog::ReportTooLarge() {
    AfxMessageBox(LoadText(IDS_TEXT_TOO_LARGE), MB_OK | MB_ICONSTOP);
}

void CCodeDialog::OnHelpBox() {
    MessageBox(LoadStringResource(IDS_HELP_TEXT), LoadStringResource(IDS_HELP_CAPTION),
               MB_OK | MB_ICONINFORMATION);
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
