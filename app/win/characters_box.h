#pragma once
// The characters box: the platform's rich edit control in plain text, which
// lays out a long paragraph in time that follows its length, and brings input
// methods, undo, the clipboard and drag and drop with it. It keeps the keys
// of the edit box it replaces: Enter is the dialog's, Ctrl+Enter breaks the
// line, Tab moves on. Its selection notices are EN_SELCHANGE.

#include <optional>

#include "render/codes.h"
#include "win/rich_edit.h"

class CCharactersBox : public CRichEdit {
public:
    // One edit of the characters: the characters [begin, end) of the text
    // before it (character indices, which are the box's UTF-16 units) gave
    // way to `inserted` (the program's text).
    struct EditHint {
        size_t begin;
        size_t end;
        CharacterText inserted;
        size_t insertedUnits;  // of the box's text, two for a character above U+FFFF
        // After the edit, as the box checked it: its length and selection.
        size_t length;
        size_t selectionStart;
        size_t selectionEnd;
    };

    // Set up once the box exists: plain text, word wrap, no limit, the font.
    void Prepare(HFONT font);
    // During the box's change notice: the edit it reports when it knows it
    // surely (typing, Backspace, Delete, a cut, a paste); nothing otherwise,
    // and the text must then be compared to find what changed.
    std::optional<EditHint> LastEditHint() const;

protected:
    bool OnMessage(Message& m) override;

private:
    // The faces the window gives runs the box's font lacks are steps of the
    // rich edit's undo too: an undo goes on past them to the edit before, and
    // one that finds only faces to undo puts them back and changes nothing.
    void Undo();
    // Ctrl with `key` (and Shift): a key that formats rich text, which the
    // box passes over.
    static bool IsFormattingKey(UINT key, bool shift);

    // While an undo steps through faces: the box's change notices wait.
    bool m_undoingFaces = false;
};
