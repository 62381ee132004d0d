#pragma once
// The lines of the text view: a text wrapped to a width in one pass, and
// wrapped again after a replacement only until the lines fall in step with
// the old ones. Portable C++: the advances of the characters come from the
// caller, 256 at a time, and are kept, so a fixed-pitch font costs one lookup
// per character.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// [start, end) are a line's characters, its line break excluded. A wrapped
// line ends where the next begins, its closing blanks included.
struct TextLine {
    std::size_t start;
    std::size_t end;
};

class TextLayout {
public:
    // Fills `widths` with the advances of the 256 UTF-16 units from `first`.
    using MeasureBlock = std::function<void(unsigned first, int* widths)>;
    // The advance of a character outside the basic plane, from its two units.
    using MeasurePair = std::function<int(wchar_t high, wchar_t low)>;

    // Advances for a new font, and tab stops every `tabWidth`; wraps again.
    void SetMeasures(MeasureBlock block, MeasurePair pair, int tabWidth);
    // Wraps again when the width changes.
    void SetWidth(int width);
    int Width() const { return m_width; }

    // Both leave the layout as it was when they throw.
    void SetText(std::wstring text);
    void Replace(std::size_t from, std::size_t to, std::wstring_view with);

    const std::wstring& Text() const { return m_text; }
    std::size_t LineCount() const { return m_lines.size(); }
    const TextLine& Line(std::size_t line) const { return m_lines[line]; }
    // The line that holds `position`; `atLineEnd` takes the end of a wrapped
    // line rather than the start of the next, where the two meet.
    std::size_t LineOf(std::size_t position, bool atLineEnd = false) const;
    bool IsWrapped(std::size_t line) const {
        return line + 1 < m_lines.size() && m_lines[line].end == m_lines[line + 1].start;
    }
    // The advance of the character at `index`, `x` from the start of its line.
    int Advance(std::size_t index, int x);
    int TabWidth() const { return m_tabWidth; }

private:
    struct Wrapped {
        TextLine line;
        std::size_t next;  // where the following line starts
        bool last;         // the text ends on this line
    };
    Wrapped WrapLine(std::size_t start);
    void LayOutAll();
    void Rewrap(std::size_t restart, std::size_t from, std::size_t to, std::size_t inserted,
                long long delta);
    int UnitWidth(wchar_t unit);

    std::wstring m_text;
    std::vector<TextLine> m_lines{{0, 0}};
    int m_width = 0;
    int m_tabWidth = 8;
    MeasureBlock m_measureBlock;
    MeasurePair m_measurePair;
    std::vector<std::int16_t> m_widths;  // per UTF-16 unit, -1 until measured
};
