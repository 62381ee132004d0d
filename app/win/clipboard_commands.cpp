// Copy the codes to the clipboard and paste characters from it.
#include <new>

#include "app/win/code_dialog.h"
#include "win/clipboard.h"

// The owner's codes, which are always those the codes box shows.
void CCodeDialog::OnCopyCodes() {
    if (Codes().empty())
        return;
    CClipboard(*this).WriteText(Codes());
}

void CCodeDialog::OnPasteCharacters() {
    std::string text;
    CClipboard::ReadResult read;
    try {
        read = CClipboard(*this).ReadText(text, m_maxText);
    } catch (const std::bad_alloc&) {
        read = CClipboard::ReadResult::TooLarge;
    }
    switch (read) {
        case CClipboard::ReadResult::Read:
            ReplaceCharacters(std::move(text));
            break;
        case CClipboard::ReadResult::TooLarge:
            ReportTooLarge();
            break;
        case CClipboard::ReadResult::NoText:
            break;
    }
}
