#pragma once
// From a code group back to its character: the inverse of the renderer, for
// the command line's decode mode.

#include <cstddef>
#include <string>

#include "render/form.h"
#include "render/outcome.h"

// Decodes one group as the renderer writes it in `form`, without its closing
// space, into the text bytes of its character (render/text.h; the count):
// NotACode for a token that is no group of the form (a surrogate in UTF-8
// included), NoCharacter for a group that names no character. Hex digits may
// be in either case. BIG-5 codes go through the platform's conversion. A
// Unicode or UTF-16 group of a lone surrogate gives that lone surrogate.
zentab::Outcome DecodeCode(const char* group, std::size_t size, zentab::Form form,
                           std::string& character);
