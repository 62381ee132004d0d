#include "app/win/characters_box.h"

#include "win/text.h"

void CCharactersBox::Prepare(HFONT font) {
    MakePlainTextBox();
    SetFont(font);
}

std::optional<CCharactersBox::EditHint> CCharactersBox::LastEditHint() const {
    const std::optional<Edit>& edit = LastEdit();
    if (!edit) {
        return std::nullopt;
    }
    return EditHint{edit->begin,           edit->end,    Narrow(edit->inserted),
                    edit->inserted.size(), edit->length, edit->selectionStart,
                    edit->selectionEnd};
}

bool CCharactersBox::OnMessage(Message& m) {
    switch (m.message) {
        case WM_GETDLGCODE: {
            // The rich edit asks for every key, Tab and Enter included; the
            // dialog keeps Tab, Enter and Escape, as it does for an edit box
            // without the want-return style. Ctrl+Enter stays the box's.
            LRESULT code = Default();
            const auto* message = reinterpret_cast<const MSG*>(m.lParam);
            if (message && message->message == WM_KEYDOWN &&
                (message->wParam == VK_TAB || message->wParam == VK_ESCAPE ||
                 (message->wParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0))) {
                code &= ~DLGC_WANTMESSAGE;
            }
            m.result = code & ~DLGC_WANTTAB;
            return true;
        }
        case WM_KEYDOWN:
            if (m.wParam == VK_RETURN) {
                if (GetKeyState(VK_CONTROL) < 0) {
                    ReplaceSelection(L"\r\n");
                }
                return true;
            }
            if (m.wParam == VK_ESCAPE) {
                return true;  // never the rich edit's close request to the dialog
            }
            break;
        case WM_CHAR:
            // The characters of Enter and Ctrl+Enter, handled as keys above.
            if (m.wParam == L'\r' || m.wParam == L'\n') {
                return true;
            }
            break;
        default:
            break;
    }
    return CRichEdit::OnMessage(m);
}
