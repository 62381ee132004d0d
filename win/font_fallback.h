#pragma once
// Faces for the characters that a rich edit's own font lacks. Windows' rich
// edit binds fonts itself (IMF_AUTOFONT), but not every system has a face for
// every character, and Wine's rich edit draws each glyph from the face its
// run names: without this an emoji, a Latin capital sharp s or an ideograph
// of Extension A or B may show as an empty box. Only the runs the box's font
// lacks get another face; everything else keeps the box's font and its fixed
// pitch.

#include <cstddef>
#include <string>
#include <string_view>

#include "win/rich_edit.h"

class CFontFallback {
public:
    // The most runs a change gives other faces: those nearest the caret, more
    // than a screen of the box holds.
    static constexpr std::size_t kMostRuns = 250;
    // The faces tried for a character the box's font lacks, in this order:
    // those of Windows first, then those of free distributions.
    static const wchar_t* const kFaces[];

    // Shows each character of `text`, which stands at unit `begin` of the
    // box's CR LF text, in the box's font when it has a glyph for it, and
    // otherwise in the first face of kFaces that has one. Asks the box
    // nothing while the span and the box hold only characters of its font.
    // The selection, the caret and the change and selection notices stay
    // as they were.
    void Apply(CRichEdit& box, std::size_t begin, std::wstring_view text);
    // The same for the program's text: a text of code page 936 characters
    // that the box's font has is passed over in one look-up a byte, without
    // converting it.
    void Apply(CRichEdit& box, std::size_t begin, std::string_view text);
    // The box's text is new as a whole.
    void Reset() { m_applied = false; }
    // The face of kFaces that would show `scalar`, or null when `font` has
    // it or none of them does. What a font has is read once and kept by its
    // handle, so `font` is one that lives as long as the program, as the
    // shared fonts do.
    static const wchar_t* FaceFor(HFONT font, char32_t scalar);

    // The character at unit `at` of `text`: its scalar and its count of
    // units, 2 for a surrogate pair and 1 otherwise, a lone surrogate too.
    struct Character {
        char32_t scalar;
        std::size_t units;
    };
    static Character CharacterAt(std::wstring_view text, std::size_t at);

    // `font` in another face, at its size: made once for each pair and kept
    // for the program's lifetime.
    static HFONT FontIn(HFONT font, const wchar_t* face);
    // Draws one character, its top at `y` as ExtTextOutW would put it in
    // `base`, in `font` through the script processor, which finds the
    // glyphs beyond the first plane where ExtTextOutW under Wine does not.
    static void DrawCharacter(HDC dc, int x, int y, std::wstring_view units, HFONT base,
                              HFONT font);
    // The advance of one character in `font` as DrawCharacter draws it; GDI's
    // own measure under Wine gives each unit of a pair the width of a
    // missing glyph.
    static int Measure(HDC dc, std::wstring_view units, HFONT font);

private:
    // Whether any run of the box got a face of kFaces: only then can a
    // character of the box's font have taken one over from its neighbour.
    bool m_applied = false;
};
