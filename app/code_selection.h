#pragma once
// Which codes belong to which characters: the codes box selects the codes of
// the characters selected in the characters box, and a double-click on a code
// group finds its character. Offsets are in UTF-16 units, as the boxes count;
// each character of code page 936 is one unit in either box.

#include <cstddef>
#include <vector>

#include "render/codes.h"

struct TextRange {
    std::size_t start;
    std::size_t end;
};

// Unit offsets of a code text's bytes, found from checkpoints a few kilobytes
// apart, so a lookup in megabytes of codes reads only a few kilobytes. Each
// lookup is handed the code text the checkpoints were made from.
class CodeUnits {
public:
    explicit CodeUnits(const CodeText& codes);
    std::size_t UnitOf(const CodeText& codes, std::size_t byte) const;
    std::size_t ByteOf(const CodeText& codes, std::size_t unit) const;

private:
    struct Checkpoint {
        std::size_t byte;
        std::size_t unit;
    };
    const Checkpoint& Before(std::size_t value, bool byUnit) const;

    std::vector<Checkpoint> m_checkpoints;
};

// The codes of the characters [start, end): from the first character of the
// first one's code group to the last character of the last one's, without the
// spaces between groups at either end. A caret (start == end) takes the group
// of the character after it, and at the end of the text the end of the codes.
TextRange CodesOfCharacters(const CodeText& codes, const CodeIndex& index, const CodeUnits& units,
                            std::size_t start, std::size_t end);

// The character whose piece holds the code unit `unit`; on a space between
// pieces, the one before it.
std::size_t CharacterOfCode(const CodeText& codes, const CodeIndex& index, const CodeUnits& units,
                            std::size_t unit);
