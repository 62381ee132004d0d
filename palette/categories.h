#pragma once
// The four categories of the palette, as data: runs of code page 936 pairs.

#include <cstddef>
#include <optional>
#include <vector>

#include "render/codes.h"

// In the order of the palette's radio buttons.
enum class PaletteCategory : int {
    Punctuation = 0,
    NumberForms = 1,
    BoxDrawing = 2,
    GreekLetters = 3,
};
constexpr int kPaletteCategoryCount = 4;

// The category of a radio button's index; none out of range.
constexpr std::optional<PaletteCategory> MakePaletteCategory(int index) {
    if (index < 0 || index >= kPaletteCategoryCount)
        return std::nullopt;
    return static_cast<PaletteCategory>(index);
}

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

// The runs of a category, in the order their items are listed.
PaletteRuns RunsOf(PaletteCategory category);

// The items of a category in list order, each one two-byte character.
std::vector<CharacterText> ItemsOf(PaletteCategory category);
