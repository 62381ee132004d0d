// Copy the codes to the clipboard and paste characters from it.
#include <new>

#include "app/code_dialog.h"
#include "win/clipboard.h"

void CCodeDialog::OnCopyCodes() {
    UpdateData(true);
    // With no codes to copy, the clipboard keeps what it held.
    if (m_codeText.empty())
        return;
    CClipboard(*this).WriteText(m_codeText);
}

void CCodeDialog::OnPasteCharacters() {
    std::string text;
    CClipboard::ReadResult read;
    try {
        read = CClipboard(*this).ReadText(text, m_maxText);
    } catch (const std::bad_alloc&) {
        // Memory running out during the read ends like a text over m_maxText: a message, with both
        // boxes left as they were.
        read = CClipboard::ReadResult::TooLarge;
    }
    switch (read) {
        case CClipboard::ReadResult::Read:
            ReplaceCharacters(std::move(text));
            break;
        case CClipboard::ReadResult::TooLarge:
            ReportTooLarge();
            break;
        // A clipboard without text changes nothing and shows no message.
        case CClipboard::ReadResult::NoText:
            break;
    }
}
