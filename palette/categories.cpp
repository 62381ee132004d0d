#include "palette/categories.h"

namespace {

struct CategoryRuns {
    PaletteRun runs[4];
    std::size_t count;
};

// Indexed by PaletteCategory.
const CategoryRuns kCategories[kPaletteCategoryCount] = {
    // Row 1 of GB 2312 without the ideographic space, then the vertical forms
    // of row 6. 0xA6 0xEC and 0xA6 0xED stay out; the unassigned 0xA6 0xF3 is in.
    {{{0xA1, 0xA2, 0xFE}, {0xA6, 0xE0, 0xEB}, {0xA6, 0xEE, 0xF5}}, 3},
    // Small roman numerals; numbers with a full stop, in parentheses, circled;
    // parenthesised ideographs; capital roman numerals.
    {{{0xA2, 0xA1, 0xAA}, {0xA2, 0xB1, 0xE2}, {0xA2, 0xE5, 0xEE}, {0xA2, 0xF1, 0xFC}}, 4},
    // Box drawing, from the light horizontal line to the heavy cross.
    {{{0xA9, 0xA4, 0xEF}}, 1},
    // Capitals Alpha to Omega, then small alpha to omega.
    {{{0xA6, 0xA1, 0xB8}, {0xA6, 0xC1, 0xD8}}, 2},
};

}  // namespace

PaletteRuns RunsOf(PaletteCategory category) {
    const CategoryRuns& entry = kCategories[static_cast<int>(category)];
    return {entry.runs, entry.runs + entry.count};
}

std::vector<CharacterText> ItemsOf(PaletteCategory category) {
    std::vector<CharacterText> items;
    PaletteRuns runs = RunsOf(category);
    for (const PaletteRun* run = runs.begin; run != runs.end; ++run) {
        // An int, so that a run ending at 0xFF could not wrap around.
        for (int trail = run->firstTrail; trail <= run->lastTrail; ++trail)
            items.push_back({static_cast<char>(run->lead), static_cast<char>(trail)});
    }
    return items;
}
