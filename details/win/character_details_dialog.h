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
#include "details/win/details_panel.h"
#include "render/form.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/dpi.h"

// A span of the main window's characters, in characters.
struct CharacterRange {
    std::size_t start;
    std::size_t end;
};

// The code field's edit box. A one-line edit box pastes only up to the
// first line break; groups copied from the codes box, or from anywhere,
// often come as lines, so each line break and tab comes in as a space.
class CCodeFieldBox : public CEdit {
protected:
    bool OnMessage(Message& m) override;
};

// The code field's result line, a static control that draws its text itself:
// a character that its font lacks (an emoji, an ideograph beyond the first
// plane) is drawn in another face, as the codes box draws it, where the
// system's static would show an empty box. A line too long ends in "…".
class CResultLine : public CWnd {
public:
    // The face each character of the last paint was drawn in, null for the
    // line's own font; for the tests.
    const std::vector<const wchar_t*>& FacesDrawn() const { return m_faces; }

protected:
    bool OnMessage(Message& m) override;

private:
    void Paint(HDC dc);
    std::vector<const wchar_t*> m_faces;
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
    // Moves the window, opening and not shown yet, to where it hides nothing
    // of the subject's that matters; `last` is where it stood when it last
    // closed.
    virtual void PlaceDetailsWindow(CWnd& window, const std::optional<RECT>& last) = 0;
    // The window has gone; the subject forgets it.
    virtual void DetailsClosed() = 0;

protected:
    ~CDetailsSubject() = default;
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

    const CDetailsPanel& Panel() const { return m_panel; }

protected:
    // The object lives exactly as long as its window.
    void PostNcDestroy() override;

private:
    // Shows the character at `index` of the subject's text; -1 for none.
    void Show(long index);
    // Copy is there only while a character is described.
    void EnableCopy();
    void ShowForm();
    // The field's groups in m_form; none without a form.
    std::optional<CodeFieldResult> DecodeField(std::string_view field) const;
    // The field is full, so a paste was cut.
    bool CodeFieldCut() const;

    CDetailsSubject& m_subject;
    // Shared fonts for the window's DPI.
    CFontRef m_glyphFont;
    CFontRef m_escapeFont;
    CDetailsPanel m_panel;
    CCodeFieldBox m_code;
    CWnd m_insert;
    CWnd m_copy;
    CResultLine m_result;
    CharacterDetails m_details;
    bool m_shown = false;                // m_details describes a character
    bool m_hintShown = false;            // the empty text's hint is up
    std::optional<zentab::Form> m_form;  // the form the field decodes in
    bool m_formShown = false;            // m_form is the subject's
};
