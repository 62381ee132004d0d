#include "details/win/details_panel.h"

#include <usp10.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/text.h"
#include "win/font_fallback.h"

namespace {

// The text's bytes to what a window shows, losslessly: a character beyond
// the first plane is a surrogate pair.
std::wstring Wide(const std::string& text) {
    const std::u16string units = zentab::TextToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

// The colours the dialog gives its statics; the brush of their background.
HBRUSH PanelColours(HWND panel, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(panel), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(panel)));
    return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

const wchar_t kEllipsis = L'\u2026';

// The places in dialog units, from the panel's top left; a line is 8 units
// high, the height of the dialog's font.
constexpr int kGlyphWidth = 60, kGlyphHeight = 42;
constexpr int kTopLabelsX = 66, kTopValuesX = 98;
constexpr int kTableY = 45;  // the grid's heading line
constexpr int kRowLabelsX = 7;
constexpr int kFormsSecondColumnX = 150;
constexpr std::size_t kFormRows = 3;
constexpr int kLabelGap = 6;  // between a form's label and its value

}  // namespace

void CDetailsPanel::PreSubclassWindow() {
    // The dialog gave the panel its font before this object saw its messages.
    m_font = reinterpret_cast<HFONT>(CallSuper(WM_GETFONT));
    m_tableTitle = Wide(Cp936(u"编码"));
    for (int radix = 0; radix < zentab::kRadixCount; ++radix) {
        m_radixHeads[radix] = Wide(RadixLabel(static_cast<zentab::Radix>(radix)));
    }
    m_blocks[kTop].values = m_blocks[kGrid].values = m_blocks[kForms].values = true;
    m_blocks[kTop].cut = m_blocks[kGrid].cut = true;
    m_blocks[kForms].interleaved = true;
    if (m_tips.Create(this, TTS_NOPREFIX)) {
        for (UINT id = 0; id < kTipCount; ++id) {
            m_tips.AddTool(this, std::string(), RECT{}, id);
        }
    }
    m_tipTexts.assign(kTipCount, std::wstring());
    Metrics();
    Show(nullptr);
}

void CDetailsPanel::SetGlyphFonts(const GlyphFonts& fonts) {
    m_glyphFonts = fonts;
    Dirty(m_glyphRect);
    InvalidateDirty();
}

int CDetailsPanel::Dlu(int units, bool vertical) const {
    return vertical ? MulDiv(units, m_lineHeight, 8) : MulDiv(units, m_baseX, 4);
}

void CDetailsPanel::Metrics() {
    // Text is measured on a memory DC of the panel's own: asking the system
    // for the window's DC is a call to the server on every move.
    if (!m_measure) {
        m_measure = CreateCompatibleDC(nullptr);
    }
    HDC dc = m_measure;
    SelectObject(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m_lineHeight = std::max<int>(1, metrics.tmHeight);
    // As the dialog reckons its horizontal unit from its font.
    const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32W(dc, letters, 52, &size);
    m_baseX = std::max<int>(1, (size.cx / 26 + 1) / 2);
    // An edit box keeps about this much from its left edge.
    m_margin = std::max<int>(1, metrics.tmAveCharWidth / 3);
    m_gap = std::max<int>(1, metrics.tmAveCharWidth);
    for (Block& block : m_blocks) {
        block.gap = m_gap;
    }
    if (!GetCharWidth32W(dc, 0, 127, m_asciiWidths)) {
        std::fill(std::begin(m_asciiWidths), std::end(m_asciiWidths), 0);
    }
    GetTextExtentPoint32W(dc, &kEllipsis, 1, &size);
    m_ellipsisWidth = size.cx;
    Place();
}

void CDetailsPanel::Place() {
    const RECT client = GetClientRect();
    m_glyphRect = {0, 0, Dlu(kGlyphWidth, false), Dlu(kGlyphHeight, true)};
    const int top = Dlu(1, true);
    m_blocks[kTopLabels].left = Dlu(kTopLabelsX, false);
    m_blocks[kTop].left = Dlu(kTopValuesX, false);
    m_blocks[kTopLabels].top = m_blocks[kTop].top = top;
    // The grid as a table: a heading line, a rule, a row per code type, a
    // rule; no frame around it, whose title would take a line of its own.
    const int headTop = Dlu(kTableY, true);
    m_rules[0] = headTop + m_lineHeight + Dlu(1, true);
    const int rowsTop = m_rules[0] + 2 + Dlu(1, true);
    m_rules[1] = rowsTop + zentab::kCodeTypeCount * m_lineHeight + Dlu(1, true);
    m_table = {0, headTop, client.right, m_rules[1] + 2};
    PlaceGrid(client.right);
    m_blocks[kRowLabels].top = m_blocks[kGrid].top = rowsTop;
    // The forms in two columns, each value after the longest label of its
    // column.
    const std::vector<DetailLine> lines = AllFurtherLines(CharacterDetails());
    int widths[2] = {0, 0};
    for (std::size_t i = kHanLineCount; i < lines.size(); ++i) {
        int& width = widths[(i - kHanLineCount) / kFormRows];
        width = std::max(width, Width(Wide(lines[i].label)));
    }
    Block& labels = m_blocks[kFormLabels];
    Block& forms = m_blocks[kForms];
    labels.left = Dlu(kRowLabelsX, false);
    labels.top = forms.top = m_table.bottom + Dlu(2, true);
    const int second = Dlu(kFormsSecondColumnX, false);
    labels.stops = {second};
    const int gap = Dlu(kLabelGap, false);
    forms.left = labels.left + widths[0] + gap;
    forms.stops = {second + widths[1] + gap};
    for (Block& block : m_blocks) {
        block.right = client.right;
        for (Line& line : block.lines) {
            Layout(block, line);
        }
    }
    if (m_tips.m_hWnd) {
        // A long definition wraps in its tooltip, about as wide as the panel.
        m_tips.SendMessage(TTM_SETMAXTIPWIDTH, 0, Dlu(300, false));
    }
    for (UINT id = 0; id < kTopTips && m_tips.m_hWnd; ++id) {
        RECT line = LineRect(m_blocks[kTop], id);
        line.left = m_blocks[kTopLabels].left;
        m_tips.SetToolRect(this, id, line);
    }
    for (UINT id = kTopTips; id < kTipCount && m_tips.m_hWnd; ++id) {
        const int cell = static_cast<int>(id - kTopTips);
        RECT rect = GridColumnRect(static_cast<zentab::Radix>(cell % zentab::kRadixCount));
        rect.top = m_blocks[kGrid].top + cell / zentab::kRadixCount * m_lineHeight;
        rect.bottom = rect.top + m_lineHeight;
        m_tips.SetToolRect(this, id, rect);
    }
    UpdateTips();
    m_dirty.clear();
    Invalidate();
}

// The grid's columns where the longest value of each fits whole in the
// panel's font, a four-byte code's: a column wide enough for the values of
// the character shown would move at every caret move, and fixed places in
// dialog units do not follow the font's digits. What room is left goes
// between the columns.
void CDetailsPanel::PlaceGrid(int right) {
    const auto widest = [&](const char* digits) {
        int width = 0;
        for (const char* c = digits; *c; ++c) {
            width = std::max(width, m_asciiWidths[static_cast<unsigned char>(*c)]);
        }
        return width;
    };
    const int colon = m_asciiWidths[static_cast<unsigned char>(':')];
    // Four fields of a byte each, a colon between; hex runs its fields
    // together.
    const int values[zentab::kRadixCount] = {
        4 * 8 * widest("01") + 3 * colon,
        4 * 3 * widest("01234567") + 3 * colon,
        4 * 3 * widest("0123456789") + 3 * colon,
        8 * widest("0123456789ABCDEF"),
    };
    int columns = 0;
    for (int radix = 0; radix < zentab::kRadixCount; ++radix) {
        m_gridWidths[radix] = std::max(values[radix], Width(m_radixHeads[radix]));
        columns += m_gridWidths[radix];
    }
    CharacterDetails bestFit;
    bestFit.big5BestFit = true;
    int labels = Width(m_tableTitle);
    for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
        labels = std::max(labels,
                          Width(Wide(GridRowLabel(bestFit, static_cast<zentab::CodeType>(type)))));
    }
    // From the labels' left edge to the panel's right edge: each text after
    // its margin, a gap between, a margin after the last.
    Block& grid = m_blocks[kGrid];
    const auto needed = [&](int gap) {
        return labels + columns + zentab::kRadixCount * gap + 2 * m_margin;
    };
    int left = Dlu(kRowLabelsX, false);
    grid.gap = m_gap;
    if (right - left < needed(grid.gap)) {
        // Too narrow: the labels to the panel's edge, a space between the
        // columns.
        left = std::max(0, right - needed(grid.gap));
        const int space = std::max(1, m_asciiWidths[static_cast<unsigned char>(' ')]);
        if (right - left < needed(grid.gap)) {
            grid.gap = std::min(grid.gap, space);
            left = std::max(0, right - needed(grid.gap));
        }
    }
    const int lack = right - left - needed(grid.gap);
    // Where even that is too narrow, the binary column gives up the room it
    // lacks, and a four-byte code's binary value is cut between two fields.
    const int spare = std::max(0, lack) / (zentab::kRadixCount - 1);
    m_gridWidths[0] += std::min(0, lack);
    m_blocks[kRowLabels].left = left;
    m_radixX[0] = left + labels + grid.gap;
    for (int radix = 1; radix < zentab::kRadixCount; ++radix) {
        m_radixX[radix] = m_radixX[radix - 1] + m_gridWidths[radix - 1] + grid.gap + spare;
    }
    grid.left = m_radixX[0];
    // Where the text of each column after the first starts, under its
    // heading.
    grid.stops.clear();
    for (int radix = 1; radix < zentab::kRadixCount; ++radix) {
        grid.stops.push_back(m_radixX[radix] + m_margin);
    }
}

// The width of `text` in the panel's font.
int CDetailsPanel::Width(const std::wstring& text) const {
    int width = 0;
    for (wchar_t c : text) {
        if (c >= 128 || m_asciiWidths[c] == 0) {
            SIZE size{};
            GetTextExtentPoint32W(m_measure, text.c_str(), static_cast<int>(text.size()), &size);
            return size.cx;
        }
        width += m_asciiWidths[c];
    }
    return width;
}

// Each cell at its tab stop, or, when the cell before is wider than its
// column, at the next stop past it, as an edit box places text after a tab.
// In a block that cuts, a value too long for the panel ends at a word, with
// an ellipsis.
void CDetailsPanel::Layout(Block& block, Line& line) const {
    int x = block.left + m_margin;
    std::size_t stop = 0;
    for (Cell& cell : line) {
        cell.x = x;
        cell.drawn = cell.shown;
        int width = Width(cell.shown);
        // Up to the next stop, where one follows, or to the edge.
        while (stop < block.stops.size() && block.stops[stop] <= x) {
            ++stop;
        }
        const int room = stop < block.stops.size() ? block.stops[stop] - x - block.gap
                                                   : block.right - x - m_margin;
        if (block.cut && width > room && !cell.shown.empty()) {
            int fit = 0;
            SIZE size{};
            GetTextExtentExPointW(m_measure, cell.shown.c_str(),
                                  static_cast<int>(cell.shown.size()),
                                  std::max(0, room - m_ellipsisWidth), &fit, nullptr, &size);
            std::size_t end = static_cast<std::size_t>(std::max(0, fit));
            if (end > 0 && end < cell.shown.size() && cell.shown[end - 1] >= 0xD800 &&
                cell.shown[end - 1] < 0xDC00) {
                --end;  // not half of a pair
            }
            // At a word, where the value has words, or between a code's
            // fields.
            const std::size_t space = cell.shown.find_last_of(L" :", end);
            if (space != std::wstring::npos && space > 0 && end < cell.shown.size() &&
                cell.shown[end] != L' ' && cell.shown[end] != L':') {
                end = space;
            }
            while (end > 0 && (cell.shown[end - 1] == L' ' || cell.shown[end - 1] == L',' ||
                               cell.shown[end - 1] == L';' || cell.shown[end - 1] == L':')) {
                --end;
            }
            cell.drawn = cell.shown.substr(0, end) + kEllipsis;
            width = Width(cell.drawn);
        }
        cell.width = width;
        const int end = x + width + block.gap;
        while (stop < block.stops.size() && block.stops[stop] < end) {
            ++stop;
        }
        x = stop < block.stops.size() ? block.stops[stop++] : end;
        // Up to where the next cell's margin starts, the last one's no further
        // than the edge.
        cell.right = std::min(x - m_margin, block.right);
    }
}

RECT CDetailsPanel::LineRect(const Block& block, std::size_t line) const {
    const int top = block.top + static_cast<int>(line) * m_lineHeight;
    return {block.left, top, block.right, top + m_lineHeight};
}

RECT CDetailsPanel::TextRect(const Block& block, std::size_t line, const Cell& cell) const {
    const int top = block.top + static_cast<int>(line) * m_lineHeight;
    // A glyph may stand out a little past its advance.
    return {std::max(0, cell.x - m_margin), top,
            std::min(block.right, cell.x + cell.width + m_margin), top + m_lineHeight};
}

RECT CDetailsPanel::CellRect(const Block& block, std::size_t line, std::size_t cell) const {
    const Cell& c = block.lines[line][cell];
    const int top = block.top + static_cast<int>(line) * m_lineHeight;
    return {c.x - m_margin, top, c.right, top + m_lineHeight};
}

void CDetailsPanel::Dirty(const RECT& rect) {
    if (!IsRectEmpty(&rect)) {
        m_dirty.push_back(rect);
    }
}

// What changed, invalidated in one call to the system, as a region: a bounding
// rectangle would repaint the labels between the values too.
void CDetailsPanel::InvalidateDirty() {
    if (m_dirty.empty()) {
        return;
    }
    HRGN region = CreateRectRgnIndirect(&m_dirty[0]);
    HRGN part = CreateRectRgn(0, 0, 0, 0);
    for (std::size_t i = 1; i < m_dirty.size(); ++i) {
        SetRectRgn(part, m_dirty[i].left, m_dirty[i].top, m_dirty[i].right, m_dirty[i].bottom);
        CombineRgn(region, region, part, RGN_OR);
    }
    ::InvalidateRgn(m_hWnd, region, FALSE);
    DeleteObject(part);
    DeleteObject(region);
    m_dirty.clear();
}

void CDetailsPanel::SetLines(std::size_t b, const std::vector<std::vector<std::string>>& lines) {
    Block& block = m_blocks[b];
    const std::size_t count = std::max(lines.size(), block.lines.size());
    block.lines.resize(std::max(lines.size(), block.lines.size()));
    for (std::size_t i = 0; i < count; ++i) {
        static const std::vector<std::string> kNone;
        const std::vector<std::string>& cells = i < lines.size() ? lines[i] : kNone;
        Line& line = block.lines[i];
        std::size_t first = 0;  // the first cell that changed
        while (first < cells.size() && first < line.size() && cells[first] == line[first].text) {
            ++first;
        }
        if (first == cells.size() && first == line.size()) {
            continue;
        }
        // As a box given a new text, the selection goes.
        if (m_selected && m_selected->block == b && m_selected->line == i) {
            Dirty(CellRect(block, i, m_selected->cell));
            m_selected.reset();
            if (m_focused) {
                Dirty(GetClientRect());  // the focus rectangle comes back
            }
        }
        // Each cell from the first that changed, where it stood and where it
        // stands: the cells after it may have moved. Only their text, so
        // that the labels beside them are not drawn again; the forms' second
        // column has its labels between, so there a cell is a rectangle of
        // its own.
        const auto Join = [&](RECT& changed, const RECT& cell) {
            if (block.interleaved) {
                Dirty(cell);
            } else {
                UnionRect(&changed, &changed, &cell);
            }
        };
        RECT changed{};
        for (std::size_t c = first; c < line.size(); ++c) {
            Join(changed, TextRect(block, i, line[c]));
        }
        line.resize(cells.size());
        for (std::size_t c = first; c < cells.size(); ++c) {
            line[c].text = cells[c];
            line[c].shown = Wide(cells[c]);
        }
        Layout(block, line);
        for (std::size_t c = first; c < line.size(); ++c) {
            Join(changed, TextRect(block, i, line[c]));
        }
        // To the end of the line: a run of Chinese text may be drawn a little
        // wider than the memory DC measured it, and its end would stay unpainted.
        if (!IsRectEmpty(&changed)) {
            changed.right = block.right;
        }
        Dirty(changed);
    }
    block.lines.resize(lines.size());
}

HFONT CDetailsPanel::GlyphFont() const {
    if (!m_shown) {
        return m_glyphFonts.common;
    }
    if (m_details.escaped) {
        return m_glyphFonts.escape;
    }
    // A character that 宋体 lacks takes the first face that has it: on
    // Windows SimSun-ExtB for the ideographs beyond the first plane and Segoe
    // UI Emoji for emoji.
    if (const wchar_t* face = CFontFallback::FaceFor(m_glyphFonts.common, m_details.codePoint)) {
        return CFontFallback::FontIn(m_glyphFonts.common, face);
    }
    return m_glyphFonts.common;
}

void CDetailsPanel::Show(const CharacterDetails* details) {
    m_shown = details != nullptr;
    m_details = details ? *details : CharacterDetails();
    const CharacterDetails& d = m_details;
    const std::wstring glyph = Wide(d.shown);
    if (glyph != m_glyph) {
        m_glyph = glyph;
        // Code page 936's characters are all in the face; the others may
        // need another.
        m_glyphFallback = !zentab::FitsCodePage936(d.shown);
        Dirty(m_glyphRect);
    }
    std::vector<DetailLine> further = AllFurtherLines(d);
    std::vector<std::vector<std::string>> topLabels, top, formLabels(kFormRows), forms(kFormRows);
    if (!m_shown) {
        // What the panel is for, where its values will stand, under no label.
        topLabels.push_back({Cp936(u"在字符框中输入或选择字符，这里显示它的详情")});
    } else {
        topLabels.push_back({"Unicode"});
        top.push_back({d.unicode});
        // Only a Han character has these lines; others leave no empty labels.
        bool han = false;
        for (std::size_t i = 0; i < kHanLineCount; ++i) {
            han = han || !further[i].value.empty();
        }
        // A Han character the data gives no reading or definition (𠮷) has
        // no label standing alone either; the lines keep their places.
        for (std::size_t i = 0; i < kHanLineCount; ++i) {
            topLabels.push_back(
                {han && !further[i].value.empty() ? further[i].label : std::string()});
            top.push_back({further[i].value});
        }
    }
    for (std::size_t i = kHanLineCount; i < further.size(); ++i) {
        const std::size_t row = (i - kHanLineCount) % kFormRows;
        // A form the character lacks (the escape of a character beyond the
        // first plane, a lone surrogate's C string, references and URL
        // encoding) has no label; the other forms keep their places.
        const bool there = m_shown && !further[i].value.empty();
        formLabels[row].push_back(there ? further[i].label : std::string());
        forms[row].push_back(further[i].value);
    }
    SetLines(kTopLabels, topLabels);
    SetLines(kTop, top);
    SetLines(kFormLabels, formLabels);
    SetLines(kForms, forms);
    std::vector<std::vector<std::string>> rows;
    // A BIG-5 best fit is marked in its row's label.
    for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
        rows.push_back({GridRowLabel(d, static_cast<zentab::CodeType>(type))});
    }
    SetLines(kRowLabels, rows);
    rows.clear();
    for (auto cell = d.codes.begin(); cell != d.codes.end(); cell += zentab::kRadixCount) {
        rows.emplace_back(cell, cell + zentab::kRadixCount);
    }
    SetLines(kGrid, rows);
    UpdateTips();
    InvalidateDirty();
}

void CDetailsPanel::UpdateTips() {
    if (!m_tips.m_hWnd) {
        return;
    }
    for (std::size_t i = 0; i < m_tipTexts.size(); ++i) {
        const Cell* cell = TipCell(i);
        const std::wstring tip = cell && cell->drawn != cell->shown ? cell->shown : std::wstring();
        if (tip != m_tipTexts[i]) {
            m_tipTexts[i] = tip;
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            tool.hwnd = m_hWnd;
            tool.uId = i;
            tool.lpszText = m_tipTexts[i].data();
            m_tips.SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

// The value that tooltip `id` gives whole where it is cut: a line of the top
// block, or a cell of the grid.
const CDetailsPanel::Cell* CDetailsPanel::TipCell(std::size_t id) const {
    const Block& block = m_blocks[id < kTopTips ? kTop : kGrid];
    const std::size_t line = id < kTopTips ? id : (id - kTopTips) / zentab::kRadixCount;
    const std::size_t cell = id < kTopTips ? 0 : (id - kTopTips) % zentab::kRadixCount;
    if (line < block.lines.size() && cell < block.lines[line].size()) {
        return &block.lines[line][cell];
    }
    return nullptr;
}

std::string CDetailsPanel::Text() const {
    if (!m_shown) {
        return m_blocks[kTopLabels].lines.empty() ? std::string()
                                                  : m_blocks[kTopLabels].lines[0][0].text;
    }
    std::string text = Cp936(u"字符") + "\t" + m_details.shown + "\r\n";
    const auto labelled = [&](const std::string& label, const std::string& value) {
        if (!value.empty()) {
            text += label + "\t" + value + "\r\n";
        }
    };
    const Block& labels = m_blocks[kTopLabels];
    const Block& top = m_blocks[kTop];
    for (std::size_t i = 0; i < top.lines.size() && i < labels.lines.size(); ++i) {
        labelled(labels.lines[i][0].text, top.lines[i][0].text);
    }
    for (int radix = 0; radix < zentab::kRadixCount; ++radix) {
        text += "\t" + RadixLabel(static_cast<zentab::Radix>(radix));
    }
    text += "\r\n";
    const Block& rows = m_blocks[kRowLabels];
    const Block& grid = m_blocks[kGrid];
    for (std::size_t i = 0; i < grid.lines.size() && i < rows.lines.size(); ++i) {
        text += rows.lines[i][0].text;
        for (const Cell& cell : grid.lines[i]) {
            text += "\t" + cell.text;
        }
        text += "\r\n";
    }
    // A column of the forms after the other.
    const Block& formLabels = m_blocks[kFormLabels];
    const Block& forms = m_blocks[kForms];
    for (std::size_t column = 0; column < 2; ++column) {
        for (std::size_t i = 0; i < forms.lines.size() && i < formLabels.lines.size(); ++i) {
            if (column < forms.lines[i].size() && column < formLabels.lines[i].size()) {
                labelled(formLabels.lines[i][column].text, forms.lines[i][column].text);
            }
        }
    }
    return text;
}

std::vector<std::wstring> CDetailsPanel::TopLinesDrawn() const {
    std::vector<std::wstring> lines;
    for (const Line& line : m_blocks[kTop].lines) {
        lines.push_back(line.empty() ? std::wstring() : line[0].drawn);
    }
    return lines;
}

std::vector<std::wstring> CDetailsPanel::LabelsDrawn() const {
    std::vector<std::wstring> labels;
    for (const std::size_t b : {kTopLabels, kFormLabels}) {
        for (const Line& line : m_blocks[b].lines) {
            for (const Cell& cell : line) {
                if (!cell.drawn.empty()) {
                    labels.push_back(cell.drawn);
                }
            }
        }
    }
    return labels;
}

std::string CDetailsPanel::TipText(std::size_t line) const {
    return line < kTopTips && m_tips.m_hWnd
               ? m_tips.GetToolText(const_cast<CDetailsPanel*>(this), static_cast<UINT>(line))
               : std::string();
}

std::string CDetailsPanel::GridTipText(zentab::CodeType type, zentab::Radix radix) const {
    const auto id =
        kTopTips + static_cast<UINT>(type) * zentab::kRadixCount + static_cast<UINT>(radix);
    return id < kTipCount && m_tips.m_hWnd
               ? m_tips.GetToolText(const_cast<CDetailsPanel*>(this), id)
               : std::string();
}

std::wstring CDetailsPanel::GridCellDrawn(zentab::CodeType type, zentab::Radix radix) const {
    const Cell* cell = TipCell(kTopTips + static_cast<std::size_t>(type) * zentab::kRadixCount +
                               static_cast<std::size_t>(radix));
    return cell ? cell->drawn : std::wstring();
}

RECT CDetailsPanel::GridCellRect(zentab::CodeType type, zentab::Radix radix) const {
    const Block& grid = m_blocks[kGrid];
    const auto line = static_cast<std::size_t>(type);
    const auto cell = static_cast<std::size_t>(radix);
    if (line < grid.lines.size() && cell < grid.lines[line].size()) {
        return CellRect(grid, line, cell);
    }
    return {};
}

RECT CDetailsPanel::GridColumnRect(zentab::Radix radix) const {
    const auto at = static_cast<int>(radix);
    if (at < 0 || at >= zentab::kRadixCount) {
        return {};
    }
    const int right = at + 1 < zentab::kRadixCount ? m_radixX[at + 1] : m_table.right;
    return {m_radixX[at], m_table.top, right, m_rules[1]};
}

const CDetailsPanel::Cell* CDetailsPanel::SelectedCell() const {
    if (!m_selected) {
        return nullptr;
    }
    const Block& block = m_blocks[m_selected->block];
    return &block.lines[m_selected->line][m_selected->cell];
}

std::string CDetailsPanel::Selected() const {
    const Cell* cell = SelectedCell();
    return cell ? cell->text : std::string();
}

void CDetailsPanel::Select(std::size_t block, std::size_t line, std::size_t cell) {
    if (m_selected) {
        Dirty(CellRect(m_blocks[m_selected->block], m_selected->line, m_selected->cell));
    } else if (m_focused) {
        Dirty(GetClientRect());  // the focus rectangle goes
    }
    m_selected = Selection{block, line, cell};
    Dirty(CellRect(m_blocks[block], line, cell));
    InvalidateDirty();
}

void CDetailsPanel::SelectAt(POINT point) {
    for (std::size_t b = 0; b < kBlockCount; ++b) {
        const Block& block = m_blocks[b];
        if (!block.values || point.y < block.top || point.x < block.left - m_margin) {
            continue;
        }
        const auto line = static_cast<std::size_t>((point.y - block.top) / m_lineHeight);
        if (line >= block.lines.size()) {
            continue;
        }
        const Line& cells = block.lines[line];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (point.x < cells[c].right || c + 1 == cells.size()) {
                if (!cells[c].text.empty()) {
                    Select(b, line, c);
                }
                return;
            }
        }
    }
}

// To the next value that is not empty in the key's direction, through the
// lines of values top to bottom.
void CDetailsPanel::MoveSelection(UINT key) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // block, line
    for (std::size_t b : {std::size_t{kTop}, std::size_t{kGrid}, std::size_t{kForms}}) {
        for (std::size_t l = 0; l < m_blocks[b].lines.size(); ++l) {
            lines.emplace_back(b, l);
        }
    }
    const auto has = [&](std::size_t at, std::size_t cell) {
        const Line& line = m_blocks[lines[at].first].lines[lines[at].second];
        return cell < line.size() && !line[cell].text.empty();
    };
    if (!m_selected) {
        for (std::size_t at = 0; at < lines.size(); ++at) {
            for (std::size_t cell = 0; cell < 8; ++cell) {
                if (has(at, cell)) {
                    Select(lines[at].first, lines[at].second, cell);
                    return;
                }
            }
        }
        return;
    }
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != std::make_pair(m_selected->block, m_selected->line)) {
        ++at;
    }
    std::size_t cell = m_selected->cell;
    for (;;) {
        const std::size_t width = m_blocks[lines[at].first].lines[lines[at].second].size();
        if (key == VK_LEFT && cell > 0) {
            --cell;
        } else if (key == VK_RIGHT && cell + 1 < width) {
            ++cell;
        } else if (key == VK_UP && at > 0) {
            --at;
        } else if (key == VK_DOWN && at + 1 < lines.size()) {
            ++at;
        } else {
            return;
        }
        if (has(at, cell)) {
            Select(lines[at].first, lines[at].second, cell);
            return;
        }
    }
}

void CDetailsPanel::DrawGlyph(HDC dc) {
    RECT box = m_glyphRect;
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (m_glyph.empty()) {
        return;
    }
    HFONT font = GlyphFont();
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    // The script processor takes a character beyond the first plane whole
    // and falls back to a face that has it; plain drawing would show each
    // surrogate as a box of its own. It costs more, so it is kept for those.
    if (m_glyphFallback &&
        SUCCEEDED(ScriptStringAnalyse(dc, m_glyph.c_str(), static_cast<int>(m_glyph.size()),
                                      static_cast<int>(m_glyph.size() * 3 / 2 + 16), -1,
                                      SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, &analysis))) {
        const SIZE* size = ScriptString_pSize(analysis);
        const int x = size ? (box.left + box.right - size->cx) / 2 : box.left;
        const int y = size ? (box.top + box.bottom - size->cy) / 2 : box.top;
        ScriptStringOut(analysis, x, y, 0, &box, 0, 0, FALSE);
        ScriptStringFree(&analysis);
    } else {
        DrawTextW(dc, m_glyph.c_str(), static_cast<int>(m_glyph.size()), &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (old) {
        SelectObject(dc, old);
    }
}

void CDetailsPanel::DrawTable(HDC dc) {
    // The heading line and the rules only where they are to be painted: the
    // values between them change far more often.
    const RECT heading{m_table.left, m_table.top, m_table.right, m_table.top + m_lineHeight};
    if (RectVisible(dc, &heading)) {
        TextOutW(dc, m_blocks[kRowLabels].left + m_margin, heading.top, m_tableTitle.c_str(),
                 static_cast<int>(m_tableTitle.size()));
        for (int radix = 0; radix < zentab::kRadixCount; ++radix) {
            TextOutW(dc, m_radixX[radix] + m_margin, heading.top, m_radixHeads[radix].c_str(),
                     static_cast<int>(m_radixHeads[radix].size()));
        }
    }
    for (int rule : m_rules) {
        RECT line{m_table.left, rule, m_table.right, rule + 2};
        if (RectVisible(dc, &line)) {
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        }
    }
}

void CDetailsPanel::DrawBlock(HDC dc, const Block& block, const RECT& area, bool focused) const {
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const RECT row = LineRect(block, l);
        if (row.top >= area.bottom) {
            break;
        }
        if (row.bottom <= area.top) {
            continue;
        }
        const Line& line = block.lines[l];
        // Only what the line's text covers: a label beside a value that
        // changed is not drawn again.
        const RECT covered{
            row.left, row.top,
            line.empty() ? row.left
                         : std::min<LONG>(row.right, line.back().x + line.back().width + m_margin),
            row.bottom};
        if (!RectVisible(dc, &covered)) {
            continue;
        }
        // A line of ASCII values in one call, each character placed by its
        // advance: drawing costs by the call.
        std::wstring text;
        std::vector<INT> advances;
        int start = 0, pen = 0;
        bool ascii = true;
        for (std::size_t c = 0; c < line.size() && ascii; ++c) {
            if (text.empty()) {
                start = pen = line[c].x;
            } else {
                advances.back() += std::max(0, line[c].x - pen);
                pen = std::max(pen, line[c].x);
            }
            for (wchar_t unit : line[c].drawn) {
                if (unit >= 128 || m_asciiWidths[unit] == 0) {
                    ascii = false;
                    break;
                }
                text += unit;
                advances.push_back(m_asciiWidths[unit]);
                pen += m_asciiWidths[unit];
            }
        }
        const RECT clip{0, row.top, block.right, row.bottom};
        if (ascii) {
            if (!text.empty()) {
                ExtTextOutW(dc, start, row.top, ETO_CLIPPED, &clip, text.c_str(),
                            static_cast<UINT>(text.size()), advances.data());
            }
        } else {
            for (std::size_t c = 0; c < line.size(); ++c) {
                RECT box = CellRect(block, l, c);
                // The last value may run to the edge.
                box.right = c + 1 < line.size() ? std::min(box.right, clip.right) : clip.right;
                ExtTextOutW(dc, line[c].x, row.top, ETO_CLIPPED, &box, line[c].drawn.c_str(),
                            static_cast<UINT>(line[c].drawn.size()), nullptr);
            }
        }
        if (focused && m_selected && &m_blocks[m_selected->block] == &block &&
            m_selected->line == l) {
            const Cell& cell = line[m_selected->cell];
            SIZE size{};
            GetTextExtentPoint32W(dc, cell.drawn.c_str(), static_cast<int>(cell.drawn.size()),
                                  &size);
            const RECT mark{cell.x, row.top, cell.x + size.cx, row.bottom};
            const COLORREF textColour = GetTextColor(dc);
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            ExtTextOutW(dc, cell.x, row.top, ETO_CLIPPED | ETO_OPAQUE, &mark, cell.drawn.c_str(),
                        static_cast<UINT>(cell.drawn.size()), nullptr);
            SetTextColor(dc, textColour);
        }
    }
}

void CDetailsPanel::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    HBRUSH background = PanelColours(m_hWnd, dc);
    FillRect(dc, &paint.rcPaint, background);
    HGDIOBJ old = m_font ? SelectObject(dc, m_font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    if (RectVisible(dc, &m_glyphRect)) {
        DrawGlyph(dc);
    }
    if (RectVisible(dc, &m_table)) {
        DrawTable(dc);
    }
    const bool focused = m_focused;
    for (const Block& block : m_blocks) {
        DrawBlock(dc, block, paint.rcPaint, focused);
    }
    if (focused && !m_selected) {
        // Where Tab has put the focus, before a value is chosen.
        RECT client = GetClientRect();
        InflateRect(&client, -1, -1);
        DrawFocusRect(dc, &client);
    }
    if (old) {
        SelectObject(dc, old);
    }
    EndPaint(m_hWnd, &paint);
}

bool CDetailsPanel::OnMessage(Message& m) {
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
        case WM_NCDESTROY:
            if (m_measure) {
                DeleteDC(m_measure);
                m_measure = nullptr;
            }
            return CWnd::OnMessage(m);
        case WM_SIZE:
            Place();
            m.result = 0;
            return true;
        case WM_GETTEXTLENGTH:
            m.result = static_cast<LRESULT>(Wide(Text()).size());
            return true;
        case WM_GETTEXT: {
            const std::wstring wide = Wide(Text());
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
        case WM_SETTEXT:
            m.result = FALSE;  // the panel shows the details it is given
            return true;
        case WM_NCHITTEST:
            m.result = HTCLIENT;
            return true;
        case WM_GETDLGCODE:
            m.result = DLGC_WANTARROWS;
            return true;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP: {
            if (m_tips.m_hWnd) {
                MSG message{m_hWnd, m.message, m.wParam, m.lParam, 0, {}};
                m_tips.RelayEvent(&message);
            }
            if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK) {
                SetFocus();
                SelectAt({GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
            }
            m.result = 0;
            return true;
        }
        case WM_KEYDOWN:
            MoveSelection(static_cast<UINT>(m.wParam));
            m.result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Asking the system for the focus on every paint is a call to the
            // server.
            m_focused = m.message == WM_SETFOCUS;
            // The selection shows while the panel has the focus, and without
            // one a focus rectangle does.
            if (m_selected) {
                Dirty(CellRect(m_blocks[m_selected->block], m_selected->line, m_selected->cell));
                InvalidateDirty();
            } else {
                Invalidate();
            }
            m.result = 0;
            return true;
        default:
            return CWnd::OnMessage(m);
    }
}
