#pragma once
// Where the command menu opens for a press of the menu button.

#include "app/screen_rect.h"

// At the cursor when it lies within the button, edges included, so a click
// opens the menu where it was clicked; otherwise (a key press) at the
// button's centre.
ScreenPoint MenuPosition(const ScreenRect& button, ScreenPoint cursor);
