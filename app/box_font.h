#pragma once

#include <windows.h>

// The fixed-pitch font of both boxes, one for the program's lifetime.
HFONT BoxFont();
