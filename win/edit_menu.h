#pragma once
// An edit box's context menu for the boxes that have none of their own (the
// rich edit, the codes view): the system's menu of an edit box, in the
// system's language, with the items enabled that the box can do now.

#include <windows.h>

enum class EditCommand { None, Undo, Cut, Copy, Paste, Delete, SelectAll };

// What the box can do now; every other item of the menu is greyed.
struct EditMenuState {
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool clear = false;
    bool selectAll = false;
};

// Where WM_CONTEXTMENU's menu goes, in screen coordinates: at the point the
// message gives, or, from the keyboard (Shift+F10, the menu key), at the left
// of the caret just below its line. `caret` is the top of the caret and
// `lineHeight` the height of its line, both in the box's client pixels, so
// the menu leaves the line visible at every scale.
POINT ContextMenuPoint(HWND box, LPARAM lParam, POINT caret, int lineHeight);

// Focuses the box, shows the menu at `at` and returns the item chosen, for
// the box to carry out; None when the menu was closed.
EditCommand TrackEditMenu(HWND box, POINT at, const EditMenuState& state);
