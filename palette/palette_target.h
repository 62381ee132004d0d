#pragma once
// What the palette needs of the window it inserts into, handed to it when it
// is made, so that it knows nothing else of that window.

#include <string>

class CCommonCharsDialog;

class CPaletteTarget {
public:
    // Appends `character` (code page 936) to the text, with its codes.
    virtual void AppendCharacter(const std::string& character) = 0;
    // The palette's window is gone, and the object goes with it.
    virtual void PaletteClosed(CCommonCharsDialog* palette) = 0;

protected:
    ~CPaletteTarget() = default;
};
