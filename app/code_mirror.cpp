// The codes box follows the characters box: the codes of the selected
// characters are selected and scrolled into view, and a double-click on a
// code group selects its character. Each character of the text is one UTF-16
// unit in the characters box, so the box's offsets are character indices.
#include "app/code_dialog.h"
#include "win/controls.h"

void CCodeDialog::IndexCodes() {
    CodeText codes;
    RenderCodes(m_characterText, codes, m_codeType, m_radix, &m_codeIndex);
    IndexMatchesCodes();
}

void CCodeDialog::IndexMatchesCodes() {
    m_codeUnits = std::make_unique<CodeUnits>(m_codeText);
    m_indexedCodes = m_codeText.size();
}

void CCodeDialog::OnCharactersSelection() {
    MirrorSelection(false);
}

// `always` after new codes; otherwise only when the characters' selection moved.
void CCodeDialog::MirrorSelection(bool always) {
    DWORD start = 0;
    DWORD end = 0;
    m_characters.GetSel(start, end);
    if (!always && IndexIsCurrent() && start == m_mirrored.start && end == m_mirrored.end)
        return;
    m_mirrored = {start, end};
    if (!IndexIsCurrent())
        IndexCodes();
    TextRange codes = CodesOfCharacters(m_codeText, m_codeIndex, *m_codeUnits, start, end);
    // Into view: the start, and the end too when both fit.
    m_codes.SetSel(codes.end, codes.end);
    m_codes.ScrollCaret();
    m_codes.SetSel(codes.start, codes.start);
    m_codes.ScrollCaret();
    m_codes.SetSel(codes.start, codes.end);
}

void CCodeDialog::OnCodesDoubleClick() {
    const NMMOUSE& notice = CurrentMessage().Notification<NMMOUSE>();
    if (!IndexIsCurrent())
        IndexCodes();
    if (m_codeIndex.empty())
        return;
    size_t character = CharacterOfCode(m_codeText, m_codeIndex, *m_codeUnits, notice.dwItemSpec);
    m_characters.SetSel(character, character + 1);
    m_characters.ScrollCaret();
    m_characters.SetFocus();
}
