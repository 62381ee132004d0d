#pragma once
// From a code group back to its character: the inverse of the renderer, for
// the command line's decode mode.

#include <cstddef>
#include <string>

#include "render/form.h"

enum class Decoded {
    Character,    // `character` holds the code page 936 bytes
    NotACode,     // not a group that the renderer writes in this type and radix
    NoCharacter,  // a well-formed group that names no character of code page 936
};

// Decodes one group as the renderer writes it in `form`,
// without its closing space; hex digits may be in either case. BIG-5,
// Unicode, UTF-8 and UTF-16 codes go through the platform's conversions.
Decoded DecodeCode(const char* group, std::size_t size, zentab::Form form, std::string& character);
