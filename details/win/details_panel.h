#pragma once
// The upper part of the details window: the glyph, the Unicode line, a Han
// character's lines, the grid of codes and the forms that programmers paste,
// all drawn by one window. Following the caret costs by the windows that
// repaint far more than by what they draw, so one window repaints once a move,
// and only the values that changed. A click selects one value whole, the
// arrow keys move the selection, and WM_GETTEXT gives the panel as Copy does.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "details/details.h"
#include "render/form.h"
#include "win/controls.h"
#include "win/wnd.h"

class CDetailsPanel : public CWnd {
public:
    // Shows `details`; none shows what the panel is for.
    void Show(const CharacterDetails* details);
    // The faces of the large glyph, for the window's DPI.
    struct GlyphFonts {
        HFONT common = nullptr;
        HFONT escape = nullptr;  // an escape is several letters wide
    };
    void SetGlyphFonts(const GlyphFonts& fonts);

    // The selected value; empty for none.
    std::string Selected() const;
    // What the panel shows, a line each: the character, the values with
    // their labels before them and a tab between, the grid's rows a cell a
    // tab, as Copy puts them; the hint alone while it shows no character.
    std::string Text() const;
    // The Unicode line and a Han character's lines as drawn, cut where they
    // are too long, and the tooltip of each, which gives a cut line whole.
    std::vector<std::wstring> TopLinesDrawn() const;
    // The labels drawn beside the values above the grid and below it, in the
    // panel's order; a line without a value has none.
    std::vector<std::wstring> LabelsDrawn() const;
    std::string TipText(std::size_t line) const;
    // Where a cell of the grid stands, in the panel's client area.
    RECT GridCellRect(zentab::CodeType type, zentab::Radix radix) const;
    // A cell of the grid as drawn, cut between two fields where the column is
    // too narrow for it, and its tooltip, which then gives it whole.
    std::wstring GridCellDrawn(zentab::CodeType type, zentab::Radix radix) const;
    std::string GridTipText(zentab::CodeType type, zentab::Radix radix) const;
    // Where a column of the grid stands, its heading and its cells.
    RECT GridColumnRect(zentab::Radix radix) const;

protected:
    void PreSubclassWindow() override;
    bool OnMessage(Message& m) override;

private:
    struct Cell {
        std::string text;
        std::wstring shown;
        std::wstring drawn;  // `shown`, or its start and an ellipsis
        int x = 0;           // left edge, and where the next cell may start
        int right = 0;
        int width = 0;  // of `drawn`
    };
    using Line = std::vector<Cell>;
    // Lines of text at one left edge, one line height apart, a line's cells
    // at tab stops: labels, or values that a click selects.
    struct Block {
        int left = 0, top = 0, right = 0;  // pixels in the client area
        std::vector<int> stops;            // pixels
        int gap = 1;                       // the least space between two cells
        bool values = false;
        // A value too long for the panel is cut at a word, with an ellipsis;
        // the tooltip gives it whole.
        bool cut = false;
        bool interleaved = false;  // another block's text stands between its cells
        std::vector<Line> lines;
    };
    enum BlockIndex { kTopLabels, kTop, kRowLabels, kGrid, kFormLabels, kForms, kBlockCount };

    void Metrics();
    void Place();
    void PlaceGrid(int right);
    // Gives block `b` these lines; what changed joins the dirty rectangle.
    void SetLines(std::size_t b, const std::vector<std::vector<std::string>>& lines);
    void SetGlyph();
    HFONT GlyphFont() const;
    void Layout(Block& block, Line& line) const;
    int Width(const std::wstring& text) const;
    int Dlu(int units, bool vertical) const;
    RECT LineRect(const Block& block, std::size_t line) const;
    RECT CellRect(const Block& block, std::size_t line, std::size_t cell) const;
    RECT TextRect(const Block& block, std::size_t line, const Cell& cell) const;
    void Dirty(const RECT& rect);
    void InvalidateDirty();
    void Paint();
    void DrawBlock(HDC dc, const Block& block, const RECT& area, bool focused) const;
    void DrawGlyph(HDC dc);
    void DrawTable(HDC dc);
    void Select(std::size_t block, std::size_t line, std::size_t cell);
    void SelectAt(POINT point);
    void MoveSelection(UINT key);
    const Cell* SelectedCell() const;
    void UpdateTips();
    const Cell* TipCell(std::size_t id) const;

    CharacterDetails m_details;
    bool m_shown = false;
    Block m_blocks[kBlockCount];
    std::wstring m_glyph;  // as drawn: the character, or its escape
    bool m_glyphFallback = false;
    GlyphFonts m_glyphFonts;
    HFONT m_font = nullptr;
    HDC m_measure = nullptr;  // a memory DC with the font, for measuring
    int m_lineHeight = 1;
    int m_baseX = 1;  // the dialog's horizontal base unit in the panel's font
    int m_margin = 1;
    int m_gap = 1;  // the least space between two cells of a line
    int m_asciiWidths[128] = {};
    int m_ellipsisWidth = 0;
    RECT m_glyphRect{}, m_table{};
    int m_rules[2] = {};  // under the grid's heading, and under its rows
    std::wstring m_tableTitle, m_radixHeads[zentab::kRadixCount];
    int m_radixX[zentab::kRadixCount] = {};      // the columns' left edges
    int m_gridWidths[zentab::kRadixCount] = {};  // of the longest value or heading
    std::vector<RECT> m_dirty;
    // The selected value: its block, line and cell.
    struct Selection {
        std::size_t block, line, cell;
    };
    std::optional<Selection> m_selected;
    bool m_focused = false;
    CToolTipCtrl m_tips;
    // The tooltips: of the top block's lines, then of the grid's cells.
    static constexpr UINT kTopTips = 1 + kHanLineCount;
    static constexpr UINT kTipCount = kTopTips + zentab::kCodeTypeCount * zentab::kRadixCount;
    std::vector<std::wstring> m_tipTexts;
};
