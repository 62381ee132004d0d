#include "app/win/characters_box.h"

#include "win/text.h"

void CCharactersBox::Prepare(HFONT font) {
    MakeTextBox();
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

bool CCharactersBox::IsFormattingKey(UINT key, bool shift) {
    switch (key) {
        case 'B':
        case 'I':
        case 'U':
        case 'L':
        case 'E':
        case 'R':
        case 'J':
        case '1':
        case '2':
        case '5':
        case VK_OEM_PLUS:    // subscript, and with Shift superscript
        case VK_OEM_COMMA:   // with Shift, a smaller font
        case VK_OEM_PERIOD:  // with Shift, a larger font
            return true;
        case 'A':  // with Shift, all capitals; alone, select all
        case 'F':  // with Shift, the font
        case 'P':  // with Shift, the font size
            return shift;
        default:
            return false;
    }
}

void CCharactersBox::Undo() {
    const std::string before = GetWindowText();
    int steps = 0;
    bool changed = false;
    m_undoingFaces = true;
    while (!changed && SendMessage(EM_CANUNDO) && steps < 16) {
        CallSuper(EM_UNDO);
        ++steps;
        changed = GetWindowText() != before;
    }
    m_undoingFaces = false;
    if (changed) {
        // The one notice of the undo, as the rich edit would have sent it.
        ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND,
                       MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID()), EN_CHANGE),
                       reinterpret_cast<LPARAM>(m_hWnd));
        return;
    }
    m_undoingFaces = true;
    for (; steps > 0; --steps) {
        CallSuper(EM_REDO);
    }
    m_undoingFaces = false;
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
        case WM_UNDO:
        case EM_UNDO:
            // A long edit that left a new control is the box's to take back.
            if (!UndoLongEdit(false)) {
                Undo();
            }
            m.result = TRUE;
            return true;
        case Reflected(WM_COMMAND):
        case Reflected(WM_NOTIFY):
            if (m_undoingFaces && (m.NotifyCode() == EN_CHANGE || m.NotifyCode() == EN_SELCHANGE)) {
                return true;
            }
            break;
        case WM_KEYDOWN:
            if (m.wParam == 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 &&
                GetKeyState(VK_MENU) >= 0) {
                SendMessage(WM_UNDO);
                return true;
            }
            if (m.wParam == VK_RETURN) {
                if (GetKeyState(VK_CONTROL) < 0) {
                    ReplaceSelection(L"\r\n");
                }
                return true;
            }
            if (m.wParam == VK_ESCAPE) {
                return true;  // never the rich edit's close request to the dialog
            }
            // The box holds text, not a document: in rich text mode Windows'
            // rich edit would make these keys bold, italic or underline the
            // text, align or space its lines, or change its size.
            if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
                IsFormattingKey(static_cast<UINT>(m.wParam), GetKeyState(VK_SHIFT) < 0)) {
                return true;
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
