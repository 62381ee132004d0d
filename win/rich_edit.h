#pragma once
// The platform's rich edit control as a plain-text edit box. It lays out a
// long paragraph in about linear time where the edit control takes the square
// of its length, and brings input methods, undo, the clipboard, drag and drop
// and screen readers with it. To the program it looks like an edit box: the
// text it gives is CR LF text and every selection message (EM_GETSEL,
// EM_SETSEL, EM_EXGETSEL, EM_EXSETSEL) counts in the units of that text,
// although inside it keeps a paragraph break as one CR.

#include <memory>
#include <optional>
#include <string>

#include "win/controls.h"
// After windows.h, which it needs; gives the parent EN_SELCHANGE and the rest.
#include <richedit.h>

#include "textedit/paragraph_breaks.h"

// Makes the class MSFTEDIT_CLASS exist, which dialog templates name: from
// msftedit.dll, or else as the older rich edit class of riched20.dll under
// that name for `instance`'s templates. False when the system has neither.
bool LoadRichEdit(HINSTANCE instance);

// The margins an edit box gives itself for `font`, so that a rich edit in its
// place starts its text where the edit box did.
DWORD EditBoxMargins(HFONT font);

class CRichEdit : public CEdit {
public:
    // One edit of the box's text: the span [begin, end) of the CR LF text
    // before it, and the text that took its place, both in UTF-16 units.
    struct Edit {
        size_t begin;
        size_t end;
        std::wstring inserted;
        // After it: the length of the text, which the box has checked the
        // edit against, and the selection, so its owner need not ask again.
        size_t length;
        size_t selectionStart;
        size_t selectionEnd;
    };

    // A box of text: word wrap, no limit, runs that may take other faces
    // but text alone on the clipboard, a change notice after every edit and
    // selection notices (EN_SELCHANGE); call it while the box is empty.
    void MakeTextBox();
    // The length of the CR LF text, without reading it.
    size_t TextLength() const;
    // The left margin in the low word, the right one in the high word.
    DWORD GetMargins() const { return m_margins; }
    void SetMargins(DWORD margins);

    // Whether the box can take `inserted` (CR LF text) in place of its
    // selection: a stretch of a paragraph longer than the control can lay
    // out in the memory it has (see MeasureRuns) is refused before it goes
    // in; an edit of the user's is then refused whole, and the parent told
    // with EN_MAXTEXT, as an edit box tells of a text over its limit.
    bool Admits(const std::wstring& inserted) const;

    // A new whole text that goes into a hidden twin of the box a piece at a
    // time, while the box shows its own text unchanged: Wine's rich edit
    // takes far longer to give a long text up again than to take it, so a
    // cancel throws the twin away instead. Begin makes the twin, empty and
    // of the box's size, font and ways; false when it could not be made.
    bool BeginReplacement();
    // The twin, to fill; null when there is none.
    CRichEdit* Replacement() { return m_twin.get(); }
    // The twin takes the box's place, id, tab order and focus; false, with
    // the box as it was, when there is none.
    bool TakeReplacement();
    void DropReplacement();

    // During a change notice: the edit it reports, when the box can know it
    // surely from the message that made it (typing, Backspace, Delete, a cut
    // or a paste, EM_REPLACESEL, the undo of a long edit); nothing when it
    // cannot (the control's own undo, a drop, an input method's composition).
    const std::optional<Edit>& LastEdit() const { return m_lastEdit; }

protected:
    bool OnMessage(Message& m) override;
    // An edit of the box's own, such as a key's line break: as EM_REPLACESEL,
    // undoable, with its change notice and its edit known.
    void ReplaceSelection(const std::wstring& text);
    // Takes back the last long edit, or with `redo` makes it again after it
    // was taken back, the same way it was made; false when there is none
    // to take back or to make again, and the control's own undo then serves.
    bool UndoLongEdit(bool redo);

private:
    EditState InnerState() const;
    std::wstring InnerText(size_t begin, size_t end) const;
    void OnChange();
    bool OnSelectionMessage(Message& m);
    // Around an edit of `kind`, or of a kind unknown: the state before it,
    // and the selection notice held back until it is done.
    void BeginEdit(std::optional<EditKind> kind);
    void EndEdit();
    // Runs the current message as such an edit.
    void RunEdit(std::optional<EditKind> kind);
    void RunSetText(Message& m);
    void Paste();
    // The selection onto the clipboard as Unicode text, and as code page 936
    // text where it fits; false when nothing was copied.
    bool CopySelection();
    void Cut();
    // Wine's rich edit takes time that grows with the square of a long text
    // to delete it (minutes for a megabyte), where a new control starts empty
    // in milliseconds: a long text gives way to a new text in a new control,
    // with the old one's id, place, styles, tab order, font and focus.
    static constexpr size_t kLongText = 32768;
    bool Recreate();
    // A new empty control like this one, after it in the tab order.
    HWND CreateTwin(DWORD style, int id);
    // This object follows `fresh`, which takes the old control's place; the
    // old one goes. False, with `fresh` gone too, when it cannot be followed.
    bool MoveTo(HWND fresh);
    // For the same reason an edit that removes a long selection, against
    // what would remain, puts the rest in a new control instead: `inserted`
    // (CR LF text) in place of the selection, the caret after it, and the
    // edit reported as the control's own would be; a long rest goes in a
    // piece at a time, and Escape then cancels the edit. False when the edit
    // is left to the control. The new control has nothing to undo, so the
    // box keeps what an `undoable` edit took out, for one undo of its own.
    bool ReplaceLongSelection(const std::wstring& inserted, bool undoable = true);
    // A long edit, in CR LF units: where it began, what it took out and
    // put in, and the selection before it.
    struct LongEdit {
        size_t begin;
        std::wstring removed;
        std::wstring inserted;
        size_t selectionStart;
        size_t selectionEnd;
    };
    // The CR LF span [begin, end) replaced with `inserted` in a new control,
    // then [selectionStart, selectionEnd) selected, and the edit announced
    // as the control's own would be. Once the box holds the whole new text,
    // and before the parent hears of it, `keep`, if any, becomes what the
    // box can undo (taken back already when `undone`). False when cancelled
    // or when no control could be made, with the box as it was and `keep`
    // untouched.
    bool PutLongEdit(size_t begin, size_t end, const std::wstring& inserted, size_t selectionStart,
                     size_t selectionEnd, LongEdit* keep, bool undone);
    bool CanUndo() const;
    // `text` (CR LF text) as the whole text of a new control in the box's
    // place; false, with the box as it was, when cancelled or when no
    // control could be made.
    bool PutInNewControl(const std::wstring& text);
    // Admits, telling the parent when not.
    bool AdmitsOrTells(const std::wstring& inserted);
    // At the point of WM_CONTEXTMENU's `lParam`, or below the caret when
    // opened from the keyboard.
    void ShowContextMenu(LPARAM lParam);
    int CaretLineHeight() const;
    // Puts the input method's composition at the caret, in the box's font.
    void PlaceComposition();
    // Wine's rich edit, with its scroll bar always there, lays the text out
    // as wide as the window, under the bar: the text then gets the client
    // area instead, inset as in a box whose bar comes and goes, and again at
    // every size, since Wine no longer sizes a rectangle it was given.
    // Windows keeps its own rectangle inside the client area and is left to it.
    void KeepTextBesideScrollBar();

    std::unique_ptr<CRichEdit> m_twin;
    // The last long edit, for one undo; any other edit of the text makes it
    // stale.
    std::optional<LongEdit> m_longEdit;
    // Whether it was taken back, and can be made again.
    bool m_longEditUndone = false;
    ParagraphBreaks m_breaks;
    std::optional<Edit> m_lastEdit;
    DWORD m_margins = 0;
    HFONT m_font = nullptr;
    // While an edit runs: what it is, and how the box was before it.
    int m_editDepth = 0;
    std::optional<EditKind> m_editKind;
    EditState m_before{0, 0, 0};
    bool m_settingText = false;
    // While the box tells its parent of an edit it made itself.
    bool m_announcing = false;
    // Selection notices wait until the edit's change notice has gone out,
    // so the parent never sees a caret in a text it has not been told of.
    bool m_selectionMoved = false;
    // Whether the box sets its text's rectangle itself.
    bool m_ownTextRect = false;
};
