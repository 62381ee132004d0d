#pragma once
// The details window's code field: code groups typed in the main window's
// code type and radix, back to their characters.

#include <optional>
#include <string>
#include <string_view>

#include "render/codes.h"
#include "render/form.h"
#include "render/outcome.h"

struct CodeFieldResult {
    // Without a fault (an empty field too), the number of groups read; with
    // one, the number of groups before the one that names no character:
    // NotACode, or NoCharacter for a group that is well formed.
    zentab::Outcome outcome;
    CharacterText characters;  // none after a fault
};

// Decodes the groups of `field`, separated by white space, as the renderer
// writes them in `form` with hex digits in either case and the colon between
// fields optional; "U+" and hex digits is a Unicode scalar value in any type.
CodeFieldResult DecodeCodeField(std::string_view field, zentab::Form form);

// The most characters that the field holds. The system's edit control takes
// time that grows with the square of a one-line text, so a long paste is cut
// here, and the field says so (CodeFieldCutMessage) rather than decode a
// group that the cut may have split.
constexpr unsigned kCodeFieldLimit = 16384;

// What a field of kCodeFieldLimit characters says: that the paste was cut,
// from which group on, and that nothing is inserted; in code page 936.
std::string CodeFieldCutMessage(std::string_view field);

// What the field's fault says, in code page 936: which group and why. Without
// a form, that the field has none to read its groups in.
std::string CodeFieldMessage(std::string_view field, std::optional<zentab::Form> form,
                             zentab::Outcome outcome);
