#include "details/win/character_details_dialog.h"

#include <usp10.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "render/lead_byte.h"
#include "render/text.h"
#include "res/resource.h"
#include "win/clipboard.h"
#include "win/font_fallback.h"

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
    std::vector<std::string> rows, han;
    for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
        rows.push_back(CodeTypeLabel(static_cast<zentab::CodeType>(type)));
    }
    for (const DetailLine& line : AllFurtherLines(CharacterDetails())) {
        if (han.size() < kHanLineCount) {
            han.push_back(line.label);
        }
    }
    m_rowLabels.SetWindowText(Lines(rows, "\n"));
    m_hanLabelsText = Lines(han, "\n");
    m_hanLabels.SetWindowText(m_hanLabelsText);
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
    // page.
    m_glyphFont = PointFontForDpi(360, L"宋体", Dpi());
    m_escapeFont = PointFontForDpi(150, L"宋体", Dpi());
    m_glyphBoxFont = GlyphFont();
    m_glyph.SetFont(m_glyphBoxFont);
}

HFONT CCharacterDetailsDialog::GlyphFont() const {
    if (m_details.escaped) {
        return m_escapeFont;
    }
    // A character that 宋体 lacks takes the first face that has it: on
    // Windows SimSun-ExtB for the ideographs beyond the first plane and Segoe
    // UI Emoji for emoji.
    if (m_shown) {
        if (const wchar_t* face = CFontFallback::FaceFor(m_glyphFont, m_details.codePoint)) {
            return PointFontForDpi(360, face, Dpi());
        }
    }
    return m_glyphFont;
}

bool CQuietStatic::OnMessage(Message& m) {
    if (m.message != WM_SETTEXT) {
        return CStatic::OnMessage(m);
    }
    // Kept as any window keeps its text, which the static reads to paint.
    m.result = ::DefWindowProcW(m_hWnd, m.message, m.wParam, m.lParam);
    Invalidate();
    return true;
}

bool CGlyphBox::OnMessage(Message& m) {
    if (m.message != WM_PAINT) {
        return CQuietStatic::OnMessage(m);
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
    if (!text.empty() && m_fallback &&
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

namespace {

// The text's bytes to what a window shows, losslessly: a character beyond
// the first plane is a surrogate pair.
std::wstring Wide(const std::string& text) {
    const std::u16string units = zentab::TextToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

std::vector<std::string> Split(const std::string& text, const char* separator) {
    std::vector<std::string> parts;
    const std::size_t width = std::char_traits<char>::length(separator);
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) {
            return parts;
        }
        at = end + width;
    }
}

// The colours a read-only box takes from the dialog; the brush of its
// background.
HBRUSH BoxColours(HWND box, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(box), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(box)));
    return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

}  // namespace

void CValueBox::PreSubclassWindow() {
    // The dialog gave the box its font before this object saw its messages.
    m_font = reinterpret_cast<HFONT>(CallSuper(WM_GETFONT));
    Metrics();
}

void CValueBox::SetTabStops(std::vector<int> stops) {
    m_stopUnits = std::move(stops);
    Metrics();
}

void CValueBox::Metrics() {
    m_stops.clear();
    for (int stop : m_stopUnits) {
        RECT r{stop, 0, 0, 0};
        ::MapDialogRect(::GetParent(m_hWnd), &r);
        m_stops.push_back(r.left);
    }
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = m_font ? SelectObject(dc, m_font) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m_lineHeight = std::max<int>(1, metrics.tmHeight);
    // An edit box keeps about this much from its left edge.
    m_margin = std::max<int>(1, metrics.tmAveCharWidth / 3);
    m_gap = std::max<int>(1, metrics.tmAveCharWidth);
    if (!GetCharWidth32W(dc, 0, 127, m_asciiWidths)) {
        std::fill(std::begin(m_asciiWidths), std::end(m_asciiWidths), 0);
    }
    for (Line& line : m_lines) {
        Layout(line, dc);
    }
    if (old) {
        SelectObject(dc, old);
    }
    ::ReleaseDC(m_hWnd, dc);
    Invalidate();
}

// The width of `text` in the box's font; `dc`, null until it is needed, is
// the caller's to release.
int CValueBox::Width(const std::wstring& text, HDC& dc) const {
    int width = 0;
    for (wchar_t c : text) {
        if (c >= 128 || m_asciiWidths[c] == 0) {
            if (!dc) {
                dc = ::GetDC(m_hWnd);
                SelectObject(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
            }
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            return size.cx;
        }
        width += m_asciiWidths[c];
    }
    return width;
}

// Each cell at its tab stop, or, when the cell before is wider than its
// column, at the next stop past it, as an edit box places text after a tab.
void CValueBox::Layout(Line& line, HDC& dc) const {
    int x = m_margin;
    std::size_t stop = 0;
    for (Cell& cell : line) {
        cell.x = x;
        const int end = x + Width(cell.shown, dc) + m_gap;
        while (stop < m_stops.size() && m_stops[stop] < end) {
            ++stop;
        }
        x = stop < m_stops.size() ? m_stops[stop++] : end;
        cell.right = x;
    }
}

void CValueBox::SetValues(const std::string& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    // As an edit box given a new text, the selection goes.
    if (m_selected) {
        InvalidateCell(m_selected->first, m_selected->second);
        m_selected.reset();
    }
    const std::vector<std::string> lines = Split(text, "\r\n");
    HDC dc = nullptr;  // asked for only when a value is not all ASCII
    const RECT client = GetClientRect();
    // What changed, invalidated at once: each invalidation is a call to the
    // system.
    RECT dirty{0, 0, 0, 0};
    const std::size_t count = std::max(lines.size(), m_lines.size());
    m_lines.resize(lines.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int top = static_cast<int>(i) * m_lineHeight;
        if (i >= lines.size()) {
            // A line that went: its whole width.
            const RECT gone{0, top, client.right, top + m_lineHeight};
            UnionRect(&dirty, &dirty, &gone);
            continue;
        }
        const std::vector<std::string> cells = Split(lines[i], "\t");
        Line& line = m_lines[i];
        std::size_t first = 0;  // the first cell that changed
        while (first < cells.size() && first < line.size() && cells[first] == line[first].text) {
            ++first;
        }
        if (first == cells.size() && first == line.size()) {
            continue;
        }
        const int from = first < line.size() ? line[first].x : line.empty() ? 0 : line.back().right;
        line.resize(cells.size());
        for (std::size_t c = first; c < cells.size(); ++c) {
            line[c].text = cells[c];
            line[c].shown = Wide(cells[c]);
        }
        Layout(line, dc);
        // From the first cell that changed: the cells after it may have moved.
        const RECT changed{
            std::max(0, std::min(from, line[std::min(first, line.size() - 1)].x) - m_margin), top,
            client.right, top + m_lineHeight};
        UnionRect(&dirty, &dirty, &changed);
    }
    if (!IsRectEmpty(&dirty)) {
        Invalidate(&dirty);
    }
    if (dc) {
        ::ReleaseDC(m_hWnd, dc);
    }
}

std::string CValueBox::Selected() const {
    return m_selected ? m_lines[m_selected->first][m_selected->second].text : std::string();
}

RECT CValueBox::CellRect(std::size_t line, std::size_t cell) const {
    const Cell& c = m_lines[line][cell];
    const int top = static_cast<int>(line) * m_lineHeight;
    return {c.x - m_margin, top, c.right, top + m_lineHeight};
}

void CValueBox::InvalidateCell(std::size_t line, std::size_t cell) {
    if (line < m_lines.size() && cell < m_lines[line].size()) {
        const RECT r = CellRect(line, cell);
        Invalidate(&r);
    }
}

void CValueBox::Select(std::size_t line, std::size_t cell) {
    if (m_selected) {
        InvalidateCell(m_selected->first, m_selected->second);
    }
    m_selected.emplace(line, cell);
    InvalidateCell(line, cell);
}

void CValueBox::SelectAt(POINT point) {
    const std::size_t line = static_cast<std::size_t>(std::max(0L, point.y) / m_lineHeight);
    if (line >= m_lines.size()) {
        return;
    }
    for (std::size_t cell = 0; cell < m_lines[line].size(); ++cell) {
        const Cell& c = m_lines[line][cell];
        if (point.x < c.right || cell + 1 == m_lines[line].size()) {
            if (!c.text.empty()) {
                Select(line, cell);
            }
            return;
        }
    }
}

// To the next value that is not empty in the key's direction.
void CValueBox::MoveSelection(UINT key) {
    std::size_t line = m_selected ? m_selected->first : 0;
    std::size_t cell = m_selected ? m_selected->second : 0;
    const auto has = [&](std::size_t l, std::size_t c) {
        return l < m_lines.size() && c < m_lines[l].size() && !m_lines[l][c].text.empty();
    };
    if (!m_selected) {
        for (; line < m_lines.size(); ++line) {
            for (cell = 0; cell < m_lines[line].size(); ++cell) {
                if (has(line, cell)) {
                    Select(line, cell);
                    return;
                }
            }
        }
        return;
    }
    for (;;) {
        if (key == VK_LEFT && cell > 0) {
            --cell;
        } else if (key == VK_RIGHT && cell + 1 < m_lines[line].size()) {
            ++cell;
        } else if (key == VK_UP && line > 0) {
            --line;
        } else if (key == VK_DOWN && line + 1 < m_lines.size()) {
            ++line;
        } else {
            return;
        }
        if (has(line, cell)) {
            Select(line, cell);
            return;
        }
    }
}

// A line of ASCII values in one call, each character placed by its advance,
// the last of a value's reaching the next value: drawing costs by the call.
// False for a line that holds other characters, which the caller draws a
// value at a time.
bool CValueBox::DrawLine(HDC dc, const Line& line, int top, const RECT& row) const {
    std::wstring text;
    std::vector<INT> advances;
    int start = 0, pen = 0;
    for (std::size_t c = 0; c < line.size(); ++c) {
        if (text.empty()) {
            start = pen = line[c].x;
        } else {
            // Up to where this value starts.
            advances.back() += std::max(0, line[c].x - pen);
            pen = std::max(pen, line[c].x);
        }
        for (wchar_t unit : line[c].shown) {
            if (unit >= 128 || m_asciiWidths[unit] == 0) {
                return false;
            }
            text += unit;
            advances.push_back(m_asciiWidths[unit]);
            pen += m_asciiWidths[unit];
        }
    }
    ExtTextOutW(dc, start, top, ETO_CLIPPED | ETO_OPAQUE, &row, text.c_str(),
                static_cast<UINT>(text.size()), advances.empty() ? nullptr : advances.data());
    return true;
}

void CValueBox::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    const RECT client = GetClientRect();
    HBRUSH background = BoxColours(m_hWnd, dc);
    const COLORREF text = GetTextColor(dc);
    HGDIOBJ old = m_font ? SelectObject(dc, m_font) : nullptr;
    const bool focused = HasFocus();
    for (std::size_t l = 0; l <= m_lines.size(); ++l) {
        const int top = static_cast<int>(l) * m_lineHeight;
        if (top >= paint.rcPaint.bottom) {
            break;
        }
        const RECT row{client.left, top, client.right,
                       l < m_lines.size() ? top + m_lineHeight : client.bottom};
        if (row.bottom <= paint.rcPaint.top) {
            continue;
        }
        if (l == m_lines.size()) {
            FillRect(dc, &row, background);
            break;
        }
        const Line& line = m_lines[l];
        // The background's colour, as the dialog gave it for the box.
        SetBkMode(dc, OPAQUE);
        if (!DrawLine(dc, line, top, row)) {
            FillRect(dc, &row, background);
            SetBkMode(dc, TRANSPARENT);
            for (std::size_t c = 0; c < line.size(); ++c) {
                RECT box = CellRect(l, c);
                // The last value may run to the edge.
                box.right = c + 1 < line.size() ? std::min(box.right, client.right) : client.right;
                ExtTextOutW(dc, line[c].x, top, ETO_CLIPPED, &box, line[c].shown.c_str(),
                            static_cast<UINT>(line[c].shown.size()), nullptr);
            }
        }
        if (focused && m_selected && m_selected->first == l) {
            const Cell& cell = line[m_selected->second];
            SIZE size{};
            GetTextExtentPoint32W(dc, cell.shown.c_str(), static_cast<int>(cell.shown.size()),
                                  &size);
            const RECT mark{cell.x, top, cell.x + size.cx, top + m_lineHeight};
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            ExtTextOutW(dc, cell.x, top, ETO_CLIPPED | ETO_OPAQUE, &mark, cell.shown.c_str(),
                        static_cast<UINT>(cell.shown.size()), nullptr);
            SetTextColor(dc, text);
            BoxColours(m_hWnd, dc);
        }
    }
    if (old) {
        SelectObject(dc, old);
    }
    EndPaint(m_hWnd, &paint);
}

bool CValueBox::OnMessage(Message& m) {
    switch (m.message) {
        case WM_PAINT:
            Paint();
            m.result = 0;
            return true;
        case WM_ERASEBKGND:
            m.result = 1;  // painting fills every pixel
            return true;
        case WM_SETFONT:
            m_font = reinterpret_cast<HFONT>(m.wParam);
            Metrics();
            m.result = 0;
            return true;
        case WM_GETFONT:
            m.result = reinterpret_cast<LRESULT>(m_font);
            return true;
        case WM_SETTEXT: {
            const auto* wide = reinterpret_cast<const wchar_t*>(m.lParam);
            const std::u16string units(wide ? reinterpret_cast<const char16_t*>(wide) : u"");
            SetValues(zentab::Utf16ToText(units));
            m.result = TRUE;
            return true;
        }
        case WM_GETTEXTLENGTH:
            m.result = static_cast<LRESULT>(Wide(m_text).size());
            return true;
        case WM_GETTEXT: {
            const std::wstring wide = Wide(m_text);
            const std::size_t room = static_cast<std::size_t>(m.wParam);
            auto* out = reinterpret_cast<wchar_t*>(m.lParam);
            if (room == 0 || !out) {
                m.result = 0;
                return true;
            }
            const std::size_t count = std::min(wide.size(), room - 1);
            std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(count), out);
            out[count] = L'\0';
            m.result = static_cast<LRESULT>(count);
            return true;
        }
        case WM_GETDLGCODE:
            m.result = DLGC_WANTARROWS;
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus();
            SelectAt({GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
            m.result = 0;
            return true;
        case WM_KEYDOWN:
            MoveSelection(static_cast<UINT>(m.wParam));
            m.result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The selection shows while the box has the focus.
            if (m_selected) {
                InvalidateCell(m_selected->first, m_selected->second);
            }
            m.result = 0;
            return true;
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
        case WM_CHAR:
        case WM_CONTEXTMENU:
        case EM_SETSEL:
        case EM_REPLACESEL:
            // The edit box underneath holds no text of ours.
            m.result = 0;
            return true;
        default:
            return CWnd::OnMessage(m);
    }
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

void CCharacterDetailsDialog::Fill() {
    const CharacterDetails& d = m_details;
    HFONT glyphFont = GlyphFont();
    if (glyphFont != m_glyphBoxFont) {
        m_glyphBoxFont = glyphFont;
        m_glyph.SetFont(glyphFont);
    }
    if (d.shown != m_glyphText) {
        m_glyphText = d.shown;
        // Code page 936's characters are all in the face; the others may
        // need another.
        m_glyph.SetFallback(!zentab::FitsCodePage936(d.shown));
        m_glyph.SetWindowText(Wide(d.shown));
    }
    m_unicode.SetValues(m_shown ? d.unicode : Cp936(u"在字符框中输入或选择字符，这里显示它的详情"));
    std::vector<std::string> han, forms, formLabels;
    std::vector<DetailLine> lines = AllFurtherLines(d);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < kHanLineCount) {
            han.push_back(std::move(lines[i].value));
        } else if (i != kWideEscapeLine || !lines[i].value.empty()) {
            // The escape of a character beyond the first plane is there
            // only for such a character.
            formLabels.push_back(std::move(lines[i].label));
            forms.push_back(std::move(lines[i].value));
        }
    }
    // Only a Han character has these lines; others leave no empty labels.
    // The labels go by their text: hiding a window repaints its parent.
    const bool isHan = !Lines(han, "").empty();
    if (isHan != m_hanRows) {
        m_hanRows = isHan;
        m_hanLabels.SetWindowText(isHan ? m_hanLabelsText : std::string());
    }
    m_han.SetValues(Lines(han, "\r\n"));
    const std::string labels = Lines(formLabels, "\n");
    if (labels != m_formLabelsText) {
        m_formLabelsText = labels;
        m_formLabels.SetWindowText(labels);
    }
    m_forms.SetValues(Lines(forms, "\r\n"));
    std::vector<std::string> rows;
    for (auto cell = d.codes.begin(); cell != d.codes.end(); cell += zentab::kRadixCount) {
        rows.push_back(Lines({cell, cell + zentab::kRadixCount}, "\t"));
    }
    m_grid.SetValues(Lines(rows, "\r\n"));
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
    ::SetWindowTextW(GetDlgItem(IDC_DETAIL_RESULT), Wide(shown).c_str());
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

CValueBox* CCharacterDetailsDialog::FocusedValue() {
    for (CValueBox* box : {&m_unicode, &m_han, &m_grid, &m_forms}) {
        if (box->HasFocus()) {
            return box;
        }
    }
    return nullptr;
}

BOOL CCharacterDetailsDialog::PreTranslateMessage(MSG* message) {
    if (IsCtrlKeyDown(*message, 'C')) {
        // A value the user selected is copied alone: a value box's cell, or
        // what is selected in the code field, which its box copies.
        if (CValueBox* box = FocusedValue()) {
            const std::string value = box->Selected();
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
