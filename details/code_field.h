#pragma once
// The details window's code field: code groups typed in the main window's
// code type and radix, back to their characters.

#include <string>
#include <string_view>

#include "render/codes.h"

struct CodeFieldResult {
    bool ok = true;  // every group names a character (an empty field too)
    CharacterText characters;
    // For the first group that names none: which one and why, in code page 936.
    std::string error;
};

// Decodes the groups of `field`, separated by white space, as the renderer
// writes them in `codeType` and `radix` with hex digits in either case and
// the colon between fields optional; "U+" and hex digits is a Unicode code
// point in any type.
CodeFieldResult DecodeCodeField(std::string_view field, int codeType, int radix);
