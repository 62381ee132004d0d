#pragma once

#include "win/controls.h"
#include "win/dpi.h"

// The fixed-pitch font of both boxes at `dpi`: one for each DPI in use, kept
// for the program's lifetime and shared by every window.
const CFont& BoxFont(UINT dpi = SystemDpi());
