#pragma once
// Points and rectangles on the screen, as the rules that place windows and
// menus take them: the platform's own types stay in the window layer.

struct ScreenPoint {
    long x;
    long y;
};

// Right and bottom exclusive, as the platform's rectangles are.
struct ScreenRect {
    long left;
    long top;
    long right;
    long bottom;
};
