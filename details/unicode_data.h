#pragma once
// What the Unicode Character Database and the Unihan database say of every
// code point, from constant tables generated at build time. Text is UTF-8.

#include <cstdint>
#include <string>
#include <vector>

// Where Unihan gives a reading as a region's preferred one.
enum class ReadingRegion { Any, Mainland, Taiwan };

struct HanReading {
    std::string pinyin;  // with tone marks
    ReadingRegion region = ReadingRegion::Any;
};

struct CharacterData {
    // The character's name, a control's name alias, or Unicode's label of
    // the code point, such as "<private-use-E000>" or "<reserved-0378>".
    std::string name;
    // Han characters only; empty where the database has nothing.
    // Every reading, the most common first: the mainland's and Taiwan's
    // preferred ones where they differ, then the further readings of the
    // dictionaries, those most frequent in modern texts first.
    std::vector<HanReading> readings;
    std::string strokes;  // total strokes
    std::string radicalNumber;
    std::string radicalCharacter;
    std::string residualStrokes;  // strokes beside the radical
    std::string definition;
};

enum class CodePointKind {
    Assigned,  // a character, a private-use code point or a surrogate
    Noncharacter,
    Unassigned,
};

// The data of any code point 0..U+10FFFF; what it is.
CodePointKind LookUpCharacter(std::uint32_t codePoint, CharacterData& data);

// The version of the Unicode data the tables come from, such as "15.0.0".
const char* UnicodeDataVersion();
