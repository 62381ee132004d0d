#pragma once
// Everything about one character of the text at a glance: its codes in every
// form, its Unicode name, for a Han character its readings, strokes,
// radical and definition, and the forms that programmers paste. Portable; the
// details window and the command line's describe mode show the same text,
// the program's text (render/text.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/codes.h"
#include "render/form.h"

struct CharacterDetails {
    CharacterText character;  // its bytes: four, two, or one
    std::string shown;        // as shown: a control by its escape
    bool escaped = false;     // `shown` is an escape, not the character
    bool defined = false;     // code page 936 defines it (never a four-byte one)
    std::uint32_t codePoint = 0;
    // "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D"; an unassigned code point says so.
    std::string unicode;
    // What the codes box shows for the character alone in each form, without
    // the closing space; empty where it would show the character itself. By
    // zentab::FormIndex.
    std::array<std::string, zentab::kFormCount> codes;
    // The BIG-5 code is the platform's best fit, another character's code
    // (㈠ has A440, the code of 一).
    bool big5BestFit = false;
    // Han characters. Every reading, the most common first, those that a
    // region prefers marked （大陆） or （台湾）, separated by spaces.
    std::string reading, strokes, radical, definition;
    std::string cString;      // "\xD6\xD0"
    std::string utf16Escape;  // \u4E2D, \uD83D\uDE00
    std::string utf32Escape;  // \U0001F600, beyond U+FFFF only
    std::string htmlHex, htmlDecimal;
    std::string url;  // %E4%B8%AD
};

// Describes the character of `size` bytes at `bytes`: a four-byte character
// (render/text.h), a lead byte and its trail, or one byte (a lead byte alone
// is an undefined character). A character outside code page 936 has its C
// string as its GB 18030 bytes (none for a lone surrogate, which has no
// GB 18030 code).
CharacterDetails DescribeCharacter(const char* bytes, std::size_t size);

// The labels, in code page 936: the main window's radio buttons.
const std::string& CodeTypeLabel(zentab::CodeType type);
const std::string& RadixLabel(zentab::Radix radix);
// The label of a code type's row in the grid: the radio button's, but
// "BIG-5 近似" where the BIG-5 code is a best fit.
const std::string& GridRowLabel(const CharacterDetails& details, zentab::CodeType type);

// One labelled value of the panel beside the grid, in the order shown; the
// values that are empty for this character are left out.
struct DetailLine {
    std::string label;
    std::string value;
};
std::vector<DetailLine> FurtherLines(const CharacterDetails& details);
// All of them, empty ones too: first the four of a Han character (reading,
// strokes, radical, definition), then the six forms programmers paste.
std::vector<DetailLine> AllFurtherLines(const CharacterDetails& details);
constexpr std::size_t kHanLineCount = 4;

// The panel as tab-separated lines, each ending in CR LF: the character, its
// Unicode line, the grid under a header of radix labels, then each further
// value.
std::string DetailsText(const CharacterDetails& details);

// Which character the panel describes: the first of a selection, else the one
// after the caret, else the last; -1 for an empty text. In characters.
long DetailsCharacterIndex(std::size_t count, std::size_t selectionBegin, std::size_t selectionEnd);

// Code page 936 text from a UTF-16 literal of the program's own; every
// character in it is one that code page 936 holds.
std::string Cp936(const char16_t* text);
