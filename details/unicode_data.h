#pragma once
// What the Unicode Character Database and the Unihan database say of the
// characters of code page 936, from tables generated at build time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace unicode_data_tables {
extern const char kVersion[];
extern const std::size_t kCount;
extern const std::uint16_t kCodePoints[];  // ascending
extern const std::uint32_t kOffsets[];     // kCount + 1 offsets into kPool
extern const char kPool[];
}  // namespace unicode_data_tables

// Text in code page 936; the names are ASCII.
struct CharacterData {
    // The character name, a control's name alias, or a code point label
    // such as "<private-use-E000>".
    std::string name;
    // Han characters only; empty where the database has nothing.
    std::string_view reading;  // pinyin with tone marks, readings separated by spaces
    std::string_view strokes;  // total strokes
    std::string_view radicalNumber;
    std::string_view radicalCharacter;  // empty where code page 936 lacks it
    std::string_view residualStrokes;   // strokes beside the radical
    std::string_view definition;
};

// False for a code point that no character of code page 936 has.
bool LookUpCharacter(std::uint32_t codePoint, CharacterData& data);

// The version of the Unicode data the tables come from, such as "15.0.0".
const char* UnicodeDataVersion();
