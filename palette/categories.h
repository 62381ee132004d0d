#pragma once
// The four categories of the palette, as data: runs of code page 936 pairs.

#include <cstddef>
#include <vector>

#include "render/codes.h"

// In the order of the palette's radio buttons.
enum PaletteCategory : int {
    Punctuation = 0,
    NumberForms = 1,
    BoxDrawing = 2,
    GreekLetters = 3,
};

// One lead byte with an inclusive range of trail bytes.
struct PaletteRun {
    unsigned char lead;
    unsigned char firstTrail;
    unsigned char lastTrail;
};

struct PaletteRuns {
    const PaletteRun* begin;
    const PaletteRun* end;
};

// The runs of a category, in the order their items are listed; none for a
// value out of range.
PaletteRuns RunsOf(PaletteCategory category);

// The items of a category in list order, each one two-byte character.
std::vector<CharacterText> ItemsOf(PaletteCategory category);
