#pragma once
// The generated tables behind details/unicode_data.h (make_tables.py writes
// them and says how they are laid out). All text is UTF-8.

#include <cstddef>
#include <cstdint>

namespace unicode_data_tables {

// How a run of code points is named.
enum NameKind : std::uint8_t {
    kStoredName,  // value: the number of the first code point's stored name
    kPrefixName,  // value: the number of the prefix, followed by the code point in hex
    kHangulName,
    kPrivateUseLabel,
    kSurrogateLabel,
};

struct NameRun {
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t value;
    std::uint8_t kind;
};

struct HanRun {
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t index;  // the record of the first code point
};

struct Radical {
    std::uint8_t number;
    std::uint8_t apostrophes;  // a simplified form
    std::uint32_t ideograph;
};

// Records in blocks of this many, each after its length; a block's offset.
constexpr std::size_t kBlock = 32;
// Tokens of a list in blocks of this many, each after its length.
constexpr std::size_t kTokenBlock = 64;

extern const char kVersion[];
// Ascending; every assigned code point is in one run.
extern const std::size_t kNameRunCount;
extern const NameRun kNameRuns[];
extern const char* const kNamePrefixes[];
// A name record: the count of leading words shared with the name before it
// in its block, then its further words.
extern const std::size_t kNameCount;
extern const std::uint32_t kNameBlocks[];  // one more: the pool's end
extern const char kNamePool[];
extern const std::size_t kNameWordCount;
extern const std::uint32_t kNameWordBlocks[];
extern const char kNameWords[];
// A Han record: total strokes (0 for none); radical number (0 for none) and
// a byte of apostrophes << 7 | residual strokes + 8; where there is more, a
// byte of the count of readings | 0x40 when the first two are the mainland's
// and Taiwan's, two bytes of each reading's syllable, the definition's tokens.
extern const std::size_t kHanRunCount;
extern const HanRun kHanRuns[];
extern const std::size_t kHanCount;
extern const std::uint32_t kHanBlocks[];
extern const char kHanPool[];
extern const std::uint32_t kDefinitionTokenBlocks[];
extern const char kDefinitionTokens[];
extern const std::size_t kSyllableCount;
extern const std::uint16_t kSyllableStarts[];  // one more: the end
extern const char kSyllables[];
extern const std::size_t kRadicalCount;
extern const Radical kRadicals[];  // by number, then apostrophes

}  // namespace unicode_data_tables
