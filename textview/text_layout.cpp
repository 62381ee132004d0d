#include "textview/text_layout.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// Characters between which a line may break without a space: ideographs,
// kana, hangul and the full-width forms.
bool IsWide(wchar_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// Closing punctuation never starts a line, opening punctuation never ends one.
bool NeverStartsLine(wchar_t c) {
    return std::wstring_view(
               L"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01\uFF09\u300D"
               L"\u300F\u3011\u300B\u3009\u2019\u201D\uFF3D\uFF5D\u3015")
               .find(c) != std::wstring_view::npos;
}
bool NeverEndsLine(wchar_t c) {
    return std::wstring_view(L"\uFF08\u300C\u300E\u3010\u300A\u3008\u2018\u201C\uFF3B\uFF5B\u3014")
               .find(c) != std::wstring_view::npos;
}

bool MayBreakBetween(wchar_t before, wchar_t after) {
    if (IsLowSurrogate(after) || NeverStartsLine(after) || NeverEndsLine(before))
        return false;
    return IsWide(before) || IsWide(after);
}

}  // namespace

void TextLayout::SetMeasures(MeasureBlock block, MeasurePair pair, int tabWidth) {
    m_measureBlock = std::move(block);
    m_measurePair = std::move(pair);
    m_tabWidth = std::max(1, tabWidth);
    m_widths.clear();
    LayOutAll();
}

void TextLayout::SetWidth(int width) {
    width = std::max(0, width);
    if (width == m_width)
        return;
    m_width = width;
    LayOutAll();
}

int TextLayout::UnitWidth(wchar_t unit) {
    if (m_widths.empty())
        m_widths.assign(0x10000, -1);
    std::int16_t& width = m_widths[static_cast<unsigned>(unit) & 0xFFFFu];
    if (width < 0) {
        // The whole block of 256 at once: texts keep to few blocks.
        unsigned first = static_cast<unsigned>(unit) & 0xFF00u;
        int block[256];
        std::fill(std::begin(block), std::end(block), m_tabWidth / 8);
        if (m_measureBlock)
            m_measureBlock(first, block);
        for (unsigned i = 0; i < 256; ++i)
            m_widths[first + i] = static_cast<std::int16_t>(std::clamp(block[i], 0, 0x7FFF));
    }
    return width;
}

int TextLayout::Advance(std::size_t index, int x) {
    wchar_t c = m_text[index];
    if (c == L'\t')
        return m_tabWidth - x % m_tabWidth;
    if (IsHighSurrogate(c) && index + 1 < m_text.size() && IsLowSurrogate(m_text[index + 1]))
        return m_measurePair ? m_measurePair(c, m_text[index + 1]) : UnitWidth(c);
    if (IsLowSurrogate(c) && index > 0 && IsHighSurrogate(m_text[index - 1]))
        return 0;
    return UnitWidth(c);
}

// Greedy wrapping: a line takes characters while they fit, then ends after the
// last blank or between the last two wide characters, or at the edge when the
// word alone is longer than the line. Blanks at the end hang past the edge.
// Each character is looked at at most twice, so a text lays out in linear time.
TextLayout::Wrapped TextLayout::WrapLine(std::size_t start) {
    const std::size_t length = m_text.size();
    int x = 0;
    std::size_t breakAt = kNoPosition;
    for (std::size_t i = start; i < length; ++i) {
        wchar_t c = m_text[i];
        if (c == L'\n')
            return {{start, i}, i + 1, false};
        if (c == L'\r' && i + 1 < length && m_text[i + 1] == L'\n')
            return {{start, i}, i + 2, false};
        if (IsBlank(c)) {
            x += Advance(i, x);
            breakAt = i + 1;
            continue;
        }
        if (i > start && MayBreakBetween(m_text[i - 1], c))
            breakAt = i;
        int width = Advance(i, x);
        if (x + width > m_width && i > start && !IsLowSurrogate(c)) {
            std::size_t end = breakAt != kNoPosition ? breakAt : i;
            return {{start, end}, end, false};
        }
        x += width;
    }
    return {{start, length}, length, true};
}

// The lines change only once all are made: a text too large to lay out leaves
// the old ones.
void TextLayout::LayOutAll() {
    std::vector<TextLine> lines;
    std::size_t position = 0;
    for (;;) {
        Wrapped wrapped = WrapLine(position);
        lines.push_back(wrapped.line);
        if (wrapped.last)
            break;
        position = wrapped.next;
    }
    m_lines.swap(lines);
}

void TextLayout::SetText(std::wstring text) {
    m_text.swap(text);
    try {
        LayOutAll();
    } catch (...) {
        m_text.swap(text);
        throw;
    }
}

// Wraps again from two lines before the change (the line before may have
// looked at the changed characters) until a new line starts where an old one
// did past the change: from there on nothing differs.
void TextLayout::Replace(std::size_t from, std::size_t to, std::wstring_view with) {
    std::size_t changedLine = LineOf(from);
    std::size_t restart = changedLine >= 2 ? changedLine - 2 : 0;
    const long long delta = static_cast<long long>(with.size()) - static_cast<long long>(to - from);
    std::wstring removed = m_text.substr(from, to - from);
    m_text.replace(from, to - from, with);
    try {
        Rewrap(restart, from, to, with.size(), delta);
    } catch (...) {
        m_text.replace(from, with.size(), removed);
        throw;
    }
}

void TextLayout::Rewrap(std::size_t restart, std::size_t from, std::size_t to, std::size_t inserted,
                        long long delta) {
    const std::size_t changeEnd = from + inserted;
    auto shifted = [delta](std::size_t offset) { return static_cast<long long>(offset) + delta; };

    std::vector<TextLine> fresh;
    std::size_t old = static_cast<std::size_t>(
        std::lower_bound(m_lines.begin(), m_lines.end(), to,
                         [](const TextLine& line, std::size_t at) { return line.start < at; }) -
        m_lines.begin());
    old = std::max(old, restart + 1);
    std::size_t position = m_lines[restart].start;
    for (;;) {
        Wrapped wrapped = WrapLine(position);
        fresh.push_back(wrapped.line);
        if (wrapped.last) {
            old = m_lines.size();
            break;
        }
        position = wrapped.next;
        if (position < changeEnd)
            continue;
        const long long at = static_cast<long long>(position);
        while (old < m_lines.size() && shifted(m_lines[old].start) < at) ++old;
        if (old < m_lines.size() && shifted(m_lines[old].start) == at)
            break;
    }
    std::vector<TextLine> lines;
    lines.reserve(restart + fresh.size() + (m_lines.size() - old));
    lines.insert(lines.end(), m_lines.begin(),
                 m_lines.begin() + static_cast<std::ptrdiff_t>(restart));
    lines.insert(lines.end(), fresh.begin(), fresh.end());
    for (std::size_t i = old; i < m_lines.size(); ++i)
        lines.push_back({static_cast<std::size_t>(shifted(m_lines[i].start)),
                         static_cast<std::size_t>(shifted(m_lines[i].end))});
    m_lines.swap(lines);
}

std::size_t TextLayout::LineOf(std::size_t position, bool atLineEnd) const {
    auto after =
        std::upper_bound(m_lines.begin(), m_lines.end(), position,
                         [](std::size_t at, const TextLine& line) { return at < line.start; });
    std::size_t line =
        after == m_lines.begin() ? 0 : static_cast<std::size_t>(after - m_lines.begin()) - 1;
    if (atLineEnd && line > 0 && m_lines[line].start == position && IsWrapped(line - 1))
        --line;
    return line;
}
