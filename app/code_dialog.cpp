#include "app/code_dialog.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "about/about_dialog.h"
#include "app/box_font.h"
#include "app/details_link.h"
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
        {WM_NOTIFY, IDC_CHARACTERS, EN_SELCHANGE, &CCodeDialog::OnCharactersSelection},
        {WM_NOTIFY, IDC_CODES, static_cast<UINT>(NM_DBLCLK), &CCodeDialog::OnCodesDoubleClick},
        {WM_COMMAND, {IDC_TYPE_ASCII, IDC_RADIX_HEX}, BN_CLICKED, &CCodeDialog::OnFormButton},
        {WM_COMMAND, IDC_MENU_BUTTON, BN_CLICKED, &CCodeDialog::OnMenuButton},
        {WM_COMMAND, ID_COPY_CODES, 0, &CCodeDialog::OnCopyCodes},
        {WM_COMMAND, ID_PASTE_CHARACTERS, 0, &CCodeDialog::OnPasteCharacters},
        {WM_COMMAND, ID_CLEAR_CHARACTERS, 0, &CCodeDialog::OnClearCharacters},
        {WM_COMMAND, ID_IMPORT_TEXT, 0, &CCodeDialog::OnImportText},
        {WM_COMMAND, ID_EXPORT_CODES, 0, &CCodeDialog::OnExportCodes},
        {WM_COMMAND, ID_HELP_BOX, 0, &CCodeDialog::OnHelpBox},
        {WM_COMMAND, ID_COMMON_CHARACTERS, 0, &CCodeDialog::OnCommonCharacters},
        {WM_COMMAND, ID_CHARACTER_DETAILS, 0, &CCodeDialog::OnCharacterDetails},
        {WM_COMMAND, ID_APP_ABOUT_BOX, 0, &CCodeDialog::OnAboutBox},
    };
    return rows;
}

CCodeDialog::CCodeDialog(CWnd* parent)
    : WithMessageMap(IDD_MAIN, parent),
      m_details(std::make_unique<CDetailsLink>(*this)),
      m_document(ButtonForm()) {
    Settings settings{m_codeType, m_radix};
    LoadSettings(settings);
    m_codeType = settings.codeType;
    m_radix = settings.radix;
    m_document = CCodeDocument(ButtonForm());
    m_icon = AfxGetApp()->LoadIcon(IDI_APP);
}

CCodeDialog::~CCodeDialog() = default;

// The texts are the owner's: the characters box is read only after an edit,
// and the codes box is written, never read back.
void CCodeDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_CHARACTERS, m_characters);
    DDX_Control(dx, IDC_CODES, m_codes);
    DDX_Radio(dx, IDC_TYPE_ASCII, m_codeType);
    DDX_Radio(dx, IDC_RADIX_BINARY, m_radix);
}

BOOL CCodeDialog::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenuRef menu = GetSystemMenu(*this)) {
        menu.DeleteItem(SC_MAXIMIZE);
        menu.DeleteItem(SC_SIZE);
        menu.AppendSeparator();
        menu.AppendItem(IDM_HELP_BOX, LoadStringResource(IDS_HELP_ITEM));
        menu.AppendItem(IDM_ABOUT_BOX, LoadStringResource(IDS_ABOUT_ITEM));
        menu.AppendSeparator();
        menu.AppendItem(IDM_ALWAYS_ON_TOP, LoadStringResource(IDS_ALWAYS_ON_TOP_ITEM));
        menu.CheckItem(IDM_ALWAYS_ON_TOP, true);
    }
    SetWindowIcon(IDI_APP);

    m_characters.Prepare(BoxFont(Dpi()));
    m_codes.SetFont(BoxFont(Dpi()));
    // The default limit would cut a typed or pasted text at 32K.
    m_codes.SetLimit(0);
    // Both boxes' texts start at the same distance from their edges.
    m_codes.SetMargins(m_characters.GetMargins());
    m_codes.Attach(m_document.CodeSource());
    SetAlwaysOnTop(true);
    AcceptFiles();
    return TRUE;
}

void CCodeDialog::OnDpiChanged() {
    for (CEdit* box : {static_cast<CEdit*>(&m_characters), static_cast<CEdit*>(&m_codes)})
        box->SetFont(BoxFont(Dpi()));
    m_codes.SetMargins(m_characters.GetMargins());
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
            SetAlwaysOnTop(m_alwaysOnTop);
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
    if (m_changingCharacters)
        return;
    UpdateData(true);
    // Laying out a large code text takes the codes box a noticeable time.
    std::optional<WaitCursor> wait;
    if (Characters().size() > kLargeText)
        wait.emplace();
    std::optional<CCodeDocument::Edit> edit;
    try {
        // Buttons checked without a click (only a program does that) take
        // effect with the edit, on the whole text.
        if (FormChanged())
            edit = m_document.Rendered(m_characters.GetWindowText(), ButtonForm(), m_maxCodes);
        else if (!FollowHint(edit))
            edit.emplace(m_document.Updated(m_characters.GetWindowText()));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    FollowEdit(std::move(edit));
}

void CCodeDialog::FollowEdit(std::optional<CCodeDocument::Edit> edit) {
    // A paste into the box is held to the limits of the paste command; an
    // edit that cannot be followed is taken back.
    if (!edit || !Fits(*edit)) {
        RestoreForm();
        RevertCharacters();
        ReportTooLarge();
        return;
    }
    if (!ShowCodes(m_document.Apply(std::move(*edit)))) {
        Resynchronize();
        ReportTooLarge();
    }
    MirrorSelection(true);
}

void CCodeDialog::OnFormButton() {
    UpdateData(true);
    if (FormChanged()) {
        SwitchForm();
        return;
    }
    // The button already checked: the codes box shows the codes whole again.
    if (!ShowWholeCodes(Codes()))
        ReportTooLarge();
    MirrorSelection(true);
}

bool CCodeDialog::FollowHint(std::optional<CCodeDocument::Edit>& edit) {
    // The box knows what a key or a paste replaced; only then are neither
    // its text nor the codes read or compared whole.
    std::optional<CCharactersBox::EditHint> hint = m_characters.LastEditHint();
    const size_t count = m_document.CharacterCount();
    if (!hint || hint->begin > hint->end || hint->end > count ||
        m_characters.GetTextLength() != count - (hint->end - hint->begin) + hint->insertedUnits)
        return false;
    edit.emplace(m_document.Replaced(hint->begin, hint->end, hint->inserted));
    return true;
}

bool CCodeDialog::Fits(const CCodeDocument::Edit& edit) const {
    return edit.TextSize() <= m_maxText && edit.CodeSize() <= m_maxCodes;
}

std::optional<zentab::Form> CCodeDialog::ButtonForm() const {
    return zentab::MakeForm(m_codeType, m_radix);
}

bool CCodeDialog::FormChanged() const {
    return ButtonForm() != m_document.CodeForm();
}

void CCodeDialog::RestoreForm() {
    if (FormChanged()) {
        std::optional<zentab::Form> form = m_document.CodeForm();
        m_codeType = form ? static_cast<int>(form->type) : -1;
        m_radix = form ? static_cast<int>(form->radix) : -1;
        UpdateData(false);
    }
}

void CCodeDialog::SwitchForm() {
    std::optional<WaitCursor> wait;
    if (Characters().size() > kLargeText)
        wait.emplace();
    std::optional<CCodeDocument::Edit> edit;
    try {
        edit = m_document.Reformed(ButtonForm(), m_maxCodes);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Refused, the codes box keeps its codes whole, and the buttons say what
    // they are in while the message shows.
    if (!edit) {
        RestoreForm();
        ReportTooLarge();
        return;
    }
    if (!ShowCodes(m_document.Apply(std::move(*edit)))) {
        Resynchronize();
        ReportTooLarge();
    }
    MirrorSelection(true);
}

void CCodeDialog::AppendCharacter(const CharacterText& character) {
    UpdateData(true);
    std::optional<CCodeDocument::Edit> edit;
    try {
        // The codes take the form that the buttons show at this moment.
        if (FormChanged())
            edit = m_document.Rendered(Characters() + character, ButtonForm(), m_maxCodes);
        else
            edit.emplace(m_document.Replaced(m_document.CharacterCount(),
                                             m_document.CharacterCount(), character));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (!edit || !Fits(*edit)) {
        RestoreForm();
        ReportTooLarge();
        return;
    }
    if (!ShowCodes(m_document.Apply(std::move(*edit)))) {
        Resynchronize();
        ReportTooLarge();
    }
    // At the end, as typing there would put it; the box's own change notice
    // is not a user's edit.
    size_t end = m_characters.GetTextLength();
    m_changingCharacters = true;
    m_characters.SetSel(end, end);
    m_characters.ReplaceSel(Widen(character));
    m_changingCharacters = false;
    if (m_characters.GetTextLength() != m_document.CharacterCount())
        Resynchronize();
    m_characters.ScrollCaret();
    MirrorSelection(true);
}

void CCodeDialog::PaletteClosed(CCommonCharsDialog* palette) {
    if (m_palette == palette)
        m_palette = nullptr;
}

bool CCodeDialog::ShowCharacters(const std::wstring& text) {
    // Setting the box raises no change notification in an edit box; another
    // control's would not be a user's edit either.
    m_changingCharacters = true;
    m_characters.SetWindowText(text);
    m_changingCharacters = false;
    return m_characters.GetTextLength() == text.size();
}

// The box reads the owner's codes, which these already are.
bool CCodeDialog::ShowWholeCodes(std::string_view /*codes*/) {
    return m_codes.CodesReset();
}

bool CCodeDialog::ShowCodes(const CodeChange& change) {
    return m_codes.CodesReplaced(change.begin, change.end, change.codes.size());
}

void CCodeDialog::RevertCharacters() {
    try {
        // Only the span that differs, as a keystroke's is small.
        m_changingCharacters = true;
        m_characters.SetText(Characters());
        m_changingCharacters = false;
        if (m_characters.GetTextLength() == m_document.CharacterCount())
            return;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    m_changingCharacters = false;
    Resynchronize();
}

void CCodeDialog::Resynchronize() {
    bool shown = false;
    try {
        shown = ShowWholeCodes(Codes()) && ShowCharacters(Widen(Characters()));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (!shown) {
        m_document.Clear();
        ShowCharacters(std::wstring());
        ShowWholeCodes({});
    }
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
    m_palette = new CCommonCharsDialog(*this, nullptr);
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
