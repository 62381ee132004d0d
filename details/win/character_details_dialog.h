#pragma once
// The character details window: every code of the character at the main
// window's caret, live, and a code field that turns codes back into
// characters. Modeless, one at a time, beside the main window.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "details/code_field.h"
#include "details/details.h"
#include "render/form.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/dpi.h"

// A span of the main window's characters, in characters.
struct CharacterRange {
    std::size_t start;
    std::size_t end;
};

// What the window needs of the main window, and no more.
class CDetailsSubject {
public:
    // The character text, code page 936, as the characters box holds it.
    virtual const CharacterText& DetailsText() const = 0;
    // How many characters it holds, and where one starts, quickly at any
    // length: the caret moves through long texts.
    virtual std::size_t DetailsCharacterCount() const = 0;
    virtual std::size_t DetailsByteOfCharacter(std::size_t index) const = 0;
    // The characters box's selection; the caret is at `end`.
    virtual CharacterRange DetailsSelection() const = 0;
    // The form of the code type and radix buttons; none while a group has no
    // button checked.
    virtual std::optional<zentab::Form> DetailsForm() const = 0;
    // Puts `characters` into the characters box at its caret, replacing its
    // selection, as typing them would.
    virtual void InsertAtCaret(const CharacterText& characters) = 0;
    // The window has gone; the subject forgets it.
    virtual void DetailsClosed() = 0;

protected:
    ~CDetailsSubject() = default;
};

// A static whose text, once set, waits for the next paint: the platform's
// static draws itself at once when its text is set, which following the
// caret would pay for on every move.
class CQuietStatic : public CStatic {
protected:
    bool OnMessage(Message& m) override;
};

// The large glyph. It draws a character outside code page 936 through the
// platform's script processor, which takes a character beyond the first
// plane whole and falls back to a face that has it; a static control would
// draw each surrogate as a character of its own, as empty boxes.
class CGlyphBox : public CQuietStatic {
public:
    // Whether the text may need a face other than the box's own; the script
    // processor costs more than plain drawing, so it is kept for those.
    void SetFallback(bool fallback) { m_fallback = fallback; }

protected:
    bool OnMessage(Message& m) override;

private:
    bool m_fallback = false;
};

// A read-only box of values, one line each, a line's cells at tab stops,
// drawn by the box itself. An edit box lays out and repaints all of its lines
// whenever its text is set, which is most of what following the caret cost;
// this one repaints only the cells whose text changed. A click selects one
// value whole (the arrow keys move the selection), and WM_GETTEXT gives every
// value as an edit box would: lines by CR LF, cells by tabs.
class CValueBox : public CWnd {
public:
    // In dialog units from the left edge, as an edit box takes them.
    void SetTabStops(std::vector<int> stops);
    // Lines by CR LF, cells by tabs, in the character text's bytes.
    void SetValues(const std::string& text);
    const std::string& Values() const { return m_text; }
    // The selected value; empty for none.
    std::string Selected() const;

protected:
    void PreSubclassWindow() override;
    bool OnMessage(Message& m) override;

private:
    struct Cell {
        std::string text;
        std::wstring shown;
        int x = 0;  // left edge, and where the next cell may start
        int right = 0;
    };
    using Line = std::vector<Cell>;

    void Layout(Line& line, HDC& dc) const;
    RECT CellRect(std::size_t line, std::size_t cell) const;
    void InvalidateCell(std::size_t line, std::size_t cell);
    void Paint();
    bool DrawLine(HDC dc, const Line& line, int top, const RECT& row) const;
    void Select(std::size_t line, std::size_t cell);
    void SelectAt(POINT point);
    void MoveSelection(UINT key);
    void Metrics();
    int Width(const std::wstring& text, HDC& dc) const;

    std::string m_text;
    std::vector<Line> m_lines;
    std::vector<int> m_stopUnits;
    std::vector<int> m_stops;  // pixels
    HFONT m_font = nullptr;
    int m_lineHeight = 1;
    int m_margin = 1;
    int m_gap = 1;  // the least space between two cells of a line
    // The widths of ASCII characters, which most values are made of, so that
    // laying a line out seldom asks the platform.
    int m_asciiWidths[128] = {};
    // The selected cell, or none.
    std::optional<std::pair<std::size_t, std::size_t>> m_selected;
};

class CCharacterDetailsDialog : public WithMessageMap<CCharacterDetailsDialog, CDialog> {
public:
    explicit CCharacterDetailsDialog(CDetailsSubject& subject);

    // The subject's selection, text or form may have changed.
    void Follow();

    void DoDataExchange(CDataExchange& dx) override;
    BOOL OnInitDialog() override;
    // Enter inserts the field's characters; Escape closes the window.
    void OnOK() override { OnInsert(); }
    void OnCancel() override { OnClose(); }
    // Ctrl+C copies one value when one is selected, else the whole panel.
    BOOL PreTranslateMessage(MSG* message) override;

    void OnInsert();
    void OnCopy();
    void OnCodeChange();
    void OnClose();
    void OnDestroy();
    void OnDpiChanged() override;

    static MessageMap<CCharacterDetailsDialog> Map();

protected:
    // The object lives exactly as long as its window.
    void PostNcDestroy() override;

private:
    // Shows the character at `index` of the subject's text; -1 for none.
    void Show(long index);
    void Fill();
    // The glyph box's font for the character shown.
    HFONT GlyphFont() const;
    void ShowForm();
    // The field's groups in m_form; none without a form.
    std::optional<CodeFieldResult> DecodeField(std::string_view field) const;
    CValueBox* FocusedValue();

    CDetailsSubject& m_subject;
    // Shared fonts for the window's DPI; an escape is several letters wide.
    CFontRef m_glyphFont;
    CFontRef m_escapeFont;
    CGlyphBox m_glyph;
    CEdit m_code;
    CWnd m_insert;
    // Each box holds several values, a line each, since setting a box's text
    // is what following the caret costs: the Unicode line, the lines of a Han
    // character, the grid, and the forms.
    CValueBox m_unicode;
    CQuietStatic m_hanLabels;
    CValueBox m_han;
    CStatic m_rowLabels;
    CValueBox m_grid;
    CStatic m_formLabels;
    CValueBox m_forms;
    // What the glyph box was last given; the value boxes keep their own.
    std::string m_glyphText, m_formLabelsText;
    std::string m_hanLabelsText;  // the labels of a Han character's lines
    CharacterDetails m_details;
    bool m_shown = false;                // m_details describes a character
    bool m_hintShown = false;            // the empty text's hint is up
    bool m_hanRows = true;               // the labels of a Han character's lines are up
    std::optional<zentab::Form> m_form;  // the form the field decodes in
    bool m_formShown = false;            // m_form is the subject's
    HFONT m_glyphBoxFont = nullptr;      // the font the glyph box has
};
