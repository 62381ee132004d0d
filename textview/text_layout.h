#pragma once
// The lines of the codes view: a code page 936 text wrapped to a width, laid
// out only as far as someone asks, and wrapped again after a replacement only
// until the lines fall in step with the old ones. Portable C++: what each
// character is in UTF-16 and how wide it is come from the caller, 256 at a
// time, and are kept, so a text costs one lookup per character.
//
// Positions are byte offsets between characters of the text. Every character
// (one byte, or a lead byte and the byte after it) is one UTF-16 unit, so the
// layout also maps byte offsets to the units that edit-box messages speak in.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// [start, end) are a line's bytes, its line break excluded. A wrapped line
// ends where the next begins, its closing blanks included.
struct TextLine {
    std::size_t start;
    std::size_t end;
};

class TextLayout {
public:
    // Fills `units` with the UTF-16 unit of each of the 256 characters of a
    // row: row 0 holds the single bytes, row L (a lead byte) the pairs L, 0..255.
    using DecodeRow = std::function<void(unsigned row, wchar_t* units)>;
    // Fills `widths` with the advances of the 256 UTF-16 units from `first`.
    using MeasureBlock = std::function<void(unsigned first, int* widths)>;

    TextLayout();

    // Without a decoder, bytes below 0x80 are themselves and the rest U+FFFD.
    void SetDecoder(DecodeRow decode);
    // Advances for a new font, and tab stops every `tabWidth`; wraps again.
    void SetMeasures(MeasureBlock block, int tabWidth);
    // Wraps again when the width changes.
    void SetWidth(int width);
    int Width() const { return m_width; }

    // Both leave the layout as it was when they throw. The lines are laid out
    // later, as they are asked for.
    void SetText(std::string text);
    // False, changing nothing, unless [from, to) lies between characters of
    // the text. A lead byte that `with` leaves open takes the byte after the
    // span, as it would in a fresh text.
    bool Replace(std::size_t from, std::size_t to, std::string_view with);

    const std::string& Text() const { return m_text; }
    std::size_t Size() const { return m_text.size(); }

    // Characters.
    bool IsBoundary(std::size_t position) const;
    // The end of the character at `position`, the start of the one before it.
    std::size_t NextCharacter(std::size_t position) const;
    std::size_t PreviousCharacter(std::size_t position) const;
    // The UTF-16 unit of the character at `position`.
    wchar_t UnitAt(std::size_t position);
    // The UTF-16 text of [from, to), which lie between characters.
    std::wstring Units(std::size_t from, std::size_t to);
    std::size_t UnitCount() const { return m_text.size() - m_pairs.size(); }
    std::size_t UnitOf(std::size_t position) const;
    std::size_t PositionOfUnit(std::size_t unit) const;

    // Lines. Each of these lays out as far as it must to answer exactly.
    std::size_t LineCount();
    TextLine Line(std::size_t line);
    // Whether the text has line `line`.
    bool HasLine(std::size_t line);
    // The line that holds `position`; `atLineEnd` takes the end of a wrapped
    // line rather than the start of the next, where the two meet.
    std::size_t LineOf(std::size_t position, bool atLineEnd = false);
    bool IsWrapped(std::size_t line);

    // Laying out ahead, in steps: every line is laid out.
    bool Complete() const { return m_complete; }
    // Lays out about `bytes` more of the text; true once every line is.
    bool LayOutMore(std::size_t bytes);
    // The lines laid out so far, and an estimate of all of them from those.
    std::size_t LaidLineCount() const { return m_lines.size(); }
    std::size_t EstimatedLineCount() const;

    // The advance of the character at `position`, `x` from the start of its line.
    int Advance(std::size_t position, int x);
    int TabWidth() const { return m_tabWidth; }

private:
    struct Wrapped {
        TextLine line;
        std::size_t next;    // where the following line starts
        std::size_t looked;  // the end of the last character looked at
        bool last;           // the text ends on this line
    };
    Wrapped WrapLine(std::size_t start);
    void Restart();
    void LayOutLine();
    // Lays out until `position` is on a laid line and line `line` exists.
    void LayOutTo(std::size_t position, std::size_t line);
    struct Rewrapped {
        std::vector<TextLine> fresh;  // in place of the old lines [oldFrom, oldTo)
        std::size_t oldFrom = 0;
        std::size_t oldTo = 0;
        std::size_t laidTo = 0;
        std::size_t lookedTo = 0;
        bool complete = false;
    };
    void Rewrap(std::size_t from, std::size_t to, std::size_t inserted, Rewrapped& result);
    wchar_t Unit(unsigned key);
    wchar_t DecodeSlow(unsigned key);
    int UnitWidth(wchar_t unit);
    int MeasureSlow(wchar_t unit);

    std::string m_text;
    // Where each two-byte character starts, in order: byte offsets to units.
    std::vector<std::size_t> m_pairs;
    std::vector<TextLine> m_lines;  // laid out from the start
    std::size_t m_laidTo = 0;       // where the next line to lay out starts
    // The lines laid out depend on the bytes before this: a line that breaks
    // looked at the character that did not fit.
    std::size_t m_lookedTo = 0;
    bool m_complete = false;
    int m_width = 0;
    int m_tabWidth = 8;
    DecodeRow m_decode;
    MeasureBlock m_measureBlock;
    std::vector<wchar_t> m_units;        // per character key, 0 until decoded
    std::vector<bool> m_decodedRows;     // per row of 256 keys
    std::vector<std::int16_t> m_widths;  // per UTF-16 unit, -1 until measured
};
