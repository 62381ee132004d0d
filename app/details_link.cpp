#include "app/details_link.h"

#include "app/code_dialog.h"
#include "res/resource.h"
#include "win/text.h"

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

const CharacterText& CDetailsLink::DetailsText() const {
    return m_main.Characters();
}

std::size_t CDetailsLink::DetailsCharacterCount() const {
    return m_main.Document().CharacterCount();
}

std::size_t CDetailsLink::DetailsByteOfCharacter(std::size_t index) const {
    return m_main.Document().ByteOfCharacter(index);
}

void CDetailsLink::DetailsSelection(std::size_t& start, std::size_t& end) const {
    // Every character of the box's text is one UTF-16 unit.
    DWORD first = 0, last = 0;
    m_main.m_characters.GetSel(first, last);
    start = first;
    end = last;
}

int CDetailsLink::DetailsCodeType() const {
    return m_main.m_codeType;
}

int CDetailsLink::DetailsRadix() const {
    return m_main.m_radix;
}

void CDetailsLink::InsertAtCaret(const CharacterText& characters) {
    // The box reports the change, and the main window renders as for typing.
    m_main.m_characters.ReplaceSel(Widen(characters));
}
