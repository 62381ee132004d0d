/*
 * Runs a window that shows one character of a subject's text in many notations and turns typed
 * codes back into characters. Follow pulls the subject's selection and form: Show finds the
 * character and refills the boxes through Fill, and ShowForm decodes the typed field again when
 * the form changes. In the other direction, OnInsert hands the decoded characters to the subject
 * and then shows the first of them. m_details and m_shown hold what is displayed, and the copy
 * command works from them, not from the boxes. Closing stores the window's rectangle for the next
 * opening, tells the subject, and deletes the object.
 */
#include "details_window/character_details_dialog.h"

#include <optional>

#include "details/code_field.h"
#include "render/lead_byte.h"
#include "res/resource.h"
#include "win/clipboard.h"

namespace {

// Where the window stood when it last closed, for as long as the program runs.
std::optional<RECT> g_lastPlace;

// Counts characters, not bytes, by stepping from one character's start to the next: lengths 1, 2,
// 1 give 3 for four bytes. CharacterLength must return more than 0, or the loop would not end.
std::size_t CountCharacters(const CharacterText& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        at += CharacterLength(text.data(), text.size(), at);
    }
    return count;
}

// The byte offset of character `index` of `text`.
std::size_t OffsetOfCharacter(const CharacterText& text, std::size_t index) {
    std::size_t at = 0;
    // With lengths 1, 2, 1, index 2 steps 0, 1, 3 and gives 3. An index past the last character
    // stops at the end of the text instead of reading on.
    for (; index > 0 && at < text.size(); --index) {
        at += CharacterLength(text.data(), text.size(), at);
    }
    return at;
}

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
    const struct {
        int id;
        CEdit& box;
    } values[] = {
        {IDC_DETAIL_UNICODE, m_unicode},
        {IDC_DETAIL_READING, m_reading},
        {IDC_DETAIL_STROKES, m_strokes},
        {IDC_DETAIL_RADICAL, m_radical},
        {IDC_DETAIL_DEFINITION, m_definition},
        {IDC_DETAIL_C_STRING, m_cString},
        {IDC_DETAIL_ESCAPE, m_escape},
        {IDC_DETAIL_HTML_HEX, m_htmlHex},
        {IDC_DETAIL_HTML_DECIMAL, m_htmlDecimal},
        {IDC_DETAIL_URL, m_url},
    };
    for (const auto& value : values) {
        DDX_Control(dx, value.id, value.box);
    }
    const int hanLabels[] = {IDC_DETAIL_READING_LABEL, IDC_DETAIL_STROKES_LABEL,
                             IDC_DETAIL_RADICAL_LABEL, IDC_DETAIL_DEFINITION_LABEL};
    for (int i = 0; i < 4; ++i) {
        DDX_Control(dx, hanLabels[i], m_hanLabels[i]);
    }
    for (int type = 0; type < 8; ++type) {
        for (int radix = 0; radix < 4; ++radix) {
            // The grid's control ids must run on without gaps, four radixes to a code type: type
            // 2, radix 3 is IDC_DETAIL_GRID + 11, and the last box is + 31.
            DDX_Control(dx, IDC_DETAIL_GRID + 4 * type + radix, m_grid[type][radix]);
        }
    }
}

BOOL CCharacterDetailsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Makes the fonts before Follow, whose Fill gives one of them to the glyph box.
    OnDpiChanged();
    if (g_lastPlace) {
        MoveWindow(*g_lastPlace);
    } else {
        // Beside the main window, the text stays in view while the panel is read.
        PlaceBesideOwner();
    }
    m_code.SetLimit(4096);
    Follow();
    // ShowForm skips this call when the form equals the stored one, so it is made here to set the
    // result line and the Insert button in every case.
    OnCodeChange();
    // Ready for a code to be typed.
    m_code.SetFocus();
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to its default
    // control.
    return FALSE;
}

void CCharacterDetailsDialog::OnDpiChanged() {
    // At least 48 pixels at 96 DPI; the face has every character of the code page.
    m_glyphFont = PointFontForDpi(360, L"宋体", Dpi());
    m_escapeFont = PointFontForDpi(150, L"宋体", Dpi());
    // The glyph box has to be given the new font, or it would keep the one made for the former
    // DPI.
    m_glyph.SetFont(m_details.escaped ? m_escapeFont : m_glyphFont);
}

void CCharacterDetailsDialog::Follow() {
    std::size_t start = 0, end = 0;
    m_subject.DetailsSelection(start, end);
    Show(DetailsCharacterIndex(CountCharacters(m_subject.DetailsText()), start, end));
    ShowForm();
}

void CCharacterDetailsDialog::Show(long index) {
    const CharacterText& text = m_subject.DetailsText();
    if (index < 0) {
        // Fills on the first call and when a character was shown before; while the hint is already
        // up, further calls change nothing.
        if (m_shown || !m_hintShown) {
            m_shown = false;
            m_hintShown = true;
            m_details = CharacterDetails();
            Fill();
        }
        return;
    }
    const std::size_t at = OffsetOfCharacter(text, static_cast<std::size_t>(index));
    const std::size_t size = CharacterLength(text.data(), text.size(), at);
    // Setting some forty boxes costs more than a caret move that stays on
    // the same character is worth.
    if (m_shown && text.compare(at, size, m_details.character) == 0) {
        return;
    }
    m_details = DescribeCharacter(text.data() + at, size);
    // Set before Fill, which reads m_shown to choose between the Unicode line and the hint.
    m_shown = true;
    m_hintShown = false;
    Fill();
}

void CCharacterDetailsDialog::Fill() {
    const CharacterDetails& d = m_details;
    m_glyph.SetFont(d.escaped ? m_escapeFont : m_glyphFont);
    m_glyph.SetWindowText(d.shown);
    m_unicode.SetWindowText(m_shown ? d.unicode
                                    : Cp936(u"在字符框中输入或选择字符，这里显示它的详情"));
    // Only a Han character has these rows; others leave no empty labels.
    const bool han =
        !d.reading.empty() || !d.strokes.empty() || !d.radical.empty() || !d.definition.empty();
    for (CWnd* row : {static_cast<CWnd*>(&m_reading), static_cast<CWnd*>(&m_strokes),
                      static_cast<CWnd*>(&m_radical), static_cast<CWnd*>(&m_definition),
                      static_cast<CWnd*>(&m_hanLabels[0]), static_cast<CWnd*>(&m_hanLabels[1]),
                      static_cast<CWnd*>(&m_hanLabels[2]), static_cast<CWnd*>(&m_hanLabels[3])}) {
        // One value is enough to show all four rows, so a Han character without, say, a reading
        // keeps that label beside an empty box.
        row->ShowWindow(han ? SW_SHOW : SW_HIDE);
    }
    m_reading.SetWindowText(d.reading);
    m_strokes.SetWindowText(d.strokes);
    m_radical.SetWindowText(d.radical);
    m_definition.SetWindowText(d.definition);
    m_cString.SetWindowText(d.cString);
    m_escape.SetWindowText(d.utf16Escape);
    m_htmlHex.SetWindowText(d.htmlHex);
    m_htmlDecimal.SetWindowText(d.htmlDecimal);
    m_url.SetWindowText(d.url);
    for (int type = 0; type < 8; ++type) {
        for (int radix = 0; radix < 4; ++radix) {
            m_grid[type][radix].SetWindowText(d.codes[type][radix]);
        }
    }
}

void CCharacterDetailsDialog::ShowForm() {
    const int codeType = m_subject.DetailsCodeType();
    const int radix = m_subject.DetailsRadix();
    // Follow may run with only the caret moved; decoding the field again is kept for a real change
    // of form.
    if (codeType == m_codeType && radix == m_radix) {
        return;
    }
    m_codeType = codeType;
    m_radix = radix;
    const bool known = zentab::MakeForm(codeType, radix).has_value();
    SetDlgItemText(IDC_DETAIL_FORM,
                   known ? CodeTypeLabel(codeType) + Cp936(u"，") + RadixLabel(radix) : "");
    // The same groups mean other characters in another form.
    OnCodeChange();
}

void CCharacterDetailsDialog::OnCodeChange() {
    const std::string field = m_code.GetWindowText();
    const CodeFieldResult result = DecodeCodeField(field, m_codeType, m_radix);
    std::string shown;
    // Three outcomes: decoded characters are listed in their displayable form, a failure shows its
    // error, and an empty field or an empty result clears the line.
    if (result.ok && !result.characters.empty()) {
        shown = Cp936(u"字符: ");
        const CharacterText& text = result.characters;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t size = CharacterLength(text.data(), text.size(), at);
            shown += DescribeCharacter(text.data() + at, size).shown;
            at += size;
        }
    } else if (!result.ok && !field.empty()) {
        shown = result.error;
    }
    SetDlgItemText(IDC_DETAIL_RESULT, shown);
    m_insert.Enable(result.ok && !result.characters.empty());
}

void CCharacterDetailsDialog::OnInsert() {
    // Decodes afresh and checks the result itself, so a call that doesn't come from the enabled
    // button inserts nothing.
    const CodeFieldResult result = DecodeCodeField(m_code.GetWindowText(), m_codeType, m_radix);
    if (!result.ok || result.characters.empty()) {
        return;
    }
    std::size_t start = 0, end = 0;
    // Read before inserting, since the insertion replaces the selection.
    m_subject.DetailsSelection(start, end);
    m_subject.InsertAtCaret(result.characters);
    // The inserted characters, not the one after them.
    Show(static_cast<long>(start < end ? start : end));
}

// Includes the code field, so a selection there is also left to its own box; null when none of
// these boxes has the focus.
CEdit* CCharacterDetailsDialog::FocusedValue() {
    for (CEdit* box : {&m_unicode, &m_reading, &m_strokes, &m_radical, &m_definition, &m_cString,
                       &m_escape, &m_htmlHex, &m_htmlDecimal, &m_url, &m_code}) {
        if (box->HasFocus()) {
            return box;
        }
    }
    for (auto& row : m_grid) {
        for (CEdit& box : row) {
            if (box.HasFocus()) {
                return &box;
            }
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
    // Must precede the delete, as m_subject is a member. The object has to be created with new,
    // and nothing may use it afterwards.
    m_subject.DetailsClosed();
    delete this;
}
