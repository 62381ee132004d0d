#pragma once
// The lines of the codes view: a code page 936 text wrapped to a width, laid
// out only as far as someone asks, and wrapped again after a replacement only
// until the lines fall in step with the old ones. Portable C++: what each
// character is in UTF-16 and how wide it is come from the caller, 256 at a
// time, and are kept, so a text costs one lookup per character.
//
// The bytes are read from a TextSource, which tells the layout of each change;
// the layout keeps only its lines and where the characters of two and four
// bytes start.
//
// Positions are byte offsets between characters of the text. A character is
// one byte; or a lead byte and the byte after it; or, where the four-byte
// decoder knows it, a lead byte, a digit, a lead byte and a digit. Each is one
// UTF-16 unit but a four-byte one above U+FFFF, which is two. The layout maps
// byte offsets to the units that edit-box messages speak in.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "textview/text_source.h"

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
    // Of four bytes that may be a four-byte character: its UTF-16 units in
    // `units` and their count, 1 or 2; 0 when the code is not defined, and
    // the bytes are then a two-byte character and what follows.
    using DecodeFour = std::function<int(const unsigned char* bytes, wchar_t* units)>;
    // The advance of a character of two UTF-16 units, drawn as one glyph.
    using MeasurePair = std::function<int(const wchar_t* units)>;

    TextLayout();

    // Without a decoder, bytes below 0x80 are themselves and the rest U+FFFD.
    void SetDecoder(DecodeRow decode);
    // Advances for a new font, and tab stops every `tabWidth`; wraps again.
    void SetMeasures(MeasureBlock block, int tabWidth, MeasurePair pair = nullptr);
    // Without one, no four bytes are one character. Reads the text again.
    void SetFourDecoder(DecodeFour decode);
    // Wraps again when the width changes.
    void SetWidth(int width);
    int Width() const { return m_width; }

    // The text to show, whole, laid out later as it is asked for. When it
    // throws, the layout shows what it showed before.
    void Attach(const TextSource* source);
    const TextSource* Source() const { return m_source; }
    // After the source's text changed: read it whole again. When this throws
    // for lack of memory, the layout shows an empty text.
    void Reset();
    // After the source replaced its bytes [from, oldTo) with `newLength`
    // bytes. The span need not fall between characters: the characters are
    // read again from a few bytes before it until they fall in step with the
    // old ones. Without room for that, the layout reads the text whole again.
    void Changed(std::size_t from, std::size_t oldTo, std::size_t newLength);

    // The whole text, as the source holds it.
    std::string_view Bytes() const { return m_source->Bytes(0, m_size); }
    unsigned char ByteAt(std::size_t position) const {
        return static_cast<unsigned char>(Bytes()[position]);
    }
    std::size_t Size() const { return m_size; }

    // Characters.
    bool IsBoundary(std::size_t position) const;
    // The end of the character at `position`, the start of the one before it.
    std::size_t NextCharacter(std::size_t position) const;
    std::size_t PreviousCharacter(std::size_t position) const;
    // The UTF-16 units of the character at `position`, and their count.
    int UnitsAt(std::size_t position, wchar_t* units);
    // The first of them.
    wchar_t UnitAt(std::size_t position);
    // The UTF-16 text of [from, to), which lie between characters.
    std::wstring Units(std::size_t from, std::size_t to);
    // As much of it as `room` units hold, whole characters only, into
    // `units`; their count in `count`, and where it stopped.
    std::size_t CopyUnits(std::size_t from, std::size_t to, wchar_t* units, std::size_t room,
                          std::size_t* count);
    std::size_t UnitCount() const {
        return m_size - m_pairs.size() - (m_fours.empty() ? 0 : m_fours.back().saved);
    }
    // A position inside a character counts as its start.
    std::size_t UnitOf(std::size_t position) const;
    // A unit inside a character (between the two of a surrogate pair) gives
    // the end of that character: no position falls between the two.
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
    // A four-byte character: where it starts, and how many more bytes than
    // units the four-byte characters up to it and with it have.
    struct Four {
        std::size_t start;
        std::size_t saved;
    };
    // The characters of the text from `at` until one ends at or past
    // `until`, into `pairs` and `fours` (whose savings count on from
    // `saved`); where the last of them ends.
    std::size_t Scan(std::string_view text, std::size_t at, std::size_t until,
                     std::vector<std::size_t>& pairs, std::vector<Four>& fours,
                     std::size_t saved) const;
    // The four-byte character that starts at `position`, or null.
    const Four* FourAt(std::size_t position) const;
    // The index of the last four-byte character that starts before `position`, or -1.
    std::ptrdiff_t FourBefore(std::size_t position) const;
    std::size_t SavedBefore(std::size_t position) const;
    // The scalar value of a four-byte character, its units and their count.
    char32_t DecodeAt(const unsigned char* bytes, wchar_t* units, int* count) const;
    int FourWidth(const unsigned char* bytes);
    void Empty();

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

    const TextSource* m_source;
    std::size_t m_size = 0;
    // Where each two-byte character starts, in order: byte offsets to units.
    std::vector<std::size_t> m_pairs;
    std::vector<Four> m_fours;      // in order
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
    DecodeFour m_decodeFour;
    MeasurePair m_measurePair;
    std::vector<wchar_t> m_units;                    // per character key, 0 until decoded
    std::vector<bool> m_decodedRows;                 // per row of 256 keys
    std::vector<std::int16_t> m_widths;              // per UTF-16 unit, -1 until measured
    std::unordered_map<char32_t, int> m_pairWidths;  // of characters of two units
};
