#include "textview/win/text_view.h"

// After windows.h, which they need.
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "render/text.h"
#include "textview/text_layout.h"
#include "textview/win/text_view_accessible.h"
#include "win/clipboard.h"
#include "win/dpi.h"
#include "win/edit_menu.h"
#include "win/font_fallback.h"
#include "win/handles.h"
#include "win/text.h"

namespace {

constexpr UINT_PTR kDragScrollTimer = 1;
constexpr UINT kDragScrollMilliseconds = 50;
// Lines past the screen are laid out in slices of idle time, so a new text
// of megabytes shows at once and the window keeps answering meanwhile.
constexpr UINT_PTR kLayoutTimer = 2;
constexpr UINT kLayoutMilliseconds = 10;
constexpr double kLayoutSliceSeconds = 0.008;  // a key waits at most this long
constexpr std::size_t kLayoutStepBytes = 16 * 1024;
// What a screen reader is given as the value: an edit box hands out its whole
// text, but a code text runs to megabytes, and every query would copy it all.
constexpr std::size_t kAccessibleValueUnits = 64 * 1024;
// The accessible object asks the view for that value: lParam a std::wstring*.
constexpr UINT TVM_GETACCESSIBLEVALUE = WM_USER + 0x1FF;

// Windows 10's message to a child after its parent's DPI changed; the
// headers for Windows 7 do not have it.
constexpr UINT kDpiChangedAfterParent = 0x02E3;

// The signed coordinates of a mouse message.
int PointX(LPARAM lParam) {
    return static_cast<short>(LOWORD(lParam));
}
int PointY(LPARAM lParam) {
    return static_cast<short>(HIWORD(lParam));
}

bool KeyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Words are runs of characters other than blanks and line breaks, as an edit
// box's default word rule has them; a code group is one word. Asked of the
// first byte of a character, which is the whole character when it is one of these.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

double Seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Code page 936 to UTF-16 one character at a time, so that every character
// is one unit: the system's conversion makes "?" of a pair it does not know,
// and may make two units of a lead byte with a byte that cannot follow it.
void DecodeRow(unsigned row, wchar_t* units) {
    for (unsigned i = 0; i < 256; ++i) {
        char bytes[2] = {static_cast<char>(row ? row : i), static_cast<char>(i)};
        wchar_t unit[2] = {};
        int count = MultiByteToWideChar(936, 0, bytes, row ? 2 : 1, unit, 2);
        units[i] = count == 1 ? unit[0] : L'?';
    }
}

class TextView {
public:
    explicit TextView(HWND window);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Text and layout; positions are byte offsets of the code page 936 text.
    std::string_view Text() const { return m_layout.Bytes(); }
    size_t Size() const { return m_layout.Size(); }
    // A text of the view's own; keeps the old text whole when it throws.
    void SetText(std::string bytes);
    // A span of the view's own text; false when it splits a character. A text
    // read from a source becomes the view's own first.
    bool Replace(size_t from, size_t to, std::string_view with);
    // A text read where it lies, whole, and after a change of it. Without
    // room for the lines they throw, leaving the view empty.
    void ShowSource(const TextSource* source);
    void SourceChanged(const TextViewSourceChange& change);
    void SetFourDecoder(TextViewDecodeFour decode);
    // After a new text: caret, selection and screen at its start.
    void Shown();
    // After a change ending at `end`: the caret there.
    void ChangedTo(size_t end);
    void SelectCodes(size_t begin, size_t end);
    // Between UTF-16 units, as edit-box messages give them, and byte offsets.
    size_t UnitOf(size_t position) const { return m_layout.UnitOf(position); }
    size_t PositionOf(long long unit) const {
        return m_layout.PositionOfUnit(static_cast<size_t>(std::max(0LL, unit)));
    }
    size_t PositionOfArgument(WPARAM unit) const {
        return PositionOf(static_cast<long long>(static_cast<INT_PTR>(unit)));
    }
    // After the text changed: the scroll bar and the screen catch up as the view paints.
    void Relaid();
    void SetFont(HFONT font, bool redraw);
    // After the rectangle, the margins or the font changed: wraps to the new
    // width, keeping the first character shown on the first line.
    void Reformat();
    void UpdateFormatRect();
    int FormatWidth() const { return std::max<int>(0, m_format.right - m_format.left); }
    size_t LineOf(size_t position, bool atLineEnd = false) {
        return m_layout.LineOf(position, atLineEnd);
    }
    size_t CaretLine() { return LineOf(m_caret, m_caretAtLineEnd); }
    bool IsWrapped(size_t line) { return m_layout.IsWrapped(line); }
    int Advance(size_t position, int x) { return m_layout.Advance(position, x); }
    int XOf(size_t line, size_t position);
    size_t PositionAtX(size_t line, int x, bool* atLineEnd);
    size_t PositionAtPoint(int x, int y, bool* atLineEnd);
    size_t CharacterAtPoint(int x, int y);
    void StartLayingOut();
    void OnLayoutTimer();

    // Selection and caret.
    size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    void Select(size_t anchor, size_t caret, bool atLineEnd = false);
    void MoveCaret(size_t position, bool extend, bool atLineEnd = false);
    size_t NextPosition(size_t position) const;
    size_t PreviousPosition(size_t position) const;
    size_t NextWord(size_t position) const;
    size_t PreviousWord(size_t position) const;
    void WordAt(size_t position, size_t* start, size_t* end) const;
    void UpdateCaret();
    void CreateOwnCaret();
    void ScrollCaretIntoView();

    // Scrolling.
    int VisibleLines() const;
    // The nearest top line at or above `topLine` that leaves no empty rows
    // below the text; lays out no further than the screen from there.
    size_t ClampTopLine(size_t topLine);
    void ScrollTo(size_t topLine);
    void ScrollBy(long long lines) {
        ScrollTo(
            static_cast<size_t>(std::max<long long>(0, static_cast<long long>(m_topLine) + lines)));
    }
    void UpdateScrollBar();
    void SyncScrollBar();
    void OnVScroll(int request);
    void OnMouseWheel(int delta);

    // Input.
    void OnKeyDown(UINT key);
    void OnLButtonDown(int x, int y, bool shift);
    void OnMouseMove(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnDragScrollTimer();
    void EndDrag();
    void OnContextMenu(LPARAM lParam);
    void Copy();

    // Painting.
    void OnPaint();
    void Paint(HDC dc, const RECT& area);
    void PaintLine(HDC dc, size_t line, int y, COLORREF text, COLORREF selectionText,
                   COLORREF selectionBack);
    int Scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(m_dpi), 96); }
    void Notify(WORD code);
    void NotifyAccessible(DWORD event, LONG object) { NotifyWinEvent(event, m_window, object, 0); }
    LRESULT GetObject(WPARAM wParam, LPARAM lParam);
    std::wstring AccessibleValue();
    LRESULT GetLine(WPARAM line, LPARAM buffer);
    LRESULT CharFromPos(int x, int y);

    HWND m_window;
    // Declared before the layout, whose measuring reads them.
    OwnedMemoryDC m_measure{CreateCompatibleDC(nullptr)};
    HFONT m_font = nullptr;
    // The text given whole, while the view shows its own.
    std::unique_ptr<StringSource> m_own;
    TextLayout m_layout;
    UINT m_dpi = 96;
    int m_lineHeight = 16;
    RECT m_format{};
    RECT m_givenFormat{};  // of EM_SETRECT
    WORD m_leftMargin = 0;
    WORD m_rightMargin = 0;
    bool m_formatFixed = false;  // EM_SETRECT gave the rectangle

    size_t m_anchor = 0;
    size_t m_caret = 0;
    bool m_caretAtLineEnd = false;  // shown at the end of the wrapped line before
    int m_desiredX = -1;            // the column Up and Down keep to
    size_t m_topLine = 0;
    int m_wheelRemainder = 0;
    SCROLLINFO m_shownScroll{};  // what the scroll bar was last given
    bool m_scrollBarShown = false;
    bool m_scrollBarStale = true;
    bool m_layingOut = false;  // the layout timer runs

    // Drawn off screen first, so scrolling and dragging do not flicker; kept
    // for the window's size.
    OwnedMemoryDC m_backDc;
    OwnedBitmap m_backBitmap;
    SIZE m_backSize{};

    bool m_focused = false;
    bool m_dragging = false;
};

TextView::TextView(HWND window) : m_window(window) {
    m_layout.SetDecoder(&DecodeRow);
}

void TextView::SetText(std::string bytes) {
    auto own = std::make_unique<StringSource>(std::move(bytes));
    m_layout.Attach(own.get());
    m_own = std::move(own);
    Shown();
}

void TextView::ShowSource(const TextSource* source) {
    try {
        if (source == m_layout.Source())
            m_layout.Reset();
        else
            m_layout.Attach(source);
    } catch (...) {
        // Never the old lines over bytes that have changed.
        m_layout.Attach(nullptr);
        m_own.reset();
        Shown();
        throw;
    }
    if (source != m_own.get())
        m_own.reset();
    Shown();
}

void TextView::Shown() {
    m_anchor = m_caret = 0;
    m_caretAtLineEnd = false;
    m_desiredX = -1;
    m_topLine = 0;
    Relaid();
    UpdateCaret();
    StartLayingOut();
    NotifyAccessible(EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT);
}

void TextView::SourceChanged(const TextViewSourceChange& change) {
    if (change.source != m_layout.Source() || !change.source) {
        ShowSource(change.source);
        return;
    }
    try {
        m_layout.Changed(change.from, change.oldTo, change.newLength);
    } catch (...) {
        Shown();  // the layout is empty
        throw;
    }
    ChangedTo(change.from + change.newLength);
}

// The caret goes after the new text, as EM_REPLACESEL puts it, but the view
// does not scroll to it: whoever replaces codes selects what it wants shown.
void TextView::ChangedTo(size_t end) {
    // A character that the new bytes left open took the bytes after them.
    m_caret = std::min(end, Size());
    while (!m_layout.IsBoundary(m_caret)) ++m_caret;
    m_anchor = m_caret;
    m_caretAtLineEnd = false;
    m_desiredX = -1;
    Relaid();
    UpdateCaret();
    StartLayingOut();
    NotifyAccessible(EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT);
}

// The bytes change first, and only in the view's own text, which throws
// before it changes anything; following them cannot fail but for the room
// to read the text again, and then the view is empty.
bool TextView::Replace(size_t from, size_t to, std::string_view with) {
    if (from > to || !m_layout.IsBoundary(from) || !m_layout.IsBoundary(to))
        return false;
    if (!m_own) {
        auto own = std::make_unique<StringSource>(std::string(Text()));
        m_layout.Attach(own.get());
        m_own = std::move(own);
    }
    m_own->Text().replace(from, to - from, with);
    SourceChanged({m_own.get(), from, to, with.size()});
    return true;
}

// A new rule for which bytes are one character: the text is read again.
void TextView::SetFourDecoder(TextViewDecodeFour decode) {
    try {
        m_layout.SetFourDecoder(decode ? TextLayout::DecodeFour(decode) : nullptr);
    } catch (...) {
        m_own.reset();
        Shown();
        throw;
    }
    Shown();
}

void TextView::SelectCodes(size_t begin, size_t end) {
    end = std::min(end, Size());
    begin = std::min(begin, end);
    while (!m_layout.IsBoundary(begin)) --begin;
    while (!m_layout.IsBoundary(end)) ++end;
    m_desiredX = -1;
    Select(begin, end);
    ScrollCaretIntoView();
}

void TextView::Relaid() {
    UpdateScrollBar();
    InvalidateRect(m_window, nullptr, FALSE);
}

void TextView::StartLayingOut() {
    if (m_layout.Complete() || m_layingOut)
        return;
    m_layingOut = true;
    SetTimer(m_window, kLayoutTimer, kLayoutMilliseconds, nullptr);
}

void TextView::OnLayoutTimer() {
    double until = Seconds() + kLayoutSliceSeconds;
    bool complete = m_layout.Complete();
    while (!complete && Seconds() < until) complete = m_layout.LayOutMore(kLayoutStepBytes);
    if (complete) {
        m_layingOut = false;
        KillTimer(m_window, kLayoutTimer);
    }
    // The scroll bar's range, estimated so far, comes closer with each slice.
    UpdateScrollBar();
}

int TextView::XOf(size_t line, size_t position) {
    const TextLine l = m_layout.Line(line);
    int x = 0;
    for (size_t i = l.start; i < std::min(position, l.end); i = m_layout.NextCharacter(i))
        x += Advance(i, x);
    return m_format.left + x;
}

// The position nearest to `x` on `line`: before a character when `x` is in its
// left half. Beyond a wrapped line's end the caret stays at that line's end.
size_t TextView::PositionAtX(size_t line, int x, bool* atLineEnd) {
    const TextLine l = m_layout.Line(line);
    int left = m_format.left;
    *atLineEnd = false;
    for (size_t i = l.start; i < l.end; i = m_layout.NextCharacter(i)) {
        int width = Advance(i, left - m_format.left);
        if (x < left + width / 2)
            return i;
        left += width;
        if (left > m_format.right + width && x < left)
            return i;
    }
    *atLineEnd = IsWrapped(line);
    return l.end;
}

size_t TextView::CharacterAtPoint(int x, int y) {
    bool atLineEnd = false;
    size_t line = LineOf(PositionAtPoint(x, y, &atLineEnd), atLineEnd);
    const TextLine l = m_layout.Line(line);
    int left = m_format.left;
    for (size_t i = l.start; i < l.end; i = m_layout.NextCharacter(i)) {
        left += Advance(i, left - m_format.left);
        if (x < left)
            return i;
    }
    return l.end > l.start ? m_layout.PreviousCharacter(l.end) : l.start;
}

size_t TextView::PositionAtPoint(int x, int y, bool* atLineEnd) {
    long long row = (y - m_format.top) >= 0
                        ? (y - m_format.top) / m_lineHeight
                        : -(((m_format.top - y) + m_lineHeight - 1) / m_lineHeight);
    long long line = std::max(0LL, static_cast<long long>(m_topLine) + row);
    if (!m_layout.HasLine(static_cast<size_t>(line)))
        line = static_cast<long long>(m_layout.LineCount()) - 1;
    return PositionAtX(static_cast<size_t>(line), x, atLineEnd);
}

size_t TextView::NextPosition(size_t position) const {
    if (position >= Size())
        return Size();
    if (Text()[position] == '\r' && position + 1 < Size() && Text()[position + 1] == '\n')
        return position + 2;
    return m_layout.NextCharacter(position);
}

size_t TextView::PreviousPosition(size_t position) const {
    if (position == 0)
        return 0;
    if (position >= 2 && Text()[position - 1] == '\n' && Text()[position - 2] == '\r')
        return position - 2;
    return m_layout.PreviousCharacter(position);
}

size_t TextView::NextWord(size_t position) const {
    size_t i = position;
    while (i < Size() && !IsSeparator(Text()[i])) i = m_layout.NextCharacter(i);
    while (i < Size() && IsSeparator(Text()[i])) ++i;
    return i;
}

size_t TextView::PreviousWord(size_t position) const {
    size_t i = position;
    while (i > 0 && IsSeparator(Text()[i - 1])) --i;
    while (i > 0 && !IsSeparator(Text()[m_layout.PreviousCharacter(i)]))
        i = m_layout.PreviousCharacter(i);
    return i;
}

void TextView::WordAt(size_t position, size_t* start, size_t* end) const {
    size_t i = std::min(position, Size());
    if (i == Size() || IsSeparator(Text()[i])) {
        // On a blank: the word before it, if the blank follows one at once.
        if (i > 0 && !IsSeparator(Text()[m_layout.PreviousCharacter(i)])) {
            i = m_layout.PreviousCharacter(i);
        } else {
            *start = *end = position;
            return;
        }
    }
    size_t first = i;
    while (first > 0 && !IsSeparator(Text()[m_layout.PreviousCharacter(first)]))
        first = m_layout.PreviousCharacter(first);
    size_t last = i;
    while (last < Size() && !IsSeparator(Text()[last])) last = m_layout.NextCharacter(last);
    *start = first;
    *end = last;
}

void TextView::Select(size_t anchor, size_t caret, bool atLineEnd) {
    const bool changed = anchor != m_anchor || caret != m_caret;
    m_anchor = std::min(anchor, Size());
    m_caret = std::min(caret, Size());
    m_caretAtLineEnd = atLineEnd;
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateCaret();
    if (changed)
        NotifyAccessible(EVENT_OBJECT_TEXTSELECTIONCHANGED, OBJID_CLIENT);
}

void TextView::MoveCaret(size_t position, bool extend, bool atLineEnd) {
    Select(extend ? m_anchor : position, position, atLineEnd);
    ScrollCaretIntoView();
}

int TextView::VisibleLines() const {
    return std::max(1, static_cast<int>(m_format.bottom - m_format.top) / m_lineHeight);
}

size_t TextView::ClampTopLine(size_t topLine) {
    const size_t visible = static_cast<size_t>(VisibleLines());
    topLine = std::min(topLine, Size());  // no text has more lines than bytes
    if (m_layout.HasLine(topLine + visible - 1))
        return topLine;
    size_t count = m_layout.LineCount();
    return std::min(topLine, count > visible ? count - visible : 0);
}

void TextView::UpdateScrollBar() {
    // Given to the scroll bar when the view paints: one change of text may
    // scroll more than once, and each redraw of a scroll bar takes
    // milliseconds in Wine.
    m_scrollBarStale = true;
    RECT corner{0, 0, 1, 1};  // so that a paint comes
    InvalidateRect(m_window, &corner, FALSE);
}

void TextView::SyncScrollBar() {
    if (!m_scrollBarStale)
        return;
    m_scrollBarStale = false;
    // The range is 32 bits wide; only WM_VSCROLL's thumb position is 16, so the
    // thumb is read back with GetScrollInfo. Until every line is laid out the
    // range is an estimate from the lines laid out so far.
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = static_cast<int>(std::min<size_t>(m_layout.EstimatedLineCount(), INT_MAX)) - 1;
    info.nPage = static_cast<UINT>(VisibleLines());
    info.nPos = static_cast<int>(std::min<size_t>(m_topLine, INT_MAX));
    if (m_scrollBarShown && info.nMax == m_shownScroll.nMax && info.nPage == m_shownScroll.nPage &&
        info.nPos == m_shownScroll.nPos)
        return;
    m_shownScroll = info;
    m_scrollBarShown = true;
    SetScrollInfo(m_window, SB_VERT, &info, TRUE);
}

// Moves what is on screen and paints only the lines that come in; a jump of
// a screen or more paints everything.
void TextView::ScrollTo(size_t topLine) {
    topLine = ClampTopLine(topLine);
    if (topLine == m_topLine)
        return;
    long long rows = static_cast<long long>(m_topLine) - static_cast<long long>(topLine);
    m_topLine = topLine;
    if (std::llabs(rows) < VisibleLines())
        ScrollWindowEx(m_window, 0, static_cast<int>(rows) * m_lineHeight, &m_format, &m_format,
                       nullptr, nullptr, SW_INVALIDATE);
    else
        InvalidateRect(m_window, nullptr, FALSE);
    UpdateScrollBar();
    UpdateCaret();
}

void TextView::ScrollCaretIntoView() {
    size_t line = CaretLine();
    size_t visible = static_cast<size_t>(VisibleLines());
    if (line < m_topLine)
        ScrollTo(line);
    else if (line >= m_topLine + visible)
        ScrollTo(line - visible + 1);
}

// Hidden above and below the lines on screen, the strip under the last whole
// line included.
void TextView::UpdateCaret() {
    if (!m_focused)
        return;
    // A caret past the screen needs no line of its own laid out to be hidden.
    const size_t below = m_topLine + static_cast<size_t>(VisibleLines());
    if (m_layout.HasLine(below) && m_caret > m_layout.Line(below).start) {
        SetCaretPos(m_format.left, -10 * m_lineHeight);
        return;
    }
    size_t line = CaretLine();
    long long row = static_cast<long long>(line) - static_cast<long long>(m_topLine);
    int x = std::min<int>(XOf(line, m_caret), m_format.right);
    int y = row < 0 || row >= VisibleLines() ? -10 * m_lineHeight
                                             : m_format.top + static_cast<int>(row) * m_lineHeight;
    SetCaretPos(x, y);
    NotifyAccessible(EVENT_OBJECT_LOCATIONCHANGE, OBJID_CARET);
}

// The system's caret width, at the window's DPI.
void TextView::CreateOwnCaret() {
    DWORD width = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
    CreateCaret(m_window, nullptr, std::max(1, Scaled(static_cast<int>(width))), m_lineHeight);
}

void TextView::Reformat() {
    const size_t topStart = m_layout.Line(m_topLine).start;
    UpdateFormatRect();
    m_layout.SetWidth(FormatWidth());
    m_topLine = ClampTopLine(LineOf(topStart));
    Relaid();
    UpdateCaret();
    StartLayingOut();
}

void TextView::UpdateFormatRect() {
    RECT client;
    GetClientRect(m_window, &client);
    if (m_formatFixed) {
        // As an edit box has it: within the client area, whatever was asked.
        IntersectRect(&m_format, &m_givenFormat, &client);
        if (IsRectEmpty(&m_format))
            m_format = {client.left, client.top, client.left, client.top};
        return;
    }
    m_format = client;
    m_format.left += m_leftMargin;
    m_format.right -= m_rightMargin;
    if (m_format.right < m_format.left)
        m_format.right = m_format.left;
    // Whole lines only, as in an edit box: no line is shown cut off below.
    int rows = static_cast<int>(m_format.bottom - m_format.top) / m_lineHeight;
    if (rows > 0)
        m_format.bottom = m_format.top + rows * m_lineHeight;
}

// Measures in the font it is given, which is selected into the measuring
// context only while it measures. Caret, selection and the first character
// on screen stay.
void TextView::SetFont(HFONT font, bool redraw) {
    m_font = font;
    m_dpi = WindowDpi(m_window);
    auto usedFont = [this] { return m_font ? m_font : GetStockObject(SYSTEM_FONT); };
    TEXTMETRICW metrics{};
    {
        SelectedObject selected(m_measure.get(), usedFont());
        GetTextMetricsW(m_measure.get(), &metrics);
    }
    m_lineHeight = std::max<int>(1, metrics.tmHeight);
    const size_t topStart = m_layout.Line(m_topLine).start;
    // A character the font lacks is drawn in another face (see PaintLine),
    // and its cell is as wide as it is drawn there.
    auto drawnIn = [this](char32_t scalar) -> HFONT {
        const wchar_t* face = m_font ? CFontFallback::FaceFor(m_font, scalar) : nullptr;
        return face ? CFontFallback::FontIn(m_font, face) : nullptr;
    };
    m_layout.SetMeasures(
        [this, usedFont, drawnIn](unsigned first, int* widths) {
            {
                SelectedObject selected(m_measure.get(), usedFont());
                GetCharWidth32W(m_measure.get(), first, first + 255, widths);
            }
            for (unsigned unit = std::max(first, 0x80u); unit <= first + 255; ++unit) {
                if (zentab::IsSurrogate(unit)) {
                    continue;
                }
                if (HFONT font = drawnIn(unit)) {
                    const wchar_t character = static_cast<wchar_t>(unit);
                    widths[unit - first] =
                        CFontFallback::Measure(m_measure.get(), {&character, 1}, font);
                }
            }
        },
        // Tab stops every eight average characters, as an edit box has them.
        8 * metrics.tmAveCharWidth,
        [this, usedFont, drawnIn](const wchar_t* units) {
            if (HFONT font = drawnIn(zentab::JoinSurrogates(units[0], units[1]))) {
                return CFontFallback::Measure(m_measure.get(), {units, 2}, font);
            }
            SelectedObject selected(m_measure.get(), usedFont());
            SIZE size{};
            GetTextExtentPoint32W(m_measure.get(), units, 2, &size);
            return static_cast<int>(size.cx);
        });
    m_topLine = 0;
    // An edit box's default margins: half an average character for outline
    // fonts, none for bitmap fonts.
    bool outline = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
    m_leftMargin = m_rightMargin = outline ? static_cast<WORD>(metrics.tmAveCharWidth / 2) : 0;
    UpdateFormatRect();
    m_layout.SetWidth(FormatWidth());
    m_topLine = ClampTopLine(LineOf(topStart));
    Relaid();
    StartLayingOut();
    if (m_focused) {
        CreateOwnCaret();
        ShowCaret(m_window);
    }
    UpdateCaret();
    if (redraw)
        InvalidateRect(m_window, nullptr, FALSE);
}

void TextView::OnVScroll(int request) {
    Notify(EN_VSCROLL);
    size_t page = static_cast<size_t>(VisibleLines());
    switch (request) {
        case SB_LINEUP:
            ScrollBy(-1);
            break;
        case SB_LINEDOWN:
            ScrollBy(1);
            break;
        case SB_PAGEUP:
            ScrollBy(-static_cast<long long>(page));
            break;
        case SB_PAGEDOWN:
            ScrollBy(static_cast<long long>(page));
            break;
        case SB_TOP:
            ScrollTo(0);
            break;
        case SB_BOTTOM:
            ScrollTo(m_layout.LineCount());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(m_window, SB_VERT, &info);
            ScrollTo(static_cast<size_t>(std::max(0, info.nTrackPos)));
            break;
        }
        default:
            break;
    }
}

void TextView::OnMouseWheel(int delta) {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    if (lines == 0)
        return;
    Notify(EN_VSCROLL);
    m_wheelRemainder += delta;
    int notches = m_wheelRemainder / WHEEL_DELTA;
    m_wheelRemainder -= notches * WHEEL_DELTA;
    if (lines == WHEEL_PAGESCROLL)
        ScrollBy(-static_cast<long long>(notches) * VisibleLines());
    else
        ScrollBy(-static_cast<long long>(notches) * lines);
}

void TextView::OnKeyDown(UINT key) {
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    const bool selection = m_anchor != m_caret;
    size_t line = CaretLine();
    switch (key) {
        case VK_LEFT:
            m_desiredX = -1;
            if (control)
                MoveCaret(PreviousWord(m_caret), shift);
            else if (selection && !shift)
                MoveCaret(SelectionStart(), false);
            else
                MoveCaret(PreviousPosition(m_caret), shift);
            break;
        case VK_RIGHT:
            m_desiredX = -1;
            if (control)
                MoveCaret(NextWord(m_caret), shift);
            else if (selection && !shift)
                MoveCaret(SelectionEnd(), false);
            else
                MoveCaret(NextPosition(m_caret), shift);
            break;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            if (m_desiredX < 0)
                m_desiredX = XOf(line, m_caret);
            long long step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
            if (key == VK_PRIOR || key == VK_NEXT) {
                step = key == VK_PRIOR ? -VisibleLines() : VisibleLines();
                ScrollBy(step);
            }
            size_t target =
                static_cast<size_t>(std::max<long long>(0, static_cast<long long>(line) + step));
            if (!m_layout.HasLine(target))
                target = m_layout.LineCount() - 1;
            bool atLineEnd = false;
            size_t position = PositionAtX(target, m_desiredX, &atLineEnd);
            int keepX = m_desiredX;
            MoveCaret(position, shift, atLineEnd);
            m_desiredX = keepX;
            break;
        }
        case VK_HOME:
            m_desiredX = -1;
            MoveCaret(control ? 0 : m_layout.Line(line).start, shift);
            break;
        case VK_END:
            m_desiredX = -1;
            if (control)
                MoveCaret(Size(), shift);
            else
                MoveCaret(m_layout.Line(line).end, shift, IsWrapped(line));
            break;
        case 'A':
            if (control && !shift)
                Select(0, Size());
            break;
        case 'C':
        case VK_INSERT:
            if (control && !shift)
                Copy();
            break;
        default:
            break;
    }
}

void TextView::OnLButtonDown(int x, int y, bool shift) {
    if (GetFocus() != m_window)
        SetFocus(m_window);
    bool atLineEnd = false;
    size_t position = PositionAtPoint(x, y, &atLineEnd);
    m_desiredX = -1;
    MoveCaret(position, shift, atLineEnd);
    m_dragging = true;
    SetCapture(m_window);
    SetTimer(m_window, kDragScrollTimer, kDragScrollMilliseconds, nullptr);
}

void TextView::OnMouseMove(int x, int y) {
    if (!m_dragging)
        return;
    bool atLineEnd = false;
    size_t position = PositionAtPoint(x, y, &atLineEnd);
    if (position != m_caret || atLineEnd != m_caretAtLineEnd)
        Select(m_anchor, position, atLineEnd);
}

// While a drag is above or below the text, the view scrolls toward it, faster
// the farther the pointer is.
void TextView::OnDragScrollTimer() {
    if (!m_dragging)
        return;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(m_window, &point);
    int rows = 0;
    if (point.y < m_format.top)
        rows = -(1 + (m_format.top - point.y) / m_lineHeight);
    else if (point.y >= m_format.top + VisibleLines() * m_lineHeight)
        rows = 1 + (point.y - m_format.top - VisibleLines() * m_lineHeight) / m_lineHeight;
    if (rows == 0)
        return;
    ScrollBy(rows);
    OnMouseMove(point.x, point.y);
    ScrollCaretIntoView();
}

void TextView::EndDrag() {
    if (!m_dragging)
        return;
    m_dragging = false;
    KillTimer(m_window, kDragScrollTimer);
    if (GetCapture() == m_window)
        ReleaseCapture();
}

void TextView::OnLButtonDblClk(int x, int y) {
    bool atLineEnd = false;
    size_t position = PositionAtPoint(x, y, &atLineEnd);
    size_t start = 0;
    size_t end = 0;
    WordAt(position, &start, &end);
    Select(start, end);
    NMMOUSE notice{};
    notice.hdr = {m_window, static_cast<UINT_PTR>(GetDlgCtrlID(m_window)),
                  static_cast<UINT>(NM_DBLCLK)};
    size_t character = CharacterAtPoint(x, y);
    notice.dwItemSpec = UnitOf(character);
    notice.dwHitInfo = static_cast<LPARAM>(character);
    notice.pt = {x, y};
    SendMessageW(GetParent(m_window), WM_NOTIFY, notice.hdr.idFrom,
                 reinterpret_cast<LPARAM>(&notice));
}

// Through the layer's clipboard, which makes its block before it empties the
// clipboard: a copy that fails leaves the user's clipboard as it was.
void TextView::Copy() {
    if (m_anchor == m_caret)
        return;
    std::string_view selected(Text());
    selected = selected.substr(SelectionStart(), SelectionEnd() - SelectionStart());
    CClipboard(m_window).WriteText(selected);
}

// An edit box's own context menu, with only what a read-only box can do
// enabled: Copy and Select All.
void TextView::OnContextMenu(LPARAM lParam) {
    EditMenuState state;
    state.copy = m_anchor != m_caret;
    state.selectAll = SelectionEnd() - SelectionStart() < Size();
    // From the keyboard: below the caret's line, or at the top when it is off the screen.
    POINT caret{XOf(CaretLine(), m_caret), m_format.top};
    int lineHeight = 0;
    long long row = static_cast<long long>(CaretLine()) - static_cast<long long>(m_topLine);
    if (row >= 0 && row < VisibleLines()) {
        caret.y += static_cast<int>(row) * m_lineHeight;
        lineHeight = m_lineHeight;
    }
    switch (TrackEditMenu(m_window, ContextMenuPoint(m_window, lParam, caret, lineHeight), state)) {
        case EditCommand::Copy:
            Copy();
            break;
        case EditCommand::SelectAll:
            Select(0, Size());
            break;
        default:
            break;
    }
}

void TextView::Notify(WORD code) {
    SendMessageW(GetParent(m_window), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(m_window)), code),
                 reinterpret_cast<LPARAM>(m_window));
}

COLORREF Blend(COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}

void TextView::OnPaint() {
    // Lines that were taken away may leave the view below the text.
    m_topLine = ClampTopLine(m_topLine);
    SyncScrollBar();
    CPaintDC dc(m_window);
    RECT client;
    GetClientRect(m_window, &client);
    SIZE size{std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom)};
    if (!m_backDc)
        m_backDc.reset(CreateCompatibleDC(dc.get()));
    if (!m_backBitmap || size.cx != m_backSize.cx || size.cy != m_backSize.cy) {
        m_backBitmap.reset(CreateCompatibleBitmap(dc.get(), size.cx, size.cy));
        m_backSize = m_backBitmap ? size : SIZE{};
    }
    RECT area;
    GetClipBox(dc.get(), &area);
    if (!m_backDc || !m_backBitmap) {
        // No memory for the back buffer: straight to the screen.
        Paint(dc.get(), area);
        return;
    }
    SelectedObject selected(m_backDc.get(), m_backBitmap.get());
    Paint(m_backDc.get(), area);
    BitBlt(dc.get(), area.left, area.top, area.right - area.left, area.bottom - area.top,
           m_backDc.get(), area.left, area.top, SRCCOPY);
}

void TextView::Paint(HDC dc, const RECT& area) {
    SelectedObject font(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
    // A read-only edit box asks its parent for colours as a static control does.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(m_window), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(m_window)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_3DFACE);
    COLORREF text = IsWindowEnabled(m_window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    COLORREF back = GetBkColor(dc);
    FillRect(dc, &area, brush);

    COLORREF selectionText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    COLORREF selectionBack = GetSysColor(COLOR_HIGHLIGHT);
    if (!m_focused) {
        // Still shown without the focus, paler, so it reads as not active.
        selectionText = text;
        selectionBack = Blend(selectionBack, back);
    }
    SetBkMode(dc, TRANSPARENT);
    RECT clip = m_format;
    IntersectRect(&clip, &clip, &area);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    int firstRow = std::max(0, static_cast<int>((area.top - m_format.top) / m_lineHeight));
    for (int row = firstRow;; ++row) {
        int y = m_format.top + row * m_lineHeight;
        size_t line = m_topLine + static_cast<size_t>(row);
        if (y >= area.bottom || y >= m_format.bottom || !m_layout.HasLine(line))
            break;
        PaintLine(dc, line, y, text, selectionText, selectionBack);
    }
    RestoreDC(dc, saved);
}

// Only the characters of the line are made UTF-16, as they are drawn.
void TextView::PaintLine(HDC dc, size_t line, int y, COLORREF text, COLORREF selectionText,
                         COLORREF selectionBack) {
    const TextLine l = m_layout.Line(line);
    // The characters up to the right edge; blanks that hang past it are not drawn.
    std::wstring glyphs;
    std::vector<INT> advances;
    const size_t selectionStart = SelectionStart();
    const size_t selectionEnd = SelectionEnd();
    size_t selectedFrom = 0;  // in glyphs
    size_t selectedTo = 0;
    // Characters the font lacks are drawn one by one in a face that has
    // them, in the advance the layout gave them.
    struct Lacking {
        size_t glyph;
        int x;
        const wchar_t* face;
    };
    std::vector<Lacking> lacking;
    int x = 0;
    size_t end = l.start;
    for (; end < l.end && x <= FormatWidth(); end = m_layout.NextCharacter(end)) {
        wchar_t units[2];
        int count = m_layout.UnitsAt(end, units);
        if (units[0] == L'\t')
            units[0] = L' ';
        if (end < selectionStart)
            selectedFrom = glyphs.size() + static_cast<size_t>(count);
        if (end < selectionEnd)
            selectedTo = glyphs.size() + static_cast<size_t>(count);
        int width = Advance(end, x);
        if (m_font && (units[0] >= 0x80)) {
            const char32_t scalar =
                count == 2 ? zentab::JoinSurrogates(units[0], units[1]) : units[0];
            if (const wchar_t* face = CFontFallback::FaceFor(m_font, scalar)) {
                lacking.push_back({glyphs.size(), x, face});
            }
        }
        // The two units of a character above U+FFFF are one glyph, one advance.
        glyphs.append(units, static_cast<size_t>(count));
        advances.push_back(width);
        if (count == 2)
            advances.push_back(0);
        x += width;
    }
    selectedTo = std::max(selectedTo, selectedFrom);
    std::wstring shown = glyphs;
    for (const Lacking& c : lacking) {
        shown[c.glyph] = L' ';
        if (c.glyph + 1 < shown.size() && advances[c.glyph + 1] == 0)
            shown[c.glyph + 1] = L' ';
    }
    int left = m_format.left;
    auto fillSelected = [&](int width) {
        RECT band{left, y, left + width, y + m_lineHeight};
        SetBkColor(dc, selectionBack);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    };
    auto segment = [&](size_t from, size_t to, bool selected) {
        if (from >= to)
            return;
        int width = 0;
        for (size_t i = from; i < to; ++i) width += advances[i];
        if (selected)
            fillSelected(width);
        SetTextColor(dc, selected ? selectionText : text);
        ExtTextOutW(dc, left, y, 0, nullptr, shown.data() + from, static_cast<UINT>(to - from),
                    advances.data() + from);
        left += width;
    };
    segment(0, selectedFrom, false);
    segment(selectedFrom, selectedTo, true);
    segment(selectedTo, glyphs.size(), false);
    for (const Lacking& c : lacking) {
        const bool selected = c.glyph >= selectedFrom && c.glyph < selectedTo;
        SetTextColor(dc, selected ? selectionText : text);
        const size_t units = c.glyph + 1 < glyphs.size() && advances[c.glyph + 1] == 0 ? 2 : 1;
        CFontFallback::DrawCharacter(dc, m_format.left + c.x, y,
                                     std::wstring_view(glyphs).substr(c.glyph, units), m_font,
                                     CFontFallback::FontIn(m_font, c.face));
    }
    // A selected line break shows as a sliver, as in an edit box.
    if (selectionStart <= l.end && selectionEnd > l.end && !IsWrapped(line) && l.end < Size())
        fillSelected(std::max(Scaled(2), m_layout.TabWidth() / 16));
}

LRESULT TextView::GetObject(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return DefWindowProcW(m_window, WM_GETOBJECT, wParam, lParam);
    IAccessible* accessible = CreateTextViewAccessible(m_window);
    if (!accessible)
        return 0;
    LRESULT result = LresultFromObject(IID_IAccessible, wParam, accessible);
    accessible->Release();
    return result;
}

// The line's characters and no terminating zero, into a buffer whose first
// word gives its size, as a read-only edit box copies them.
LRESULT TextView::GetLine(WPARAM line, LPARAM buffer) {
    if (!buffer)
        return 0;
    auto* target = reinterpret_cast<wchar_t*>(buffer);
    const size_t room = *reinterpret_cast<const WORD*>(buffer);
    if (!m_layout.HasLine(line))
        return 0;
    const TextLine l = m_layout.Line(line);
    size_t count = 0;
    m_layout.CopyUnits(l.start, l.end, target, room, &count);
    return static_cast<LRESULT>(count);
}

// As an edit box answers it: -1 outside the client area.
LRESULT TextView::CharFromPos(int x, int y) {
    RECT client;
    GetClientRect(m_window, &client);
    POINT point{x, y};
    if (!PtInRect(&client, point))
        return -1;
    bool atLineEnd = false;
    size_t position = PositionAtPoint(x, y, &atLineEnd);
    size_t line = LineOf(position, atLineEnd);
    return MAKELRESULT(static_cast<WORD>(UnitOf(position)), static_cast<WORD>(line));
}

// The whole text while it is short; else as much as the bound allows from
// the start of the first line on screen, which is what the user sees.
std::wstring TextView::AccessibleValue() {
    if (m_layout.UnitCount() <= kAccessibleValueUnits)
        return m_layout.Units(0, Size());
    size_t from = m_layout.Line(ClampTopLine(m_topLine)).start;
    size_t to = m_layout.PositionOfUnit(UnitOf(from) + kAccessibleValueUnits);
    return m_layout.Units(from, to);
}

LRESULT TextView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetFont(nullptr, false);
            if (create->lpszName && !IS_INTRESOURCE(create->lpszName))
                SetText(Narrow(create->lpszName));
            return 0;
        }
        case WM_SIZE:
            Reformat();
            return 0;
        case WM_SETTEXT:
            SetText(Narrow(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""));
            return TRUE;
        case TVM_SETCODES: {
            // The room first: a text too large is refused before any of it is
            // read. A little more than the text, so the first keystrokes after
            // it do not copy megabytes to grow it.
            std::string text;
            text.reserve(wParam + std::min<size_t>(wParam / 16, 1 << 20));
            text.append(reinterpret_cast<const char*>(lParam), wParam);
            SetText(std::move(text));
            return TRUE;
        }
        case TVM_REPLACECODES: {
            const auto& replacement = *reinterpret_cast<const TextViewReplacement*>(lParam);
            return Replace(replacement.begin, replacement.end,
                           std::string_view(replacement.bytes, replacement.size));
        }
        case TVM_SHOWSOURCE:
            ShowSource(reinterpret_cast<const TextSource*>(lParam));
            return TRUE;
        case TVM_SOURCECHANGED:
            SourceChanged(*reinterpret_cast<const TextViewSourceChange*>(lParam));
            return TRUE;
        case TVM_SETFOURDECODER:
            SetFourDecoder(reinterpret_cast<TextViewDecodeFour>(lParam));
            return TRUE;
        case TVM_SELECTCODES:
            SelectCodes(wParam, static_cast<size_t>(lParam));
            return 0;
        case TVM_GETACCESSIBLEVALUE:
            *reinterpret_cast<std::wstring*>(lParam) = AccessibleValue();
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(m_layout.UnitCount());
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam)
                return 0;
            // Whole characters only: the two units of a pair both, or neither.
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            size_t count = 0;
            m_layout.CopyUnits(0, Size(), buffer, wParam - 1, &count);
            buffer[count] = L'\0';
            return static_cast<LRESULT>(count);
        }
        case WM_SETFONT:
            SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(m_font);
        case kDpiChangedAfterParent:
            // The parent hands out fonts for the new DPI; the caret's width follows here.
            m_dpi = WindowDpi(m_window);
            if (m_focused) {
                CreateOwnCaret();
                ShowCaret(m_window);
                UpdateCaret();
            }
            InvalidateRect(m_window, nullptr, FALSE);
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(m_window, &client);
            m_topLine = ClampTopLine(m_topLine);
            Paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
            InvalidateRect(m_window, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
            m_focused = true;
            CreateOwnCaret();
            UpdateCaret();
            ShowCaret(m_window);
            InvalidateRect(m_window, nullptr, FALSE);
            Notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            m_focused = false;
            EndDrag();
            DestroyCaret();
            InvalidateRect(m_window, nullptr, FALSE);
            Notify(EN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            // Arrows move the caret and characters must not reach the dialog
            // as mnemonics; Tab, Enter and Escape stay the dialog's. No
            // DLGC_HASSETSEL: tabbing in keeps the selection.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            OnKeyDown(static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR:
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
                return TRUE;
            }
            return DefWindowProcW(m_window, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            OnLButtonDown(PointX(lParam), PointY(lParam), (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(PointX(lParam), PointY(lParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            EndDrag();
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(PointX(lParam), PointY(lParam));
            return 0;
        case WM_TIMER:
            if (wParam == kDragScrollTimer)
                OnDragScrollTimer();
            else if (wParam == kLayoutTimer)
                OnLayoutTimer();
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_VSCROLL:
            OnVScroll(LOWORD(wParam));
            return 0;
        case WM_CONTEXTMENU:
            OnContextMenu(lParam);
            return 0;
        case WM_COPY:
            Copy();
            return 0;
        case WM_CUT:
        case WM_PASTE:
        case WM_CLEAR:
        case WM_UNDO:
        case EM_UNDO:
        case EM_CANUNDO:
        case EM_GETMODIFY:
            return 0;
        case EM_SETMODIFY:
        case EM_EMPTYUNDOBUFFER:
        case EM_SETLIMITTEXT:  // no limit: the view holds what memory holds
        case EM_FMTLINES:
            return 0;
        case EM_SETREADONLY:
            return TRUE;
        case EM_GETLIMITTEXT:
            return 0x7FFFFFFE;
        case EM_GETSEL: {
            size_t start = UnitOf(SelectionStart());
            size_t end = UnitOf(SelectionEnd());
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
        }
        case EM_SETSEL: {
            long long start = static_cast<long long>(static_cast<INT_PTR>(wParam));
            long long end = static_cast<long long>(static_cast<LONG_PTR>(lParam));
            m_desiredX = -1;
            if (start < 0) {
                Select(m_caret, m_caret, m_caretAtLineEnd);
                return 0;
            }
            Select(PositionOf(start), end < 0 ? Size() : PositionOf(end));
            return 0;
        }
        case EM_REPLACESEL: {
            const wchar_t* with = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
            if (Replace(SelectionStart(), SelectionEnd(), Narrow(with)))
                ScrollCaretIntoView();
            return 0;
        }
        case EM_SCROLLCARET:
            ScrollCaretIntoView();
            return TRUE;
        case EM_LINESCROLL:
            ScrollBy(static_cast<long long>(static_cast<LONG>(lParam)));
            return TRUE;
        case EM_SCROLL: {
            size_t before = m_topLine;
            if (wParam > SB_PAGEDOWN)
                return FALSE;
            OnVScroll(static_cast<int>(wParam));
            long long moved = static_cast<long long>(m_topLine) - static_cast<long long>(before);
            return MAKELRESULT(static_cast<WORD>(moved), TRUE);
        }
        case EM_GETFIRSTVISIBLELINE:
            m_topLine = ClampTopLine(m_topLine);
            return static_cast<LRESULT>(m_topLine);
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(m_layout.LineCount());
        case EM_GETLINE:
            return GetLine(wParam, lParam);
        case EM_LINEINDEX: {
            long long line = static_cast<long long>(static_cast<INT_PTR>(wParam));
            if (line < 0)
                line = static_cast<long long>(CaretLine());
            if (!m_layout.HasLine(static_cast<size_t>(line)))
                return -1;
            return static_cast<LRESULT>(UnitOf(m_layout.Line(static_cast<size_t>(line)).start));
        }
        case EM_LINELENGTH: {
            long long index = static_cast<long long>(static_cast<INT_PTR>(wParam));
            if (index < 0) {
                // The characters left unselected on the lines the selection touches.
                const TextLine first = m_layout.Line(LineOf(SelectionStart()));
                const TextLine last = m_layout.Line(LineOf(SelectionEnd()));
                return static_cast<LRESULT>(
                    (UnitOf(SelectionStart()) - UnitOf(first.start)) +
                    (UnitOf(last.end) - UnitOf(std::min(last.end, SelectionEnd()))));
            }
            if (index > static_cast<long long>(m_layout.UnitCount()))
                return 0;
            const TextLine line = m_layout.Line(LineOf(PositionOf(index)));
            return static_cast<LRESULT>(UnitOf(line.end) - UnitOf(line.start));
        }
        case EM_LINEFROMCHAR: {
            long long index = static_cast<long long>(static_cast<INT_PTR>(wParam));
            if (index < 0)
                return static_cast<LRESULT>(m_anchor != m_caret ? LineOf(SelectionStart())
                                                                : CaretLine());
            return static_cast<LRESULT>(LineOf(PositionOf(index)));
        }
        case EM_POSFROMCHAR: {
            if (wParam >= m_layout.UnitCount())
                return -1;
            size_t position = PositionOf(static_cast<long long>(wParam));
            size_t line = LineOf(position);
            long long row = static_cast<long long>(line) - static_cast<long long>(m_topLine);
            int x = XOf(line, position);
            int y = m_format.top + static_cast<int>(row * m_lineHeight);
            return MAKELRESULT(static_cast<WORD>(x), static_cast<WORD>(y));
        }
        case EM_CHARFROMPOS:
            return CharFromPos(PointX(lParam), PointY(lParam));
        case EM_GETRECT:
            if (lParam)
                *reinterpret_cast<RECT*>(lParam) = m_format;
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP: {
            if (lParam) {
                m_givenFormat = *reinterpret_cast<const RECT*>(lParam);
                m_formatFixed = true;
            } else {
                m_formatFixed = false;
            }
            Reformat();
            return 0;
        }
        case EM_GETMARGINS:
            return MAKELRESULT(m_leftMargin, m_rightMargin);
        case EM_SETMARGINS:
            if (wParam & EC_LEFTMARGIN)
                m_leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? 0 : LOWORD(lParam);
            if (wParam & EC_RIGHTMARGIN)
                m_rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? 0 : HIWORD(lParam);
            Reformat();
            return 0;
        case WM_GETOBJECT:
            return GetObject(wParam, lParam);
        case WM_DESTROY:
            KillTimer(m_window, kLayoutTimer);
            return 0;
        default:
            return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(window, 0));
    if (message == WM_NCCREATE) {
        view = new (std::nothrow) TextView(window);
        if (!view)
            return FALSE;
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(view));
    }
    if (!view)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, 0, 0);
        delete view;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return view->OnMessage(message, wParam, lParam);
    } catch (...) {
        // No C++ exception may unwind through Windows. The one the view can
        // meet is running out of memory (bad_alloc, or length_error from a
        // string too long); the text then stays as it was, and the caller
        // hears FALSE and the parent EN_ERRSPACE, as from an edit box.
    }
    SendMessageW(GetParent(window), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), EN_ERRSPACE),
                 reinterpret_cast<LPARAM>(window));
    return FALSE;
}

}  // namespace

bool RegisterTextView(HINSTANCE instance) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, kTextViewClass, &existing))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &TextViewProc;
    windowClass.cbWndExtra = sizeof(TextView*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    windowClass.lpszClassName = kTextViewClass;
    return RegisterClassExW(&windowClass) != 0;
}

std::wstring TextViewAccessibleValue(HWND view) {
    std::wstring value;
    if (!SendMessageW(view, TVM_GETACCESSIBLEVALUE, 0, reinterpret_cast<LPARAM>(&value)))
        value.clear();
    return value;
}
