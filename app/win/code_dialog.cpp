#include "app/win/code_dialog.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "about/win/about_dialog.h"
#include "app/win/box_font.h"
#include "app/win/details_link.h"
#include "app/win/settings.h"
#include "palette/win/common_chars_dialog.h"
#include "render/lead_byte.h"
#include "render/text.h"
#include "res/resource.h"
#include "textview/win/text_view.h"
#include "win/app.h"
#include "win/handles.h"
#include "win/strings.h"
#include "win/text.h"

namespace {

// The codes box's reading of four bytes: a character that the ASCII, GB 2312
// and GBK types copy keeps its four-byte code in the codes.
int DecodeFourBytes(const unsigned char* bytes, wchar_t* units) {
    if (!IsFourByteCharacterAt(bytes)) {
        return 0;
    }
    char16_t pair[2];
    const std::size_t count =
        zentab::ToUtf16Units(zentab::ScalarOf(reinterpret_cast<const char*>(bytes), 4), pair);
    std::copy(pair, pair + count, units);
    return static_cast<int>(count);
}

}  // namespace

MessageMap<CCodeDialog> CCodeDialog::Map() {
    static const MessageMapEntry<CCodeDialog> rows[] = {
        {WM_SYSCOMMAND, 0, 0, &CCodeDialog::OnSysCommand},
        {WM_PAINT, 0, 0, &CCodeDialog::OnPaint},
        {WM_QUERYDRAGICON, 0, 0, &CCodeDialog::OnQueryDragIcon},
        {WM_CLOSE, 0, 0, &CCodeDialog::OnClose},
        {WM_DROPFILES, 0, 0, &CCodeDialog::OnDropFiles},
        {WM_COMMAND, IDC_CHARACTERS, EN_CHANGE, &CCodeDialog::OnConvert},
        {WM_COMMAND, IDC_CHARACTERS, EN_MAXTEXT, &CCodeDialog::OnCharactersFull},
        {WM_NOTIFY, IDC_CHARACTERS, EN_SELCHANGE, &CCodeDialog::OnCharactersSelection},
        {WM_NOTIFY, IDC_CODES, static_cast<UINT>(NM_DBLCLK), &CCodeDialog::OnCodesDoubleClick},
        {WM_COMMAND, {IDC_TYPE_ASCII, IDC_RADIX_HEX}, BN_CLICKED, &CCodeDialog::OnFormButton},
        {WM_COMMAND, IDC_TYPE_GB18030, BN_CLICKED, &CCodeDialog::OnFormButton},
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
    m_codes.SendMessage(TVM_SETFOURDECODER, 0, reinterpret_cast<LPARAM>(&DecodeFourBytes));
    m_codes.Attach(m_document.CodeSource());
    SetAlwaysOnTop(true);
    AcceptFiles();
    return TRUE;
}

void CCodeDialog::OnDpiChanged() {
    for (CEdit* box : {static_cast<CEdit*>(&m_characters), static_cast<CEdit*>(&m_codes)}) {
        box->SetFont(BoxFont(Dpi()));
    }
    m_codes.SetMargins(m_characters.GetMargins());
    // The rich edit gives its whole text the new font, fallback runs too.
    ShowFallbackFaces(true, CodeChange{0, 0, {}});
}

BOOL CCodeDialog::PreTranslateMessage(MSG* message) {
    // A multi-line box would pass Escape on as a close request.
    if (IsKeyDown(*message, VK_ESCAPE)) {
        return TRUE;
    }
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
    if (m_changingCharacters) {
        return;
    }
    UpdateData(true);
    Commit(CharactersBoxStep::Edited, [this](PendingChange& change) { BuildFromBox(change); });
}

void CCodeDialog::BuildFromBox(PendingChange& change) {
    // Buttons checked without a click (only a program does that) take
    // effect with the edit, on the whole text.
    if (FormChanged()) {
        change.edit = m_document.Rendered(m_characters.GetWindowText(), ButtonForm(), m_maxCodes);
    } else if (!FollowHint(change)) {
        change.edit.emplace(m_document.Updated(m_characters.GetWindowText()));
    }
}

bool CCodeDialog::FollowHint(PendingChange& change) {
    // The box knows what a key or a paste replaced, and has checked it
    // against its own length; only then are neither its text nor the codes
    // read or compared whole. It must also agree with the owner's text.
    std::optional<CCharactersBox::EditHint> hint = m_characters.LastEditHint();
    const size_t count = m_document.CharacterCount();
    if (!hint || hint->begin > hint->end || hint->end > count ||
        hint->length != count - (hint->end - hint->begin) + hint->insertedUnits) {
        return false;
    }
    // The owner takes a span that cuts a pair as the whole pair; a box that
    // took only one half (Wine's moves and deletes by unit) still holds the
    // other, so then its text is compared instead.
    const auto insidePair = [&](std::size_t unit) {
        return unit > 0 && unit < count && m_document.CharacterEnd(unit - 1) != unit;
    };
    if (insidePair(hint->begin) || insidePair(hint->end)) {
        return false;
    }
    change.edit.emplace(m_document.Replaced(hint->begin, hint->end, hint->inserted));
    change.selection = TextRange{hint->selectionStart, hint->selectionEnd};
    return true;
}

void CCodeDialog::BuildReplaced(std::size_t start, std::size_t end, const CharacterText& characters,
                                PendingChange& change) {
    // The codes take the form that the buttons show at this moment.
    if (FormChanged()) {
        const std::size_t from = m_document.ByteOfCharacter(start);
        const std::size_t to = m_document.ByteOfCharacter(end);
        change.edit =
            m_document.Rendered(Characters().substr(0, from) + characters + Characters().substr(to),
                                ButtonForm(), m_maxCodes);
    } else {
        change.edit.emplace(m_document.Replaced(start, end, characters));
    }
    change.put = Widen(characters);
}

bool CCodeDialog::Commit(CharactersBoxStep box, const ChangeBuilder& build, bool hourglass) {
    PendingChange change{box,   std::nullopt,      {},          std::nullopt,
                         false, Refusal::TooLarge, std::nullopt};
    // Laying out a large code text takes the codes box a noticeable time.
    if (hourglass && Characters().size() > kLargeText) {
        change.wait.emplace();
    }
    bool applied = false;
    try {
        build(change);
        if (change.abandoned) {
            return false;
        }
        // Checked before the owner changes: the box would refuse them.
        if ((change.box == CharactersBoxStep::Inserted ||
             change.box == CharactersBoxStep::Appended) &&
            !CharactersAdmit(change)) {
            change.edit.reset();
            change.refusal = Refusal::ParagraphTooLong;
        }
        if (change.edit && Fits(*change.edit)) {
            const bool whole = change.edit->IsWhole();
            const CodeChange codes = m_document.Apply(std::move(*change.edit));
            applied = true;
            // The codes box shows what the owner holds now.
            const bool codesShown = whole ? ShowWholeCodes() : ShowCodes(codes);
            if (codesShown && PutCharacters(change)) {
                if (change.box != CharactersBoxStep::Kept) {
                    ShowFallbackFaces(whole, codes);
                }
                MirrorSelection(change.selection ? *change.selection : AskSelection(), true);
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
        change.refusal = Refusal::OutOfMemory;
    } catch (const std::length_error&) {
    }
    // Refused: the buttons say what the codes are in while the message shows.
    RestoreForm();
    if (change.box == CharactersBoxStep::Prepared) {
        m_characters.DropReplacement();
    }
    if (applied) {
        Resynchronize(false);
    } else if (change.box == CharactersBoxStep::Edited) {
        Resynchronize(true);
    }
    Report(change.refusal);
    return false;
}

bool CCodeDialog::CharactersAdmit(const PendingChange& change) {
    if (change.box == CharactersBoxStep::Appended) {
        const size_t end = m_characters.GetTextLength();
        m_characters.SetSel(end, end);
    }
    return m_characters.Admits(change.put);
}

void CCodeDialog::ShowFallbackFaces(bool whole, const CodeChange& codes) {
    std::size_t first = 0;
    std::size_t last = m_document.CharacterCount();
    // The changed span is found by its codes; without a form there are none.
    if (!whole && !Codes().empty()) {
        first = m_document.CharacterAt(codes.begin);
        // A character put in after another may have taken that one's face.
        if (first > 0) {
            first = m_document.CharacterOfByte(m_document.ByteOfCharacter(first - 1));
        }
        const std::size_t end = codes.begin + codes.codes.size();
        last = end >= Codes().size() ? last : m_document.CharacterEnd(m_document.CharacterAt(end));
    }
    if (whole) {
        m_fallback.Reset();
    }
    const std::size_t from = m_document.ByteOfCharacter(first);
    const std::size_t to = m_document.ByteOfCharacter(last);
    m_fallback.Apply(m_characters, first, std::string_view(Characters()).substr(from, to - from));
}

bool CCodeDialog::PutCharacters(const PendingChange& change) {
    if (change.box == CharactersBoxStep::Kept || change.box == CharactersBoxStep::Edited) {
        return true;
    }
    if (change.box == CharactersBoxStep::Prepared) {
        return m_characters.TakeReplacement() &&
               m_characters.GetTextLength() == m_document.CharacterCount();
    }
    if (change.box == CharactersBoxStep::Replaced) {
        return ShowCharacters(change.put);
    }
    // The box's own change notice is not a user's edit.
    m_changingCharacters = true;
    if (change.box == CharactersBoxStep::Appended) {
        // At the end, as typing there would put it.
        size_t end = m_characters.GetTextLength();
        m_characters.SetSel(end, end);
    }
    m_characters.ReplaceSel(change.put);
    m_changingCharacters = false;
    m_characters.ScrollCaret();
    return m_characters.GetTextLength() == m_document.CharacterCount();
}

void CCodeDialog::OnFormButton() {
    UpdateData(true);
    if (FormChanged()) {
        // Refused, the codes box keeps its codes whole.
        Commit(CharactersBoxStep::Kept, [this](PendingChange& change) {
            change.edit = m_document.Reformed(ButtonForm(), m_maxCodes);
        });
        return;
    }
    // The button already checked: the codes box shows the codes whole again.
    if (!ShowWholeCodes()) {
        ReportTooLarge();
    }
    MirrorSelection(AskSelection(), true);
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

void CCodeDialog::AppendCharacter(const CharacterText& character) {
    UpdateData(true);
    Commit(CharactersBoxStep::Appended, [&](PendingChange& change) {
        const std::size_t end = m_document.CharacterCount();
        BuildReplaced(end, end, character, change);
    });
}

void CCodeDialog::InsertCharacters(const CharacterText& characters) {
    UpdateData(true);
    Commit(CharactersBoxStep::Inserted, [&](PendingChange& change) {
        const TextRange selected = AskSelection();
        BuildReplaced(selected.start, selected.end, characters, change);
    });
}

void CCodeDialog::PaletteClosed(CCommonCharsDialog* palette) {
    if (m_palette == palette) {
        m_palette = nullptr;
    }
}

bool CCodeDialog::ShowCharacters(const std::wstring& text) {
    // Setting the box raises no change notification in an edit box; another
    // control's would not be a user's edit either.
    m_changingCharacters = true;
    m_characters.SetWindowText(text);
    m_changingCharacters = false;
    return m_characters.GetTextLength() == text.size();
}

// The box reads the owner's codes; it is told only what changed.
bool CCodeDialog::ShowWholeCodes() {
    return m_codes.CodesReset();
}

bool CCodeDialog::ShowCodes(const CodeChange& change) {
    return m_codes.CodesReplaced(change.begin, change.end, change.codes.size());
}

void CCodeDialog::Resynchronize(bool onlyCharacters) {
    bool shown = false;
    try {
        if (onlyCharacters) {
            // Only the span that differs, as a keystroke's is small.
            m_changingCharacters = true;
            m_characters.SetText(Characters());
            m_changingCharacters = false;
            shown = m_characters.GetTextLength() == m_document.CharacterCount();
        }
        if (!shown) {
            shown = ShowWholeCodes() && ShowCharacters(Widen(Characters()));
        }
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    m_changingCharacters = false;
    if (!shown) {
        m_document.Clear();
        ShowCharacters(std::wstring());
        ShowWholeCodes();
    }
}

void CCodeDialog::ReportTooLarge() {
    AfxMessageBox(LoadText(IDS_TEXT_TOO_LARGE), MB_OK | MB_ICONSTOP);
}

void CCodeDialog::Report(Refusal refusal) {
    switch (refusal) {
        case Refusal::TooLarge:
            ReportTooLarge();
            break;
        case Refusal::OutOfMemory:
            AfxMessageBox(LoadText(IDS_OUT_OF_MEMORY), MB_OK | MB_ICONSTOP);
            break;
        case Refusal::ParagraphTooLong:
            AfxMessageBox(LoadText(IDS_PARAGRAPH_TOO_LONG), MB_OK | MB_ICONSTOP);
            break;
    }
}

void CCodeDialog::OnCharactersFull() {
    Report(Refusal::ParagraphTooLong);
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
    PlaceHelper(*m_palette);
    m_palette->ShowWindow(SW_SHOW);
}

void CCodeDialog::OnAboutBox() {
    CAboutDialog about;
    about.DoModal();
}
