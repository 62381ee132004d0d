/*
 * Chooses the point from its arguments alone, without window calls.
 */
#include "app/menu_placement.h"

ScreenPoint MenuPosition(const ScreenRect& button, ScreenPoint cursor) {
    bool inside = button.left <= cursor.x && cursor.x <= button.right && button.top <= cursor.y &&
                  cursor.y <= button.bottom;
    if (inside)
        return cursor;
    // Halves truncate: edges 10 and 31 give 20.
    return ScreenPoint{button.left + (button.right - button.left) / 2,
                       button.top + (button.bottom - button.top) / 2};
}
