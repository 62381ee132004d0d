/*
 * Converts between byte and unit offsets by jumping to the last checkpoint at or before the target
 * and walking characters from there, one unit each. The constructor lays the checkpoints in one
 * pass over the codes. After an edit, Replace must run before the next lookup, or the walk starts
 * from stale offsets.
 */
#include "app/code_selection.h"

#include <algorithm>

#include "render/lead_byte.h"

namespace {
constexpr std::size_t kCheckpointBytes = 4096;
}

CodeUnits::CodeUnits(std::string_view codes) {
    m_checkpoints.reserve(codes.size() / kCheckpointBytes + 1);
    std::size_t unit = 0;
    std::size_t next = 0;
    for (std::size_t byte = 0; byte < codes.size(); ++unit) {
        // Marks fall on character starts: a two-byte character at 4095 puts the checkpoint at
        // 4097.
        if (byte >= next) {
            m_checkpoints.push_back({byte, unit});
            next = byte + kCheckpointBytes;
        }
        byte += CharacterLength(codes.data(), codes.size(), byte);
    }
    // Empty codes still need one, since Before dereferences the front.
    if (m_checkpoints.empty())
        m_checkpoints.push_back({0, 0});
}

const CodeUnits::Checkpoint& CodeUnits::Before(std::size_t value, bool byUnit) const {
    auto after = std::upper_bound(
        m_checkpoints.begin(), m_checkpoints.end(), value,
        [byUnit](std::size_t v, const Checkpoint& c) { return v < (byUnit ? c.unit : c.byte); });
    return after == m_checkpoints.begin() ? m_checkpoints.front() : *(after - 1);
}

std::size_t CodeUnits::UnitOf(std::string_view codes, std::size_t byte) const {
    const Checkpoint& from = Before(byte, false);
    std::size_t unit = from.unit;
    // A byte inside a two-byte character gives the unit after it: byte 1 gives 1 when that
    // character starts the text.
    for (std::size_t at = from.byte; at < byte && at < codes.size(); ++unit)
        at += CharacterLength(codes.data(), codes.size(), at);
    return unit;
}

std::size_t CodeUnits::ByteOf(std::string_view codes, std::size_t unit) const {
    const Checkpoint& from = Before(unit, true);
    std::size_t byte = from.byte;
    for (std::size_t at = from.unit; at < unit && byte < codes.size(); ++at)
        byte += CharacterLength(codes.data(), codes.size(), byte);
    return std::min(byte, codes.size());
}

void CodeUnits::Replace(std::size_t begin, std::size_t end, std::size_t units, std::size_t newBytes,
                        std::size_t newUnits) {
    // Checkpoints inside the span go; the first one stays, at byte 0.
    auto first = std::upper_bound(m_checkpoints.begin(), m_checkpoints.end(), begin,
                                  [](std::size_t b, const Checkpoint& c) { return b < c.byte; });
    auto last = std::lower_bound(m_checkpoints.begin(), m_checkpoints.end(), end,
                                 [](const Checkpoint& c, std::size_t b) { return c.byte < b; });
    // For an insertion exactly at a checkpoint, last precedes first; max keeps the range valid and
    // that checkpoint unshifted.
    auto kept = m_checkpoints.erase(first, std::max(first, last));
    for (; kept != m_checkpoints.end(); ++kept) {
        // Subtracting end first cannot wrap, as the checkpoints left here lie at or after it.
        kept->byte = kept->byte - end + begin + newBytes;
        kept->unit = kept->unit - units + newUnits;
    }
}
