// The codes box follows the characters box: the codes of the selected
// characters are selected and scrolled into view, and a double-click on a
// code group selects its character.
#include "app/code_dialog.h"
#include "res/resource.h"
#include "win/controls.h"

void CCodeDialog::IndexCodes() {
    CodeText codes;
    ::RenderCodes(m_characterText, codes, m_codeType, m_radix, &m_codeIndex);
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
    SendDlgItemMessageW(m_hWnd, IDC_CHARACTERS, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    if (!always && IndexIsCurrent() && start == m_mirrored.start && end == m_mirrored.end)
        return;
    m_mirrored = {start, end};
    if (!IndexIsCurrent())
        IndexCodes();
    TextRange codes = CodesOfCharacters(m_codeIndex, *m_codeUnits, m_codeText.size(), start, end);

    HWND view = GetDlgItem(IDC_CODES);
    // Into view: the start, and the end too when both fit.
    ::SendMessageW(view, EM_SETSEL, codes.end, static_cast<LPARAM>(codes.end));
    ::SendMessageW(view, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(view, EM_SETSEL, codes.start, static_cast<LPARAM>(codes.start));
    ::SendMessageW(view, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(view, EM_SETSEL, codes.start, static_cast<LPARAM>(codes.end));
}

void CCodeDialog::OnCodesDoubleClick() {
    const auto* notice = reinterpret_cast<const NMMOUSE*>(CurrentMessage().lParam);
    if (!IndexIsCurrent())
        IndexCodes();
    if (m_codeIndex.empty())
        return;
    size_t character = CharacterOfCode(m_codeIndex, *m_codeUnits, notice->dwItemSpec);
    // Each character of the text is one unit in the box.
    HWND box = GetDlgItem(IDC_CHARACTERS);
    ::SendMessageW(box, EM_SETSEL, character, static_cast<LPARAM>(character + 1));
    ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
    ::SetFocus(box);
}
