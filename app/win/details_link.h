#pragma once
// The main window's side of the character details window: what the window
// reads of the main window, and the one window that is open.

#include "details/win/character_details_dialog.h"

class CCodeDialog;

class CDetailsLink : public CDetailsSubject {
public:
    explicit CDetailsLink(CCodeDialog& main) : m_main(main) {}

    // Opens the window, or brings the open one forward.
    void Open();
    // Tells the open window that the caret, the texts or the form changed.
    void Follow();
    CCharacterDetailsDialog* Window() const { return m_window; }

    const CharacterText& DetailsText() const override;
    std::size_t DetailsCharacterCount() const override;
    std::size_t DetailsByteOfCharacter(std::size_t index) const override;
    CharacterRange DetailsSelection() const override;
    std::optional<zentab::Form> DetailsForm() const override;
    void InsertAtCaret(const CharacterText& characters) override;
    void PlaceDetailsWindow(CWnd& window, const std::optional<RECT>& last) override;
    void DetailsClosed() override { m_window = nullptr; }

private:
    CCodeDialog& m_main;
    CCharacterDetailsDialog* m_window = nullptr;
};
