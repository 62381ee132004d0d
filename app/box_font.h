#pragma once

#include "win/controls.h"

// The fixed-pitch font of both boxes, one for the program's lifetime.
const CFont& BoxFont();
