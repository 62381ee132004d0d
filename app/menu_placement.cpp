#include "app/menu_placement.h"

POINT MenuPosition(const RECT& button, POINT cursor) {
    bool inside = button.left <= cursor.x && cursor.x <= button.right && button.top <= cursor.y &&
                  cursor.y <= button.bottom;
    if (inside)
        return cursor;
    return POINT{button.left + (button.right - button.left) / 2,
                 button.top + (button.bottom - button.top) / 2};
}
