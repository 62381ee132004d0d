// The menu button and the commands that need neither clipboard nor files.
#include "app/menu_placement.h"
#include "app/win/code_dialog.h"
#include "res/resource.h"
#include "win/controls.h"

void CCodeDialog::OnMenuButton() {
    RECT button = GetDlgItemRect(IDC_MENU_BUTTON);
    POINT cursor = CursorPosition();
    ScreenPoint at = MenuPosition(ScreenRect{button.left, button.top, button.right, button.bottom},
                                  ScreenPoint{cursor.x, cursor.y});

    CMenu menu;
    if (!menu.LoadMenu(IDR_COMMAND_MENU)) {
        return;
    }
    // A loaded menu resource is a bar, which cannot pop up itself, so its first submenu is shown.
    menu.GetSubMenu(0).TrackPopup(POINT{at.x, at.y}, *this);
}

void CCodeDialog::OnClearCharacters() {
    // `put` stays empty, which under Replaced is the box's whole new text, so the box empties
    // along with the owner.
    Commit(CharactersBoxStep::Replaced,
           [this](PendingChange& change) { change.edit = m_document.Rendered(CharacterText()); });
}
