#pragma once
// Where a helper window (the palette, the character details) opens: beside
// the main window, clear of the characters box and of the other helpers.

#include <optional>
#include <vector>

#include "app/screen_rect.h"

struct HelperPlacement {
    ScreenRect main;                  // the main window
    ScreenRect characters;            // its characters box
    ScreenRect work;                  // the work area of the main window's monitor
    std::vector<ScreenRect> helpers;  // the other helper windows that are open
    long width;                       // the new window's size
    long height;
    // Where the window stood when it last closed, if it has been open before.
    std::optional<ScreenRect> last;
};

// The new window's rectangle, inside the work area as far as it fits there.
// The last place is kept while it stays inside the work area and clear of the
// other helpers: the user may have put it there. Otherwise the window goes
// where it covers the least of the characters box and the other helpers, and
// among those where it covers the least of the main window, in this order:
// right of the main window, left of it, below, above, apart from it; on a
// side, nearest the main window's top-left corner.
ScreenRect PlaceHelperWindow(const HelperPlacement& placement);
