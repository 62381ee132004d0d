/*
 * Runs a read-only text window that answers the messages of a multi-line edit box and keeps its
 * text twice: as UTF-16 in the layout and as code page 936 bytes beside it. The window procedure
 * ties one view object to a window and hands messages to it. A change of text, font or size goes
 * to the layout first; then the top line is brought back into range and a repaint is asked for,
 * and that paint also brings the scroll bar up to date. Keys, mouse, scrolling and painting share
 * the anchor, the caret and the top line. WM_CREATE sets a font before any text, since lines
 * cannot be measured without one.
 */
#include "textview/text_view.h"

// After windows.h, which they need.
#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "render/lead_byte.h"
#include "textview/text_layout.h"
#include "textview/text_view_accessible.h"
#include "win/handles.h"
#include "win/text.h"

namespace {

constexpr UINT_PTR kDragScrollTimer = 1;
// Also the rate at which a drag goes on selecting while the pointer rests outside the text, when
// no mouse moves arrive.
constexpr UINT kDragScrollMilliseconds = 50;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The high bit of GetKeyState is the key's state as of the message being handled, not of this
// instant, so a Shift released since then still counts for the key press it belonged to.
bool KeyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Positions in here are UTF-16 units of the layout's text. Byte offsets into the code page 936
// text appear in the Codes methods and the double-click notice, and pass through UnitOf and ByteOf
// where the two meet. Horizontal places are client coordinates, except the x given to Advance,
// which counts from the start of the line.
class TextView {
public:
    explicit TextView(HWND window) : m_window(window) {}
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Text and layout.
    const std::wstring& Text() const { return m_layout.Text(); }
    // Each keeps the old text whole when it throws.
    void SetText(std::string bytes);
    // `from` and `to` are units, not bytes; afterwards nothing is selected and the caret stands
    // behind the inserted text.
    void Replace(size_t from, size_t to, std::wstring_view with);
    bool ReplaceCodes(const TextViewReplacement& replacement);
    void SelectCodes(size_t begin, size_t end);
    // Between byte offsets of the code page 936 text and UTF-16 units.
    size_t UnitOf(size_t byte) const;
    // Past the end of the text this gives the size in bytes, so ByteOf of the text's end needs no
    // special case.
    size_t ByteOf(size_t unit) const;
    bool IsCharacterBoundary(size_t byte) const;
    // After the layout changed: the view stays within the lines.
    void Relaid();
    void SetFont(HFONT font, bool redraw);
    // After the rectangle, the margins or the font changed: wraps to the new width.
    void Reformat();
    void UpdateFormatRect();
    // Zero rather than negative when a rectangle from EM_SETRECT has its right edge left of its
    // left one.
    int FormatWidth() const { return std::max<int>(0, m_format.right - m_format.left); }
    size_t LineOf(size_t position, bool atLineEnd = false) const {
        return m_layout.LineOf(position, atLineEnd);
    }
    // Where a wrapped line meets the next, one position belongs to two lines; the flag decides
    // which of them the caret counts as being on. Code that needs the caret's line must come
    // through here, or Up, Down and End act on the wrong line.
    size_t CaretLine() const { return LineOf(m_caret, m_caretAtLineEnd); }
    bool IsWrapped(size_t line) const { return m_layout.IsWrapped(line); }
    // `x` matters for tabs, whose width depends on where they start, so callers add up advances
    // from the start of the line.
    int Advance(size_t index, int x) { return m_layout.Advance(index, x); }
    int XOf(size_t line, size_t position);
    size_t PositionAtX(size_t line, int x, bool* atLineEnd);
    size_t PositionAtPoint(int x, int y, bool* atLineEnd);
    size_t CharacterAtPoint(int x, int y);

    // Selection and caret.
    size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    // Sets both ends and redraws, but does not scroll: select all and EM_SETSEL leave the view
    // where it is. MoveCaret is the one that scrolls as well.
    void Select(size_t anchor, size_t caret, bool atLineEnd = false);
    void MoveCaret(size_t position, bool extend, bool atLineEnd = false);
    size_t NextPosition(size_t position) const;
    size_t PreviousPosition(size_t position) const;
    size_t NextWord(size_t position) const;
    size_t PreviousWord(size_t position) const;
    void WordAt(size_t position, size_t* start, size_t* end) const;
    void UpdateCaret();
    void ScrollCaretIntoView();

    // Scrolling.
    int VisibleLines() const;
    size_t MaxTopLine() const;
    void ScrollTo(size_t topLine);
    // Clamped at zero before the cast: a negative sum turned into size_t would be huge, and
    // ScrollTo would then go to the bottom instead of the top. With the top line at 2,
    // ScrollBy(-5) gives 0.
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
    void OnContextMenu(int x, int y);
    void Copy();

    // Painting.
    void Paint(HDC dc, const RECT& area);
    void PaintLine(HDC dc, size_t line, int y, COLORREF text, COLORREF selectionText,
                   COLORREF selectionBack);
    void Notify(WORD code);
    LRESULT GetObject(WPARAM wParam, LPARAM lParam);

    HWND m_window;
    TextLayout m_layout;
    // Must stay the same text as the layout's: UnitOf and ByteOf walk these bytes to convert
    // offsets, so the two are replaced together.
    std::string m_bytes;  // the text in code page 936
    HFONT m_font = nullptr;
    // Lives as long as the view, since the measuring functions given to the layout hold its handle
    // and rely on the font selected in it.
    MemoryDC m_measure{CreateCompatibleDC(nullptr)};  // for measuring
    int m_lineHeight = 16;
    // The text area in client coordinates. Unless it is fixed, its height is a whole number of
    // lines once one line fits.
    RECT m_format{};
    WORD m_leftMargin = 0;
    WORD m_rightMargin = 0;
    bool m_formatFixed = false;  // EM_SETRECT gave the rectangle

    // The end of the selection that stays put while the caret, the other end, moves. It may lie
    // before or after the caret; equal means nothing is selected.
    size_t m_anchor = 0;
    size_t m_caret = 0;
    bool m_caretAtLineEnd = false;  // shown at the end of the wrapped line before
    // -1 while no column is kept. It is a client coordinate from XOf, which is what PositionAtX
    // expects back.
    int m_desiredX = -1;            // the column Up and Down keep to
    size_t m_topLine = 0;
    // Wheel movement too small for a whole notch, carried over to the next message with its sign.
    int m_wheelRemainder = 0;
    SCROLLINFO m_shownScroll{};  // what the scroll bar was last given
    // Until the first update, m_shownScroll holds zeros that the scroll bar was not given, so
    // comparing against it would mean nothing.
    bool m_scrollBarShown = false;
    bool m_scrollBarStale = true;

    bool m_focused = false;
    bool m_dragging = false;
};

void TextView::SetText(std::string bytes) {
    // First, because it may throw; the swap that follows cannot, so bytes and layout change
    // together or not at all.
    m_layout.SetText(Widen(bytes));
    m_bytes.swap(bytes);
    m_anchor = m_caret = 0;
    m_caretAtLineEnd = false;
    m_desiredX = -1;
    m_topLine = 0;
    // Needs the new top line and the new lines, and so comes after both. The caret is placed last,
    // as its row is counted from the top line.
    Relaid();
    UpdateCaret();
}

// A text too large to hold leaves the view as it was: the layout throws
// before anything here changes.
void TextView::Replace(size_t from, size_t to, std::wstring_view with) {
    // Built in full before the layout changes, while ByteOf still counts over the old bytes.
    // Running out of memory here leaves both copies untouched.
    std::string bytes = m_bytes.substr(0, ByteOf(from)) + Narrow(with) + m_bytes.substr(ByteOf(to));
    m_layout.Replace(from, to, with);
    m_bytes.swap(bytes);
    // In units of the new text: replacing [4, 6) with three units puts the caret at 7.
    m_anchor = m_caret = from + with.size();
    m_caretAtLineEnd = false;
    m_desiredX = -1;
    Relaid();
    ScrollCaretIntoView();
}

// Walks from the start, because a byte alone does not tell whether it begins a character or ends
// one. For a two-byte character at offset 0, byte 1 is passed over: `at` goes from 0 to 2, which
// differs from 1, so the answer is false. The cost grows with the offset.
bool TextView::IsCharacterBoundary(size_t byte) const {
    if (byte > m_bytes.size())
        return false;
    size_t at = 0;
    while (at < byte) at += CharacterLength(m_bytes.data(), m_bytes.size(), at);
    // The walk stops at the first character start at or past `byte`; it is a boundary exactly when
    // the two coincide.
    return at == byte;
}

// Counts one unit for each character stepped over. An offset inside a character counts that
// character too: with a two-byte character at the start, byte 1 gives 1, the unit after it. An
// offset past the end gives the count for the whole text.
size_t TextView::UnitOf(size_t byte) const {
    size_t units = 0;
    for (size_t at = 0; at < std::min(byte, m_bytes.size()); ++units)
        at += CharacterLength(m_bytes.data(), m_bytes.size(), at);
    return units;
}

// The same walk as UnitOf, but it stops after `unit` characters. For one single byte followed by a
// two-byte character, unit 1 gives byte 1 and unit 2 gives byte 3.
size_t TextView::ByteOf(size_t unit) const {
    size_t at = 0;
    for (size_t units = 0; units < unit && at < m_bytes.size(); ++units)
        at += CharacterLength(m_bytes.data(), m_bytes.size(), at);
    return at;
}

bool TextView::ReplaceCodes(const TextViewReplacement& replacement) {
    // An offset past the end fails the boundary test as well, so no separate range check is
    // needed. Cutting through a two-byte character would change how the bytes after the cut pair
    // up.
    if (replacement.begin > replacement.end || !IsCharacterBoundary(replacement.begin) ||
        !IsCharacterBoundary(replacement.end))
        return false;
    // The room first: a text too large is refused before any of it is read.
    std::string with(replacement.bytes, replacement.size);
    // Both offsets are turned into units before Replace runs, as they refer to the text before the
    // change.
    Replace(UnitOf(replacement.begin), UnitOf(replacement.end), Widen(with));
    return true;
}

// `begin` becomes the anchor and `end` the caret, so scrolling brings the end of the span into
// view. Offsets past the end of the text land at its end.
void TextView::SelectCodes(size_t begin, size_t end) {
    m_desiredX = -1;
    Select(UnitOf(begin), UnitOf(end));
    ScrollCaretIntoView();
}

// Wants the layout already changed: with fewer lines than before, the old top line may lie past
// the last one that can be on top. It leaves the caret where it was drawn, so callers deal with
// that themselves.
void TextView::Relaid() {
    m_topLine = std::min(m_topLine, MaxTopLine());
    UpdateScrollBar();
    // No erase is asked for, since Paint fills the background itself.
    InvalidateRect(m_window, nullptr, FALSE);
}

// Adds up the advances from the start of the line, because a tab's width depends on the x it
// begins at. A position beyond the end of the line gives the x of that end. The result includes
// the left edge of the format rectangle.
int TextView::XOf(size_t line, size_t position) {
    const TextLine& l = m_layout.Line(line);
    int x = 0;
    for (size_t i = l.start; i < std::min(position, l.end); ++i) x += Advance(i, x);
    return m_format.left + x;
}

// The position nearest to `x` on `line`: before a character when `x` is in its
// left half. Beyond a wrapped line's end the caret stays at that line's end.
size_t TextView::PositionAtX(size_t line, int x, bool* atLineEnd) {
    const TextLine& l = m_layout.Line(line);
    int left = m_format.left;
    *atLineEnd = false;
    for (size_t i = l.start; i < l.end; ++i) {
        int width = Advance(i, left - m_format.left);
        // A character from x 100 that is 10 wide gives its own position for x 104 and leaves x 105
        // to the next one. A hit on the low half of a surrogate pair goes back to the high half,
        // so the caret does not land inside the pair.
        if (x < left + width / 2)
            return IS_LOW_SURROGATE(Text()[i]) && i > l.start ? i - 1 : i;
        left += width;
        // True once a character began beyond the right edge, as the blanks that hang off a wrapped
        // line do; a hit on one of them takes its start, whichever half was hit.
        if (left > m_format.right + width && x < left)
            return i;
    }
    *atLineEnd = IsWrapped(line);
    // Reached when `x` lies behind the last character. If the line is wrapped this is also the
    // start of the next line, and the flag tells the caller which of the two was meant.
    return l.end;
}

// The character under the point, where PositionAtPoint gives the nearest gap between characters:
// on the right half of a character that gap is already behind it. A point past the end gives the
// last character of the line, and an empty line gives its start.
size_t TextView::CharacterAtPoint(int x, int y) {
    bool atLineEnd = false;
    // The flag must go along, or a click beyond the end of a wrapped line would be looked up on
    // the line below.
    size_t line = LineOf(PositionAtPoint(x, y, &atLineEnd), atLineEnd);
    const TextLine& l = m_layout.Line(line);
    int left = m_format.left;
    for (size_t i = l.start; i < l.end; ++i) {
        left += Advance(i, left - m_format.left);
        if (x < left)
            return i;
    }
    return l.end > l.start ? l.end - 1 : l.start;
}

size_t TextView::PositionAtPoint(int x, int y, bool* atLineEnd) {
    long long row = (y - m_format.top) >= 0
                        ? (y - m_format.top) / m_lineHeight
                        : -(((m_format.top - y) + m_lineHeight - 1) / m_lineHeight);
    long long line = static_cast<long long>(m_topLine) + row;
    // Points above the first line or below the last act on that line, which lets a drag go on
    // outside the text.
    line = std::clamp<long long>(line, 0, static_cast<long long>(m_layout.LineCount()) - 1);
    return PositionAtX(static_cast<size_t>(line), x, atLineEnd);
}

// One step of the Right key. A CR LF pair and a surrogate pair are each passed in one step, so the
// key does not stop between their halves. At the end of the text it stays there.
size_t TextView::NextPosition(size_t position) const {
    if (position >= Text().size())
        return Text().size();
    if (Text()[position] == L'\r' && position + 1 < Text().size() && Text()[position + 1] == L'\n')
        return position + 2;
    if (IS_HIGH_SURROGATE(Text()[position]) && position + 1 < Text().size() &&
        IS_LOW_SURROGATE(Text()[position + 1]))
        return position + 2;
    return position + 1;
}

// The mirror of NextPosition: the two must treat the same pairs as one step, or Left and Right
// would stop at different places.
size_t TextView::PreviousPosition(size_t position) const {
    if (position == 0)
        return 0;
    if (position >= 2 && Text()[position - 1] == L'\n' && Text()[position - 2] == L'\r')
        return position - 2;
    if (position >= 2 && IS_LOW_SURROGATE(Text()[position - 1]) &&
        IS_HIGH_SURROGATE(Text()[position - 2]))
        return position - 2;
    return position - 1;
}

// Words are runs of characters other than blanks and line breaks, as an edit
// box's default word rule has them; a code group is one word.
bool IsSeparator(wchar_t c) {
    return IsBlank(c) || c == L'\r' || c == L'\n';
}

// Skips the rest of the current word, then the separators behind it, line breaks included. In "ab
// cd", positions 0 to 3 all lead to 4; from 4 the result is 6, the end of the text.
size_t TextView::NextWord(size_t position) const {
    size_t i = position;
    while (i < Text().size() && !IsSeparator(Text()[i])) ++i;
    while (i < Text().size() && IsSeparator(Text()[i])) ++i;
    return i;
}

// Works in the opposite order to NextWord, separators first and then the word, and so stops at the
// start of a word. In "ab  cd", position 4 leads to 0 and position 6 to 4.
size_t TextView::PreviousWord(size_t position) const {
    size_t i = position;
    while (i > 0 && IsSeparator(Text()[i - 1])) --i;
    while (i > 0 && !IsSeparator(Text()[i - 1])) --i;
    return i;
}

// In "ab  cd", position 1 gives [0, 2). Position 2, the blank right behind the word, gives the
// same. Position 3 has a blank on either side and gives the empty span [3, 3).
void TextView::WordAt(size_t position, size_t* start, size_t* end) const {
    size_t i = std::min(position, Text().size());
    if (i == Text().size() || IsSeparator(Text()[i])) {
        // On a blank: the word before it, if the blank follows one at once.
        if (i > 0 && !IsSeparator(Text()[i - 1]))
            --i;
        else {
            *start = *end = position;
            return;
        }
    }
    size_t first = i;
    while (first > 0 && !IsSeparator(Text()[first - 1])) --first;
    size_t last = i;
    while (last < Text().size() && !IsSeparator(Text()[last])) ++last;
    *start = first;
    *end = last;
}

void TextView::Select(size_t anchor, size_t caret, bool atLineEnd) {
    // Both ends are held within the text, so the code that reads the text through them need not
    // check again.
    m_anchor = std::min(anchor, Text().size());
    m_caret = std::min(caret, Text().size());
    m_caretAtLineEnd = atLineEnd;
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateCaret();
}

// Without `extend` the anchor moves along, which drops the selection. The column kept for Up and
// Down is left alone; callers that move sideways clear it first.
void TextView::MoveCaret(size_t position, bool extend, bool atLineEnd) {
    Select(extend ? m_anchor : position, position, atLineEnd);
    ScrollCaretIntoView();
}

int TextView::VisibleLines() const {
    // At least one, even when the area is lower than a line. Otherwise a page would be zero lines
    // and the Page keys would not move.
    return std::max(1, static_cast<int>(m_format.bottom - m_format.top) / m_lineHeight);
}

// The top line that puts the last line on the bottom row: 100 lines with 20 visible give 80. When
// the whole text fits it is 0, which also keeps the unsigned subtraction from wrapping.
size_t TextView::MaxTopLine() const {
    size_t visible = static_cast<size_t>(VisibleLines());
    return m_layout.LineCount() > visible ? m_layout.LineCount() - visible : 0;
}

void TextView::UpdateScrollBar() {
    // Given to the scroll bar when the view paints: one change of text may
    // scroll more than once, and each redraw of a scroll bar takes
    // milliseconds in Wine.
    m_scrollBarStale = true;
    RECT corner{0, 0, 1, 1};  // so that a paint comes
    InvalidateRect(m_window, &corner, FALSE);
}

// Called when painting begins. Comparing with the values last given skips the costly redraw when
// several changes end up where they started.
void TextView::SyncScrollBar() {
    if (!m_scrollBarStale)
        return;
    m_scrollBarStale = false;
    // The range is 32 bits wide; only WM_VSCROLL's thumb position is 16, so the
    // thumb is read back with GetScrollInfo.
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // SIF_DISABLENOSCROLL greys the bar when there is nothing to scroll instead of removing it;
    // removal would widen the client area and wrap the text anew.
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The range includes its last value, and the system holds the thumb to nMax - nPage + 1. With
    // 100 lines and 20 visible that is 99 - 20 + 1 = 80, the same as MaxTopLine.
    info.nMax = static_cast<int>(m_layout.LineCount()) - 1;
    info.nPage = static_cast<UINT>(VisibleLines());
    info.nPos = static_cast<int>(m_topLine);
    if (m_scrollBarShown && info.nMax == m_shownScroll.nMax && info.nPage == m_shownScroll.nPage &&
        info.nPos == m_shownScroll.nPos)
        return;
    m_shownScroll = info;
    m_scrollBarShown = true;
    SetScrollInfo(m_window, SB_VERT, &info, TRUE);
}

void TextView::ScrollTo(size_t topLine) {
    topLine = std::min(topLine, MaxTopLine());
    if (topLine == m_topLine)
        return;
    long long rows = static_cast<long long>(m_topLine) - static_cast<long long>(topLine);
    m_topLine = topLine;
    // Moving pixels helps only while some of the old lines stay in view; a longer jump is left to
    // the repaint.
    if (std::llabs(rows) < VisibleLines()) {
        ScrollWindowEx(m_window, 0, static_cast<int>(rows) * m_lineHeight, nullptr, nullptr,
                       nullptr, nullptr, SW_INVALIDATE);
    }
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateScrollBar();
    // The caret's place is counted from the top line, so it has to be set again after that
    // changed.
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

void TextView::UpdateCaret() {
    // The caret exists only between WM_SETFOCUS and WM_KILLFOCUS, and SetCaretPos would otherwise
    // act without one of this view's own.
    if (!m_focused)
        return;
    size_t line = CaretLine();
    long long row = static_cast<long long>(line) - static_cast<long long>(m_topLine);
    // Blanks that hang past the right edge would carry the caret out of the text area, so it is
    // held at the edge.
    int x = std::min<int>(XOf(line, m_caret), m_format.right);
    // A caret on a line that is scrolled away is parked far above the client area rather than
    // hidden, so that hide and show calls need not be kept in balance.
    int y = row < 0 || row > VisibleLines() ? -10 * m_lineHeight
                                            : m_format.top + static_cast<int>(row) * m_lineHeight;
    SetCaretPos(x, y);
}

// The order matters: the width comes from the new rectangle, and the top line and the caret depend
// on how the text wraps at that width.
void TextView::Reformat() {
    UpdateFormatRect();
    m_layout.SetWidth(FormatWidth());
    Relaid();
    UpdateCaret();
}

void TextView::UpdateFormatRect() {
    // A rectangle from EM_SETRECT stays as it was given: neither resizing nor the margins change
    // it until EM_SETRECT comes with no rectangle.
    if (!m_formatFixed) {
        GetClientRect(m_window, &m_format);
        m_format.left += m_leftMargin;
        m_format.right -= m_rightMargin;
        if (m_format.right < m_format.left)
            m_format.right = m_format.left;
        // Whole lines only, as in an edit box: no line is shown cut off below.
        int rows = static_cast<int>(m_format.bottom - m_format.top) / m_lineHeight;
        if (rows > 0)
            m_format.bottom = m_format.top + rows * m_lineHeight;
    }
}

// A null font stands for the system font, while m_font stays null so that WM_GETFONT answers as
// the caller set it. The view does not delete the font; whoever set it must keep it alive while it
// is in use.
void TextView::SetFont(HFONT font, bool redraw) {
    m_font = font;
    HFONT used = font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    SelectObject(m_measure.get(), used);
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_measure.get(), &metrics);
    // At least one, as this is the divisor in the row and page calculations.
    m_lineHeight = std::max<int>(1, metrics.tmHeight);
    HDC measure = m_measure.get();
    // New measures are needed for each font, since the widths of the old one no longer fit. The
    // functions copy the handle of the measuring context, so they measure with whichever font is
    // selected there when they are called.
    m_layout.SetMeasures(
        [measure](unsigned first, int* widths) {
            GetCharWidth32W(measure, first, first + 255, widths);
        },
        [measure](wchar_t high, wchar_t low) {
            const wchar_t pair[] = {high, low};
            SIZE size{};
            GetTextExtentPoint32W(measure, pair, 2, &size);
            return static_cast<int>(size.cx);
        },
        // Tab stops every eight average characters, as an edit box has them.
        8 * metrics.tmAveCharWidth);
    // An edit box's default margins: half an average character for outline
    // fonts, none for bitmap fonts.
    bool outline = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
    // Set anew with each font, so margins from EM_SETMARGINS last until the next WM_SETFONT.
    m_leftMargin = m_rightMargin = outline ? static_cast<WORD>(metrics.tmAveCharWidth / 2) : 0;
    Reformat();
    if (m_focused) {
        // A caret's height is fixed when it is created, so a view with the focus needs a new one
        // for the new line height. CreateCaret destroys the old caret, and the new one starts
        // hidden.
        CreateCaret(m_window, nullptr, 1, m_lineHeight);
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
            ScrollTo(MaxTopLine());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            // Asks for the thumb's place during the drag; the ordinary position is still the one
            // last given to the bar.
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(m_window, SB_VERT, &info);
            ScrollTo(static_cast<size_t>(std::max(0, info.nTrackPos)));
            break;
        }
        // Other requests, such as the one that ends a scroll, move nothing.
        default:
            break;
    }
}

void TextView::OnMouseWheel(int delta) {
    // Kept as the answer if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The user has turned wheel scrolling off.
    if (lines == 0)
        return;
    Notify(EN_VSCROLL);
    m_wheelRemainder += delta;
    // Wheels with fine steps send less than WHEEL_DELTA (120) at a time. Three messages of 40
    // leave 40, then 80, then make one notch and leave 0. Division rounds toward zero, so turning
    // the other way adds up in the same manner.
    int notches = m_wheelRemainder / WHEEL_DELTA;
    m_wheelRemainder -= notches * WHEEL_DELTA;
    // This setting means a page for each notch and is a marker, not a number of lines. Turning the
    // wheel away from the user is positive and goes toward the start, hence the minus in both
    // cases.
    if (lines == WHEEL_PAGESCROLL)
        ScrollBy(-static_cast<long long>(notches) * VisibleLines());
    else
        ScrollBy(-static_cast<long long>(notches) * lines);
}

void TextView::OnKeyDown(UINT key) {
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    const bool selection = m_anchor != m_caret;
    // Taken before any scrolling or caret movement, as the vertical keys and Home and End count
    // from the line where the caret stood.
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
            // The column is taken at the first vertical step and kept for those that follow, so
            // going through a short line does not lose it.
            if (m_desiredX < 0)
                m_desiredX = XOf(line, m_caret);
            long long step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
            if (key == VK_PRIOR || key == VK_NEXT) {
                step = key == VK_PRIOR ? -VisibleLines() : VisibleLines();
                ScrollBy(step);
            }
            long long target =
                std::clamp<long long>(static_cast<long long>(line) + step, 0,
                                      static_cast<long long>(m_layout.LineCount()) - 1);
            bool atLineEnd = false;
            size_t position = PositionAtX(static_cast<size_t>(target), m_desiredX, &atLineEnd);
            int keepX = m_desiredX;
            MoveCaret(position, shift, atLineEnd);
            m_desiredX = keepX;
            break;
        }
        case VK_HOME:
            m_desiredX = -1;
            MoveCaret(control ? 0 : m_layout.Line(line).start, shift);
            break;
        // On a wrapped line the end is also the start of the next line; the flag passed here keeps
        // the caret showing on the line where End was pressed.
        case VK_END:
            m_desiredX = -1;
            if (control)
                MoveCaret(Text().size(), shift);
            else
                MoveCaret(m_layout.Line(line).end, shift, IsWrapped(line));
            break;
        case 'A':
            if (control && !shift)
                Select(0, Text().size());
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

// With Shift the anchor stays and the selection reaches to the click; otherwise a new one starts
// there.
void TextView::OnLButtonDown(int x, int y, bool shift) {
    // SetFocus delivers WM_SETFOCUS before it returns, so the caret already exists when MoveCaret
    // places it.
    if (GetFocus() != m_window)
        SetFocus(m_window);
    bool atLineEnd = false;
    size_t position = PositionAtPoint(x, y, &atLineEnd);
    m_desiredX = -1;
    MoveCaret(position, shift, atLineEnd);
    m_dragging = true;
    // Capture keeps mouse moves coming while the pointer is outside the window, and the release of
    // the button too.
    SetCapture(m_window);
    SetTimer(m_window, kDragScrollTimer, kDragScrollMilliseconds, nullptr);
}

void TextView::OnMouseMove(int x, int y) {
    if (!m_dragging)
        return;
    bool atLineEnd = false;
    size_t position = PositionAtPoint(x, y, &atLineEnd);
    // Skips the redraw for moves that stay at the same position. Select is used rather than
    // MoveCaret, since scrolling during a drag is left to the timer.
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
    // The text has moved under a pointer that may be still, so the selection is extended as if the
    // mouse had moved. The caret then lies on a line outside the view, which is why it is scrolled
    // into view afterwards.
    OnMouseMove(point.x, point.y);
    ScrollCaretIntoView();
}

// Serves the release of the button, the loss of capture and the loss of focus, in whichever order
// they come; later calls find no drag and do nothing.
void TextView::EndDrag() {
    if (!m_dragging)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and so calls this method again.
    m_dragging = false;
    KillTimer(m_window, kDragScrollTimer);
    // When another window has taken the capture, it is no longer this one's to release.
    if (GetCapture() == m_window)
        ReleaseCapture();
}

// Selects the word and then tells the parent which character was hit. The second press of a double
// click arrives as this message rather than WM_LBUTTONDOWN, so it starts no drag.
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
    // The character under the pointer in units, and below it the same place as a byte offset; the
    // selected word may begin well before either.
    notice.dwItemSpec = CharacterAtPoint(x, y);
    notice.dwHitInfo = static_cast<LPARAM>(ByteOf(notice.dwItemSpec));
    notice.pt = {x, y};
    SendMessageW(GetParent(m_window), WM_NOTIFY, notice.hdr.idFrom,
                 reinterpret_cast<LPARAM>(&notice));
}

void TextView::Copy() {
    if (m_anchor == m_caret)
        return;
    size_t start = SelectionStart();
    size_t length = SelectionEnd() - start;
    ClipboardSession clipboard(m_window);
    if (!clipboard.IsOpen())
        return;
    EmptyClipboard();
    // One more unit for the terminating zero that CF_UNICODETEXT calls for.
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(wchar_t)));
    if (!memory)
        return;
    {
        // The inner block ends the lock before the memory goes to the clipboard, which must
        // receive it unlocked.
        GlobalLockGuard lock(memory.get());
        if (!lock.data())
            return;
        auto* target = static_cast<wchar_t*>(lock.data());
        Text().copy(target, length, start);
        target[length] = L'\0';
    }
    // Other programs take the 8-bit text that the system makes of this.
    if (SetClipboardData(CF_UNICODETEXT, memory.get()))
        memory.release();
}

// An edit box's own context menu, in the system's language, with only what a
// read-only box can do enabled: Copy and Select All.
void TextView::OnContextMenu(int x, int y) {
    if (GetFocus() != m_window)
        SetFocus(m_window);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // The items of this menu carry the edit messages as their identifiers, so WM_COPY and
    // EM_SETSEL can be looked for below, and the menu made by hand uses the same two.
    MenuHandle menu(LoadMenuW(user32, L"EDITMENU"));
    if (!menu)
        menu.reset(LoadMenuW(user32, MAKEINTRESOURCEW(1)));
    // A submenu belongs to the menu that holds it, so `menu` has to outlive the call that shows
    // it.
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    MenuHandle own;
    if (!popup) {
        own.reset(CreatePopupMenu());
        AppendMenuW(own.get(), MF_STRING, WM_COPY, L"&Copy");
        AppendMenuW(own.get(), MF_SEPARATOR, 0, nullptr);
        AppendMenuW(own.get(), MF_STRING, EM_SETSEL, L"Select &All");
        popup = own.get();
    }
    int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        UINT id = GetMenuItemID(popup, i);
        // Copy needs a selection, and Select All is offered while some of the text is unselected.
        // What matches neither is greyed.
        bool enabled = (id == WM_COPY && m_anchor != m_caret) ||
                       (id == EM_SETSEL && SelectionEnd() - SelectionStart() < Text().size());
        EnableMenuItem(popup, static_cast<UINT>(i),
                       MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    // Both coordinates are -1 when the menu key or Shift+F10 asked for the menu.
    if (x == -1 && y == -1) {
        // From the keyboard: at the caret.
        POINT caret{XOf(CaretLine(), m_caret), m_format.top};
        long long row = static_cast<long long>(CaretLine()) - static_cast<long long>(m_topLine);
        if (row >= 0 && row < VisibleLines())
            caret.y += static_cast<int>(row) * m_lineHeight + m_lineHeight;
        ClientToScreen(m_window, &caret);
        x = caret.x;
        y = caret.y;
    }
    // The choice comes back as the return value and no WM_COMMAND is sent, so the parent does not
    // see the commands of this menu. Closing the menu without a choice gives 0, which matches
    // neither case.
    UINT chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y,
                       0, m_window, nullptr));
    if (chosen == WM_COPY)
        Copy();
    else if (chosen == EM_SETSEL)
        Select(0, Text().size());
}

void TextView::Notify(WORD code) {
    SendMessageW(GetParent(m_window), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(m_window)), code),
                 reinterpret_cast<LPARAM>(m_window));
}

// Averages each channel by itself, rounding down: 0 and 255 give 127.
COLORREF Blend(COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}

// Serves both the off-screen drawing of WM_PAINT and the caller's context of WM_PRINTCLIENT, so it
// puts back the clipping it sets.
void TextView::Paint(HDC dc, const RECT& area) {
    SelectedObject font(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
    // A read-only edit box asks its parent for colours as a static control does.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Both colours are set before the parent is asked, so they stand if it changes neither; they
    // are read back only after its answer.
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
    // Glyphs are drawn over what is already there, so the parent's brush and the selection band
    // stay visible behind them.
    SetBkMode(dc, TRANSPARENT);
    RECT clip = m_format;
    IntersectRect(&clip, &clip, &area);
    int saved = SaveDC(dc);
    // Keeps lines and selection bands out of the margins and of the strip below the last whole
    // row.
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    int firstRow = std::max(0, static_cast<int>((area.top - m_format.top) / m_lineHeight));
    for (int row = firstRow;; ++row) {
        int y = m_format.top + row * m_lineHeight;
        size_t line = m_topLine + static_cast<size_t>(row);
        if (y >= area.bottom || y >= m_format.bottom || line >= m_layout.LineCount())
            break;
        PaintLine(dc, line, y, text, selectionText, selectionBack);
    }
    RestoreDC(dc, saved);
}

// Draws a line in up to three pieces: before, inside and after the selection. The advances
// measured here are also handed to the drawing call, so glyphs stand where hit testing and the
// caret expect them.
void TextView::PaintLine(HDC dc, size_t line, int y, COLORREF text, COLORREF selectionText,
                         COLORREF selectionBack) {
    const TextLine& l = m_layout.Line(line);
    // The characters up to the right edge; blanks that hang past it are not drawn.
    std::wstring glyphs;
    std::vector<INT> advances;
    int x = 0;
    size_t end = l.start;
    // Tests the x before a character is added, so the one that crosses the right edge is still
    // taken and gets cut off by the clipping.
    for (; end < l.end && x <= FormatWidth(); ++end) {
        int width = Advance(end, x);
        wchar_t c = Text()[end];
        // A tab is drawn as a space with the tab's advance, as a font may show a box or other mark
        // for the tab character itself.
        glyphs.push_back(c == L'\t' ? L' ' : c);
        advances.push_back(width);
        x += width;
    }
    // Held to the characters taken, so a selection elsewhere leaves empty pieces. For a line [10,
    // 20) and a selection [5, 14), the pieces are [10, 10), [10, 14) and [14, 20).
    const size_t selectionStart = std::clamp(SelectionStart(), l.start, end);
    const size_t selectionEnd = std::clamp(SelectionEnd(), l.start, end);
    // Shared by both lambdas and moved on by each piece drawn, so the pieces must be drawn in text
    // order and a band starts where the last piece ended.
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
        // `advances` is counted from the start of the line, while `from` and `to` are positions in
        // the text.
        for (size_t i = from; i < to; ++i) width += advances[i - l.start];
        if (selected)
            fillSelected(width);
        SetTextColor(dc, selected ? selectionText : text);
        ExtTextOutW(dc, left, y, 0, nullptr, glyphs.data() + (from - l.start),
                    static_cast<UINT>(to - from), advances.data() + (from - l.start));
        left += width;
    };
    segment(l.start, selectionStart, false);
    segment(selectionStart, selectionEnd, true);
    segment(selectionEnd, end, false);
    // A selected line break shows as a sliver, as in an edit box.
    if (SelectionStart() <= l.end && SelectionEnd() > l.end && !IsWrapped(line) &&
        l.end < Text().size())
        fillSelected(std::max(2, m_layout.TabWidth() / 16));
}

LRESULT TextView::GetObject(WPARAM wParam, LPARAM lParam) {
    // Compared as 32 bits, because the identifier is negative and may arrive in the wider lParam
    // without its sign carried over.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return DefWindowProcW(m_window, WM_GETOBJECT, wParam, lParam);
    IAccessible* accessible = CreateTextViewAccessible(m_window);
    if (!accessible)
        return 0;
    LRESULT result = LresultFromObject(IID_IAccessible, wParam, accessible);
    // LresultFromObject holds a reference of its own for the client, so the one from creation is
    // given up here.
    accessible->Release();
    return result;
}

LRESULT TextView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetFont(nullptr, false);
            // The name may be a resource number in place of a pointer, which must not be read as
            // text.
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
        case TVM_SETCODES:
            // The length comes in wParam, so zero bytes are part of the text and do not end it.
            SetText(std::string(reinterpret_cast<const char*>(lParam), wParam));
            return TRUE;
        case TVM_REPLACECODES:
            return ReplaceCodes(*reinterpret_cast<const TextViewReplacement*>(lParam));
        case TVM_SELECTCODES:
            SelectCodes(wParam, static_cast<size_t>(lParam));
            return 0;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(Text().size());
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam)
                return 0;
            // wParam counts the terminating zero as well: a buffer of 10 receives at most 9 units.
            size_t count = std::min<size_t>(Text().size(), wParam - 1);
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            Text().copy(buffer, count);
            buffer[count] = L'\0';
            return static_cast<LRESULT>(count);
        }
        case WM_SETFONT:
            SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(m_font);
        case WM_PAINT: {
            // Before the paint begins, since giving the bar its values can show it and change the
            // client area that is read below.
            SyncScrollBar();
            CPaintDC dc(m_window);
            RECT client;
            GetClientRect(m_window, &client);
            // Drawn off screen first, so scrolling and dragging do not flicker.
            MemoryDC memory(CreateCompatibleDC(dc.get()));
            // As large as the client area, so both contexts share the same coordinates. At least
            // one pixel each way, as a size of zero does not give an ordinary bitmap.
            BitmapHandle bitmap(CreateCompatibleBitmap(dc.get(), std::max<LONG>(1, client.right),
                                                       std::max<LONG>(1, client.bottom)));
            RECT area;
            GetClipBox(dc.get(), &area);
            {
                // In a block of its own so that the bitmap is out of the context before it is
                // deleted; GDI does not delete a bitmap that is still selected.
                SelectedObject selected(memory.get(), bitmap.get());
                Paint(memory.get(), area);
                BitBlt(dc.get(), area.left, area.top, area.right - area.left,
                       area.bottom - area.top, memory.get(), area.left, area.top, SRCCOPY);
            }
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(m_window, &client);
            Paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background as erased, since Paint fills it; erasing on the screen first
            // would flicker.
            return 1;
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
            InvalidateRect(m_window, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
            // Set before UpdateCaret, which does nothing without the focus.
            m_focused = true;
            CreateCaret(m_window, nullptr, 1, m_lineHeight);
            UpdateCaret();
            ShowCaret(m_window);
            InvalidateRect(m_window, nullptr, FALSE);
            Notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            m_focused = false;
            EndDrag();
            // The caret is shared by the windows of a thread, so it is given up as soon as the
            // focus goes.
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
            OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            EndDrag();
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_TIMER:
            if (wParam == kDragScrollTimer)
                OnDragScrollTimer();
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_VSCROLL:
            OnVScroll(LOWORD(wParam));
            return 0;
        case WM_CONTEXTMENU:
            OnContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_COPY:
            Copy();
            return 0;
        // Nothing here can be edited, cut or undone by the user; zero also answers that there is
        // nothing to undo and no change was made.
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
            size_t start = SelectionStart();
            size_t end = SelectionEnd();
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            // The return value has 16 bits for each end, so a larger position gives -1 and the
            // caller has to use the pointers.
            return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
        }
        case EM_SETSEL: {
            long long start = static_cast<long long>(static_cast<INT_PTR>(wParam));
            long long end = static_cast<long long>(static_cast<LONG_PTR>(lParam));
            const long long length = static_cast<long long>(Text().size());
            m_desiredX = -1;
            // A negative start drops the selection and leaves the caret in place, at the same end
            // of a wrapped line.
            if (start < 0) {
                Select(m_caret, m_caret, m_caretAtLineEnd);
                return 0;
            }
            // A negative end means the end of the text, so 0 and -1 select everything.
            if (end < 0)
                end = length;
            Select(static_cast<size_t>(std::min(start, length)),
                   static_cast<size_t>(std::min(end, length)));
            return 0;
        }
        case EM_REPLACESEL: {
            const wchar_t* with = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
            // Works although the user cannot type: a program may still change the text. The new
            // text is read up to its first zero.
            Replace(SelectionStart(), SelectionEnd(), with);
            return 0;
        }
        case EM_SCROLLCARET:
            ScrollCaretIntoView();
            return TRUE;
        case EM_LINESCROLL:
            // Lines down, or up when negative, hence the signed cast. The horizontal count in
            // wParam is not used, as lines are wrapped.
            ScrollBy(static_cast<long long>(static_cast<LONG>(lParam)));
            return TRUE;
        case EM_SCROLL: {
            size_t before = m_topLine;
            // Accepts line and page steps; the requests numbered above SB_PAGEDOWN are refused.
            if (wParam > SB_PAGEDOWN)
                return FALSE;
            OnVScroll(static_cast<int>(wParam));
            long long moved = static_cast<long long>(m_topLine) - static_cast<long long>(before);
            return MAKELRESULT(static_cast<WORD>(moved), TRUE);
        }
        case EM_GETFIRSTVISIBLELINE:
            return static_cast<LRESULT>(m_topLine);
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(m_layout.LineCount());
        case EM_LINEINDEX: {
            long long line = static_cast<long long>(static_cast<INT_PTR>(wParam));
            if (line < 0)
                line = static_cast<long long>(CaretLine());
            if (line >= static_cast<long long>(m_layout.LineCount()))
                return -1;
            return static_cast<LRESULT>(m_layout.Line(static_cast<size_t>(line)).start);
        }
        case EM_LINELENGTH: {
            long long index = static_cast<long long>(static_cast<INT_PTR>(wParam));
            if (index < 0) {
                // The characters left unselected on the lines the selection touches.
                const TextLine& first = m_layout.Line(LineOf(SelectionStart()));
                const TextLine& last = m_layout.Line(LineOf(SelectionEnd()));
                // For one line [10, 20) with [13, 15) selected this is 3 + 5 = 8. A selection that
                // ends past the last line's end counts nothing there, so the unsigned subtraction
                // does not wrap.
                return static_cast<LRESULT>((SelectionStart() - first.start) +
                                            (last.end - std::min(last.end, SelectionEnd())));
            }
            if (index > static_cast<long long>(Text().size()))
                return 0;
            const TextLine& line = m_layout.Line(LineOf(static_cast<size_t>(index)));
            return static_cast<LRESULT>(line.end - line.start);
        }
        case EM_LINEFROMCHAR: {
            long long index = static_cast<long long>(static_cast<INT_PTR>(wParam));
            if (index < 0)
                return static_cast<LRESULT>(m_anchor != m_caret ? LineOf(SelectionStart())
                                                                : CaretLine());
            return static_cast<LRESULT>(
                LineOf(std::min(static_cast<size_t>(index), Text().size())));
        }
        case EM_POSFROMCHAR: {
            if (wParam >= Text().size())
                return -1;
            size_t line = LineOf(wParam);
            long long row = static_cast<long long>(line) - static_cast<long long>(m_topLine);
            int x = XOf(line, wParam);
            // Lines above the view give a negative y, which the 16-bit halves carry as signed
            // values.
            int y = m_format.top + static_cast<int>(row * m_lineHeight);
            return MAKELRESULT(static_cast<WORD>(x), static_cast<WORD>(y));
        }
        case EM_CHARFROMPOS: {
            bool atLineEnd = false;
            size_t position =
                PositionAtPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &atLineEnd);
            size_t line = LineOf(position, atLineEnd);
            return MAKELRESULT(static_cast<WORD>(position), static_cast<WORD>(line));
        }
        case EM_GETRECT:
            if (lParam)
                *reinterpret_cast<RECT*>(lParam) = m_format;
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP: {
            if (lParam) {
                m_format = *reinterpret_cast<const RECT*>(lParam);
                m_formatFixed = true;
            } else {
                // Without a rectangle, Reformat goes back to following the client area and the
                // margins.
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
        default:
            return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

// The view's pointer lives in the window's extra bytes from WM_NCCREATE to WM_NCDESTROY. Messages
// outside that span find none and get the default handling.
LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(window, 0));
    if (message == WM_NCCREATE) {
        view = new (std::nothrow) TextView(window);
        // FALSE from WM_NCCREATE makes the creation of the window fail.
        if (!view)
            return FALSE;
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(view));
    }
    if (!view)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Cleared before the delete, so that a message arriving afterwards does not find a pointer
        // to a view that is gone.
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

// May be called more than once: a class already registered counts as success, where registering it
// again would fail.
bool RegisterTextView(HINSTANCE instance) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, kTextViewClass, &existing))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Without this style the system sends two plain presses, and OnLButtonDblClk would not run.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &TextViewProc;
    // Room for the view's pointer, which TextViewProc keeps at offset 0. The system fills it with
    // zeros, which is how the procedure knows there is no view yet.
    windowClass.cbWndExtra = sizeof(TextView*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    windowClass.lpszClassName = kTextViewClass;
    return RegisterClassExW(&windowClass) != 0;
}
