// The menu button and the commands that need neither clipboard nor files.
#include "app/code_dialog.h"
#include "app/menu_placement.h"
#include "res/resource.h"
#include "win/controls.h"

void CCodeDialog::OnMenuButton() {
    RECT button{};
    ::GetWindowRect(GetDlgItem(IDC_MENU_BUTTON), &button);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    POINT at = MenuPosition(button, cursor);

    CMenu menu;
    if (!menu.LoadMenu(IDR_COMMAND_MENU))
        return;
    // Modal: the chosen item arrives as this window's command before it returns.
    ::TrackPopupMenu(menu.GetSubMenu(0), TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
}

void CCodeDialog::OnClearCharacters() {
    m_characterText.clear();
    m_codeText.clear();
    SetDlgItemText(IDC_CHARACTERS, m_characterText);
    SetDlgItemText(IDC_CODES, m_codeText);
}
