/*
 * Opens one character details window at a time and passes it the main window's text, selection and
 * form, read afresh at each call. Selection changes reach that window through Follow, and its
 * insertions go back through the main window.
 */
#include "app/win/details_link.h"

#include "app/win/code_dialog.h"
#include "res/resource.h"

void CCodeDialog::OnCharacterDetails() {
    m_details->Open();
}

void CCodeDialog::FollowDetails() {
    m_details->Follow();
}

void CDetailsLink::Open() {
    if (m_window) {
        m_window->SetActiveWindow();
        return;
    }
    m_window = new CCharacterDetailsDialog(*this);
    if (!m_window->Create(IDD_CHARACTER_DETAILS, &m_main)) {
        // A window that never existed does not delete its object.
        delete m_window;
        // Open and Follow both test this pointer, so it must not keep the deleted object.
        m_window = nullptr;
        return;
    }
    m_window->ShowWindow(SW_SHOW);
}

void CDetailsLink::Follow() {
    if (m_window) {
        m_window->Follow();
    }
}

void CDetailsLink::PlaceDetailsWindow(CWnd& window, const std::optional<RECT>& last) {
    m_main.PlaceHelper(window, last);
}

const CharacterText& CDetailsLink::DetailsText() const {
    return m_main.Characters();
}

std::size_t CDetailsLink::DetailsCharacterCount() const {
    return m_main.Document().CharacterCount();
}

std::size_t CDetailsLink::DetailsByteOfCharacter(std::size_t index) const {
    return m_main.Document().ByteOfCharacter(index);
}

CharacterRange CDetailsLink::DetailsSelection() const {
    // The selection the main window follows, which it had from the box.
    const TextRange selection = m_main.Selection();
    // Offsets are UTF-16 units: a selected scalar above U+FFFF at the start gives {0, 2}.
    return {selection.start, selection.end};
}

std::optional<zentab::Form> CDetailsLink::DetailsForm() const {
    return m_main.ButtonForm();
}

void CDetailsLink::InsertAtCaret(const CharacterText& characters) {
    // Replaces any selection; when applied, the commit mirrors the selection, so Follow runs
    // before this returns.
    m_main.InsertCharacters(characters);
}
