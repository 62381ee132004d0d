#include "details/win/character_details_dialog.h"

#include <usp10.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "render/lead_byte.h"
#include "res/resource.h"
#include "win/clipboard.h"

namespace {

// Where the window stood when it last closed, for as long as the program runs.
std::optional<RECT> g_lastPlace;

}  // namespace

MessageMap<CCharacterDetailsDialog> CCharacterDetailsDialog::Map() {
    static const MessageMapEntry<CCharacterDetailsDialog> rows[] = {
        {WM_CLOSE, 0, 0, &CCharacterDetailsDialog::OnClose},
        {WM_DESTROY, 0, 0, &CCharacterDetailsDialog::OnDestroy},
        {WM_COMMAND, IDC_DETAIL_INSERT, BN_CLICKED, &CCharacterDetailsDialog::OnInsert},
        {WM_COMMAND, IDC_DETAIL_COPY, BN_CLICKED, &CCharacterDetailsDialog::OnCopy},
        {WM_COMMAND, IDC_DETAIL_CODE, EN_CHANGE, &CCharacterDetailsDialog::OnCodeChange},
    };
    return rows;
}

CCharacterDetailsDialog::CCharacterDetailsDialog(CDetailsSubject& subject)
    : WithMessageMap(IDD_CHARACTER_DETAILS, nullptr), m_subject(subject) {}

void CCharacterDetailsDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_DETAIL_GLYPH, m_glyph);
    DDX_Control(dx, IDC_DETAIL_CODE, m_code);
    DDX_Control(dx, IDC_DETAIL_INSERT, m_insert);
    DDX_Control(dx, IDC_DETAIL_UNICODE, m_unicode);
    DDX_Control(dx, IDC_DETAIL_HAN_LABELS, m_hanLabels);
    DDX_Control(dx, IDC_DETAIL_HAN, m_han);
    DDX_Control(dx, IDC_DETAIL_ROW_LABELS, m_rowLabels);
    DDX_Control(dx, IDC_DETAIL_GRID, m_grid);
    DDX_Control(dx, IDC_DETAIL_FORM_LABELS, m_formLabels);
    DDX_Control(dx, IDC_DETAIL_FORMS, m_forms);
}

namespace {

// Lines for a multi-line box, or a static's lines.
std::string Lines(const std::vector<std::string>& values, const char* lineBreak) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i ? lineBreak : "") + values[i];
    }
    return text;
}

}  // namespace

BOOL CCharacterDetailsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    std::vector<std::string> rows, han, forms;
    for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
        rows.push_back(CodeTypeLabel(static_cast<zentab::CodeType>(type)));
    }
    for (const DetailLine& line : AllFurtherLines(CharacterDetails())) {
        (han.size() < kHanLineCount ? han : forms).push_back(line.label);
    }
    m_rowLabels.SetWindowText(Lines(rows, "\n"));
    m_hanLabels.SetWindowText(Lines(han, "\n"));
    m_formLabels.SetWindowText(Lines(forms, "\n"));
    // Level with the radix labels above the grid.
    m_grid.SetTabStops({124, 184, 244});
    OnDpiChanged();
    if (g_lastPlace) {
        MoveWindow(*g_lastPlace);
    } else {
        // Beside the main window, the text stays in view while the panel is read.
        PlaceBesideOwner();
    }
    m_code.SetLimit(4096);
    Follow();
    OnCodeChange();
    // Ready for a code to be typed.
    m_code.SetFocus();
    return FALSE;
}

void CCharacterDetailsDialog::OnDpiChanged() {
    // At least 48 pixels at 96 DPI; the face has every character of the code
    // page. Windows has the ideographs of the further planes in SimSun-ExtB
    // and colour emoji in Segoe UI Emoji, which SimSun lacks.
    m_glyphFont = PointFontForDpi(360, L"宋体", Dpi());
    m_extensionFont = PointFontForDpi(360, L"SimSun-ExtB", Dpi());
    m_emojiFont = PointFontForDpi(360, L"Segoe UI Emoji", Dpi());
    m_escapeFont = PointFontForDpi(150, L"宋体", Dpi());
    m_glyphBoxFont = GlyphFont();
    m_glyph.SetFont(m_glyphBoxFont);
}

namespace {

enum class GlyphFace { Common, Extension, Emoji };

GlyphFace GlyphFaceOf(std::uint32_t codePoint) {
    if (codePoint >= 0x1F000 && codePoint < 0x20000) {
        return GlyphFace::Emoji;
    }
    if (codePoint >= 0x20000 && codePoint < 0x40000) {
        return GlyphFace::Extension;
    }
    return GlyphFace::Common;
}

}  // namespace

HFONT CCharacterDetailsDialog::GlyphFont() const {
    if (m_details.escaped) {
        return m_escapeFont;
    }
    switch (m_shown ? GlyphFaceOf(m_details.codePoint) : GlyphFace::Common) {
        case GlyphFace::Extension:
            return m_extensionFont;
        case GlyphFace::Emoji:
            return m_emojiFont;
        case GlyphFace::Common:
            break;
    }
    return m_glyphFont;
}

bool CGlyphBox::OnMessage(Message& m) {
    if (m.message != WM_PAINT) {
        return CStatic::OnMessage(m);
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The background and text colours the dialog gives its statics.
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(m_hWnd), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(m_hWnd)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    const int length = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(m_hWnd, text.data(), length + 1)));
    auto font = reinterpret_cast<HFONT>(CallSuper(WM_GETFONT));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    if (!text.empty() &&
        SUCCEEDED(ScriptStringAnalyse(dc, text.c_str(), static_cast<int>(text.size()),
                                      static_cast<int>(text.size() * 3 / 2 + 16), -1,
                                      SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, &analysis))) {
        // Centred both ways, as the control centres its text.
        const SIZE* size = ScriptString_pSize(analysis);
        const int x = size ? (client.right - size->cx) / 2 : 0;
        const int y = size ? (client.bottom - size->cy) / 2 : 0;
        ScriptStringOut(analysis, x, y, 0, &client, 0, 0, FALSE);
        ScriptStringFree(&analysis);
    } else if (!text.empty()) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (old) {
        SelectObject(dc, old);
    }
    EndPaint(m_hWnd, &paint);
    m.result = 0;
    return true;
}

void CCharacterDetailsDialog::Follow() {
    const CharacterRange selection = m_subject.DetailsSelection();
    Show(DetailsCharacterIndex(m_subject.DetailsCharacterCount(), selection.start, selection.end));
    ShowForm();
}

void CCharacterDetailsDialog::Show(long index) {
    const CharacterText& text = m_subject.DetailsText();
    if (index < 0) {
        if (m_shown || !m_hintShown) {
            m_shown = false;
            m_hintShown = true;
            m_details = CharacterDetails();
            Fill();
        }
        return;
    }
    const std::size_t at = m_subject.DetailsByteOfCharacter(static_cast<std::size_t>(index));
    const std::size_t size = CharacterLength(text.data(), text.size(), at);
    // Setting some forty boxes costs more than a caret move that stays on
    // the same character is worth.
    if (m_shown && text.compare(at, size, m_details.character) == 0) {
        return;
    }
    m_details = DescribeCharacter(text.data() + at, size);
    m_shown = true;
    m_hintShown = false;
    Fill();
}

namespace {

// Setting a box's text lays it out again, which the platform does slowly;
// most boxes keep their text from one character to the next. `shown` is the
// text the box was last given, which costs nothing to read; the boxes are
// read only, so it stays what they hold.
void SetIfChanged(CWnd& box, std::string& shown, const std::string& text) {
    if (shown != text) {
        box.SetWindowText(text);
        shown = text;
    }
}

}  // namespace

void CCharacterDetailsDialog::Fill() {
    const CharacterDetails& d = m_details;
    HFONT glyphFont = GlyphFont();
    if (glyphFont != m_glyphBoxFont) {
        m_glyphBoxFont = glyphFont;
        m_glyph.SetFont(glyphFont);
    }
    SetIfChanged(m_glyph, m_glyphText, d.shown);
    SetIfChanged(m_unicode, m_unicodeText,
                 m_shown ? d.unicode : Cp936(u"在字符框中输入或选择字符，这里显示它的详情"));
    std::vector<std::string> han, forms;
    for (const DetailLine& line : AllFurtherLines(d)) {
        (han.size() < kHanLineCount ? han : forms).push_back(line.value);
    }
    // Only a Han character has these lines; others leave no empty labels.
    const bool isHan = !Lines(han, "").empty();
    if (isHan != m_hanRows) {
        m_hanRows = isHan;
        m_hanLabels.ShowWindow(isHan ? SW_SHOW : SW_HIDE);
        m_han.ShowWindow(isHan ? SW_SHOW : SW_HIDE);
    }
    SetIfChanged(m_han, m_hanText, Lines(han, "\r\n"));
    SetIfChanged(m_forms, m_formsText, Lines(forms, "\r\n"));
    std::vector<std::string> rows;
    for (auto cell = d.codes.begin(); cell != d.codes.end(); cell += zentab::kRadixCount) {
        rows.push_back(Lines({cell, cell + zentab::kRadixCount}, "\t"));
    }
    SetIfChanged(m_grid, m_gridText, Lines(rows, "\r\n"));
}

void CCharacterDetailsDialog::ShowForm() {
    const std::optional<zentab::Form> form = m_subject.DetailsForm();
    if (m_formShown && form == m_form) {
        return;
    }
    m_form = form;
    m_formShown = true;
    SetDlgItemText(IDC_DETAIL_FORM,
                   form ? CodeTypeLabel(form->type) + Cp936(u"，") + RadixLabel(form->radix) : "");
    // The same groups mean other characters in another form.
    OnCodeChange();
}

std::optional<CodeFieldResult> CCharacterDetailsDialog::DecodeField(std::string_view field) const {
    if (!m_form) {
        return std::nullopt;
    }
    return DecodeCodeField(field, *m_form);
}

void CCharacterDetailsDialog::OnCodeChange() {
    const std::string field = m_code.GetWindowText();
    const std::optional<CodeFieldResult> result = DecodeField(field);
    const bool insertable = result && result->outcome && !result->characters.empty();
    std::string shown;
    if (insertable) {
        shown = Cp936(u"字符: ");
        const CharacterText& text = result->characters;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t size = CharacterLength(text.data(), text.size(), at);
            shown += DescribeCharacter(text.data() + at, size).shown;
            at += size;
        }
    } else if ((!result || !result->outcome) && !field.empty()) {
        shown = CodeFieldMessage(field, m_form, result ? result->outcome : zentab::Outcome{});
    }
    SetDlgItemText(IDC_DETAIL_RESULT, shown);
    m_insert.Enable(insertable);
}

void CCharacterDetailsDialog::OnInsert() {
    const std::optional<CodeFieldResult> result = DecodeField(m_code.GetWindowText());
    if (!result || !result->outcome || result->characters.empty()) {
        return;
    }
    const CharacterRange selection = m_subject.DetailsSelection();
    m_subject.InsertAtCaret(result->characters);
    // The inserted characters, not the one after them.
    Show(static_cast<long>(std::min(selection.start, selection.end)));
}

CEdit* CCharacterDetailsDialog::FocusedValue() {
    for (CEdit* box : {&m_unicode, &m_han, &m_grid, &m_forms, &m_code}) {
        if (box->HasFocus()) {
            return box;
        }
    }
    return nullptr;
}

BOOL CCharacterDetailsDialog::PreTranslateMessage(MSG* message) {
    if (IsCtrlKeyDown(*message, 'C')) {
        DWORD start = 0, end = 0;
        CEdit* box = FocusedValue();
        if (box) {
            box->GetSel(start, end);
        }
        // A value the user selected is copied by its box.
        if (start == end) {
            OnCopy();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(message);
}

void CCharacterDetailsDialog::OnCopy() {
    if (m_shown) {
        CClipboard(*this).WriteText(DetailsText(m_details));
    }
}

void CCharacterDetailsDialog::OnClose() {
    DestroyWindow();
}

void CCharacterDetailsDialog::OnDestroy() {
    // Also when the window goes with the main window.
    g_lastPlace = GetWindowRect();
    Default();
}

void CCharacterDetailsDialog::PostNcDestroy() {
    m_subject.DetailsClosed();
    delete this;
}
