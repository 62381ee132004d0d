// The codes box follows the characters box: the codes of the selected
// characters are selected and scrolled into view, and a double-click on a
// code group selects its character. The box's offsets are UTF-16 units, and
// the owner counts its characters in them: a scalar above U+FFFF is two.
#include "app/win/code_dialog.h"
#include "win/controls.h"

void CCodeDialog::OnCharactersSelection() {
    MirrorSelection(AskSelection(), false);
}

TextRange CCodeDialog::AskSelection() const {
    DWORD start = 0;
    DWORD end = 0;
    m_characters.GetSel(start, end);
    return {start, end};
}

void CCodeDialog::MirrorSelection(TextRange selection, bool always) {
    if (!always && selection.start == m_mirrored.start && selection.end == m_mirrored.end) {
        return;
    }
    m_mirrored = selection;
    TextRange codes = m_document.CodesOf(selection.start, selection.end);
    m_codes.SelectCodes(codes.start, codes.end);
    FollowDetails();
}

void CCodeDialog::OnCodesDoubleClick() {
    const NMMOUSE& notice = CurrentMessage().Notification<NMMOUSE>();
    if (m_document.CharacterCount() == 0) {
        return;
    }
    size_t character = m_document.CharacterAt(CCodesBox::DoubleClickedByte(notice));
    m_characters.SetSel(character, m_document.CharacterEnd(character));
    m_characters.ScrollCaret();
    // The focus stays in the codes box, so the next key cannot edit the
    // character the user only looked at; its group stays selected here.
    MirrorSelection(AskSelection(), true);
}
