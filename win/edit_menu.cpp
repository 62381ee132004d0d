/*
 * Builds an edit box's context menu, shows it and reports the chosen command without carrying it
 * out. TrackEditMenu loads the menu, greys items according to the caller's state and translates
 * the result. Item ids are message numbers, and CommandOf maps them both for greying and for the
 * choice, so the system's menu and the built one are handled alike.
 */
#include "win/edit_menu.h"

#include "win/handles.h"

namespace {

// The system's edit menu names Undo by EM_UNDO under Wine and by WM_UNDO on
// Windows; every other item by the message that does it.
EditCommand CommandOf(UINT id) {
    switch (id) {
        case WM_UNDO:
        case EM_UNDO:
            return EditCommand::Undo;
        case WM_CUT:
            return EditCommand::Cut;
        case WM_COPY:
            return EditCommand::Copy;
        case WM_PASTE:
            return EditCommand::Paste;
        case WM_CLEAR:
            return EditCommand::Delete;
        case EM_SETSEL:
            return EditCommand::SelectAll;
        default:
            return EditCommand::None;  // an input method's or a reading order's items
    }
}

bool Enabled(EditCommand command, const EditMenuState& state) {
    switch (command) {
        case EditCommand::Undo:
            return state.undo;
        case EditCommand::Cut:
            return state.cut;
        case EditCommand::Copy:
            return state.copy;
        case EditCommand::Paste:
            return state.paste;
        case EditCommand::Delete:
            return state.clear;
        case EditCommand::SelectAll:
            return state.selectAll;
        case EditCommand::None:
            break;
    }
    return false;
}

// The system's menu; where it has none, one of the same items in English.
OwnedMenu LoadEditMenu() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    OwnedMenu menu(LoadMenuW(user32, L"EDITMENU"));
    if (!menu) {
        // Tried by name first, then by number.
        menu.reset(LoadMenuW(user32, MAKEINTRESOURCEW(1)));
    }
    // The items are in a popup at position 0, which is what gets shown, so a menu without one is
    // no use.
    if (menu && GetSubMenu(menu.get(), 0)) {
        return menu;
    }
    menu.reset(CreatePopupMenu());
    OwnedMenu items(CreatePopupMenu());
    if (!menu || !items) {
        return {};
    }
    AppendMenuW(items.get(), MF_STRING, WM_UNDO, L"&Undo");
    AppendMenuW(items.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(items.get(), MF_STRING, WM_CUT, L"Cu&t");
    AppendMenuW(items.get(), MF_STRING, WM_COPY, L"&Copy");
    AppendMenuW(items.get(), MF_STRING, WM_PASTE, L"&Paste");
    AppendMenuW(items.get(), MF_STRING, WM_CLEAR, L"&Delete");
    AppendMenuW(items.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(items.get(), MF_STRING, EM_SETSEL, L"Select &All");
    // The menu owns its popup from here on.
    if (!AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(items.get()), L"")) {
        return {};
    }
    // Destroying a menu destroys its popups, so keeping ownership here would destroy this one
    // twice.
    items.release();
    return menu;
}

}  // namespace

POINT ContextMenuPoint(HWND box, LPARAM lParam, POINT caret, int lineHeight) {
    // The casts keep the sign, as screens left of or above the primary one have negative
    // coordinates: 0xFF38 is -200.
    const POINT given{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // Only -1 in both coordinates means the keyboard; -1, 40 is a real point.
    if (given.x != -1 || given.y != -1) {
        return given;
    }
    // A caret at y 40 on a 16 pixel line puts the menu at 56, before conversion to the screen.
    POINT below{caret.x, caret.y + lineHeight};
    ClientToScreen(box, &below);
    return below;
}

EditCommand TrackEditMenu(HWND box, POINT at, const EditMenuState& state) {
    OwnedMenu menu = LoadEditMenu();
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    if (!popup) {
        return EditCommand::None;
    }
    if (GetFocus() != box) {
        SetFocus(box);
    }
    for (int i = 0, count = GetMenuItemCount(popup); i < count; ++i) {
        // Separators and submenus have no command id, so they come out as None and are greyed,
        // like items CommandOf doesn't know.
        const bool enabled = Enabled(CommandOf(GetMenuItemID(popup, i)), state);
        EnableMenuItem(popup, static_cast<UINT>(i),
                       MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, and
    // TPM_NONOTIFY keeps menu notifications from the box. Zero means nothing was chosen or the
    // menu could not be shown.
    auto chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x,
                       at.y, 0, box, nullptr));
    return chosen ? CommandOf(chosen) : EditCommand::None;
}
