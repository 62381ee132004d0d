#pragma once
// Where the codes box's UTF-16 units stand in the code text: the box counts
// in units, the code text in bytes of code page 936, where a character may
// take two.

#include <cstddef>
#include <string_view>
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
    explicit CodeUnits(std::string_view codes = {});
    std::size_t UnitOf(std::string_view codes, std::size_t byte) const;
    std::size_t ByteOf(std::string_view codes, std::size_t unit) const;
    // Follows a replacement of the bytes [begin, end), `units` units, by
    // `newBytes` bytes of `newUnits` units, both spans starting and ending
    // between characters: the checkpoints after it shift.
    void Replace(std::size_t begin, std::size_t end, std::size_t units, std::size_t newBytes,
                 std::size_t newUnits);

private:
    struct Checkpoint {
        std::size_t byte;
        std::size_t unit;
    };
    const Checkpoint& Before(std::size_t value, bool byUnit) const;

    std::vector<Checkpoint> m_checkpoints;
};
