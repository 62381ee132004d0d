#include "details/win/character_details_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "render/lead_byte.h"
#include "render/text.h"
#include "res/resource.h"
#include "win/clipboard.h"
#include "win/font_fallback.h"
#include "win/handles.h"

namespace {

// Where the window stood when it last closed, for as long as the program runs.
std::optional<RECT> g_lastPlace;

// The text's bytes to what a window shows, losslessly: a character beyond
// the first plane is a surrogate pair.
std::wstring Wide(const std::string& text) {
    const std::u16string units = zentab::TextToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

}  // namespace

bool CCodeFieldBox::OnMessage(Message& m) {
    if (m.message != WM_PASTE || (GetStyle() & ES_READONLY)) {
        return CEdit::OnMessage(m);
    }
    std::string text;
    if (CClipboard(m_hWnd).ReadText(text) != CClipboard::ReadResult::Read) {
        return true;
    }
    std::wstring line;
    const std::wstring pasted = Wide(text);
    line.reserve(pasted.size());
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const wchar_t c = pasted[i];
        if (c == L'\r' && i + 1 < pasted.size() && pasted[i + 1] == L'\n') {
            continue;  // the pair is one break
        }
        line += c == L'\r' || c == L'\n' || c == L'\t' ? L' ' : c;
    }
    // As the box's own paste: at the selection, undoably, cut at its limit.
    ReplaceSel(line);
    return true;
}

bool CResultLine::OnMessage(Message& m) {
    if (m.message == WM_SETTEXT) {
        // Kept as any window keeps its text, without the static's own
        // drawing of it at once.
        m.result = ::DefWindowProcW(m_hWnd, WM_SETTEXT, m.wParam, m.lParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return true;
    }
    if (m.message == WM_PRINTCLIENT) {
        Paint(reinterpret_cast<HDC>(m.wParam));
        m.result = 0;
        return true;
    }
    if (m.message != WM_PAINT) {
        return CWnd::OnMessage(m);
    }
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    Paint(dc);
    ::EndPaint(m_hWnd, &paint);
    m.result = 0;
    return true;
}

void CResultLine::Paint(HDC dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The colours and the background the dialog gives its statics.
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(m_hWnd), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(m_hWnd)));
    ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_3DFACE));
    ::SetBkMode(dc, TRANSPARENT);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    SelectedObject selected(dc, font);
    const int length = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(m_hWnd, text.data(), length + 1)));
    const wchar_t ellipsis = L'\u2026';
    SIZE size{};
    ::GetTextExtentPoint32W(dc, &ellipsis, 1, &size);
    const int ellipsisWidth = static_cast<int>(size.cx);
    // Each character where it stands, as far as the line has room; the
    // text ends in the ellipsis only where it does not fit whole.
    struct Piece {
        std::size_t at;
        std::size_t units;
        const wchar_t* face;
        int x;
    };
    std::vector<Piece> pieces;
    int x = 0;
    bool cut = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [scalar, units] = CFontFallback::CharacterAt(text, at);
        const wchar_t* face =
            font && scalar >= 0x80 ? CFontFallback::FaceFor(font, scalar) : nullptr;
        int width = 0;
        if (face) {
            width = CFontFallback::Measure(dc, {text.data() + at, units},
                                           CFontFallback::FontIn(font, face));
        } else {
            ::GetTextExtentPoint32W(dc, text.data() + at, static_cast<int>(units), &size);
            width = static_cast<int>(size.cx);
        }
        pieces.push_back({at, units, face, x});
        x += width;
        at += units;
        if (x > client.right) {
            cut = true;
            break;
        }
    }
    while (cut && !pieces.empty() && x + ellipsisWidth > client.right) {
        x = pieces.back().x;
        pieces.pop_back();
    }
    m_faces.clear();
    for (const Piece& piece : pieces) {
        m_faces.push_back(piece.face);
        if (piece.face) {
            CFontFallback::DrawCharacter(dc, piece.x, 0, {text.data() + piece.at, piece.units},
                                         font, CFontFallback::FontIn(font, piece.face));
        } else {
            ::ExtTextOutW(dc, piece.x, 0, 0, nullptr, text.data() + piece.at,
                          static_cast<UINT>(piece.units), nullptr);
        }
    }
    if (cut) {
        ::ExtTextOutW(dc, x, 0, 0, nullptr, &ellipsis, 1, nullptr);
    }
}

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
    DDX_Control(dx, IDC_DETAIL_PANEL, m_panel);
    DDX_Control(dx, IDC_DETAIL_CODE, m_code);
    DDX_Control(dx, IDC_DETAIL_INSERT, m_insert);
    DDX_Control(dx, IDC_DETAIL_COPY, m_copy);
    DDX_Control(dx, IDC_DETAIL_RESULT, m_result);
}

BOOL CCharacterDetailsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    OnDpiChanged();
    // Beside the main window, the text stays in view while the panel is read.
    m_subject.PlaceDetailsWindow(*this, g_lastPlace);
    m_code.SetLimit(kCodeFieldLimit);
    Follow();
    OnCodeChange();
    // Ready for a code to be typed.
    m_code.SetFocus();
    return FALSE;
}

void CCharacterDetailsDialog::OnDpiChanged() {
    // At least 48 pixels at 96 DPI; the face has every character of the code
    // page.
    m_glyphFont = PointFontForDpi(360, L"宋体", Dpi());
    m_escapeFont = PointFontForDpi(150, L"宋体", Dpi());
    m_panel.SetGlyphFonts({m_glyphFont, m_escapeFont});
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
            m_panel.Show(nullptr);
            EnableCopy();
        }
        return;
    }
    const std::size_t at = m_subject.DetailsByteOfCharacter(static_cast<std::size_t>(index));
    const std::size_t size = CharacterLength(text.data(), text.size(), at);
    // Describing and drawing cost more than a caret move that stays on the
    // same character is worth.
    if (m_shown && text.compare(at, size, m_details.character) == 0) {
        return;
    }
    m_details = DescribeCharacter(text.data() + at, size);
    m_shown = true;
    m_hintShown = false;
    m_panel.Show(&m_details);
    EnableCopy();
}

void CCharacterDetailsDialog::EnableCopy() {
    // A disabled button that kept the focus would leave the keyboard nowhere.
    if (!m_shown && ::GetFocus() == m_copy.m_hWnd) {
        m_code.SetFocus();
    }
    m_copy.Enable(m_shown);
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

bool CCharacterDetailsDialog::CodeFieldCut() const {
    return static_cast<unsigned>(::GetWindowTextLengthW(m_code.m_hWnd)) >= kCodeFieldLimit;
}

void CCharacterDetailsDialog::OnCodeChange() {
    const std::string field = m_code.GetWindowText();
    const std::optional<CodeFieldResult> result = DecodeField(field);
    const bool cut = CodeFieldCut();
    const bool insertable = !cut && result && result->outcome && !result->characters.empty();
    std::string shown;
    if (cut) {
        shown = CodeFieldCutMessage(field);
    } else if (insertable) {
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
    ::SetWindowTextW(GetDlgItem(IDC_DETAIL_RESULT), Wide(shown).c_str());
    m_insert.Enable(insertable);
}

void CCharacterDetailsDialog::OnInsert() {
    const std::optional<CodeFieldResult> result = DecodeField(m_code.GetWindowText());
    if (CodeFieldCut() || !result || !result->outcome || result->characters.empty()) {
        return;
    }
    const CharacterRange selection = m_subject.DetailsSelection();
    m_subject.InsertAtCaret(result->characters);
    // The inserted characters, not the one after them.
    Show(static_cast<long>(std::min(selection.start, selection.end)));
}

BOOL CCharacterDetailsDialog::PreTranslateMessage(MSG* message) {
    if (IsCtrlKeyDown(*message, 'C')) {
        // A value the user selected is copied alone: a value of the panel,
        // or what is selected in the code field, which its box copies.
        if (m_panel.HasFocus()) {
            const std::string value = m_panel.Selected();
            if (!value.empty()) {
                CClipboard(*this).WriteText(value);
                return TRUE;
            }
        } else if (m_code.HasFocus()) {
            DWORD start = 0, end = 0;
            m_code.GetSel(start, end);
            if (start != end) {
                return CDialog::PreTranslateMessage(message);
            }
        }
        OnCopy();
        return TRUE;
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
