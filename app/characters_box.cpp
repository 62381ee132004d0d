#include "app/characters_box.h"

namespace {

bool MayMoveSelection(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_IME_CHAR:
        case WM_IME_COMPOSITION:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_TIMER:  // the box's own scrolling while a drag is outside it
        case WM_CONTEXTMENU:
        case WM_SETTEXT:
        case WM_CUT:
        case WM_PASTE:
        case WM_CLEAR:
        case WM_UNDO:
        case EM_UNDO:
        case EM_SETSEL:
        case EM_REPLACESEL:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool CCharactersBox::OnMessage(Message& m) {
    if (!MayMoveSelection(m.message))
        return CEdit::OnMessage(m);
    // The box's own handling first, then a look at where it left the selection.
    Default();
    if (!m_hWnd)
        return true;  // the message closed the window
    DWORD start = 0;
    DWORD end = 0;
    GetSel(start, end);
    if (start != m_start || end != m_end) {
        m_start = start;
        m_end = end;
        NotifyParent(kSelectionChange);
    }
    return true;
}
