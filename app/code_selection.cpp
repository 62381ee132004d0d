#include "app/code_selection.h"

#include <algorithm>

#include "render/lead_byte.h"

namespace {
constexpr std::size_t kCheckpointBytes = 4096;
}

CodeUnits::CodeUnits(const CodeText& codes) {
    m_checkpoints.reserve(codes.size() / kCheckpointBytes + 1);
    std::size_t unit = 0;
    std::size_t next = 0;
    for (std::size_t byte = 0; byte < codes.size(); ++unit) {
        if (byte >= next) {
            m_checkpoints.push_back({byte, unit});
            next = byte + kCheckpointBytes;
        }
        byte += CharacterLength(codes.data(), codes.size(), byte);
    }
    if (m_checkpoints.empty())
        m_checkpoints.push_back({0, 0});
}

const CodeUnits::Checkpoint& CodeUnits::Before(std::size_t value, bool byUnit) const {
    auto after = std::upper_bound(
        m_checkpoints.begin(), m_checkpoints.end(), value,
        [byUnit](std::size_t v, const Checkpoint& c) { return v < (byUnit ? c.unit : c.byte); });
    return after == m_checkpoints.begin() ? m_checkpoints.front() : *(after - 1);
}

std::size_t CodeUnits::UnitOf(const CodeText& codes, std::size_t byte) const {
    const Checkpoint& from = Before(byte, false);
    std::size_t unit = from.unit;
    for (std::size_t at = from.byte; at < byte && at < codes.size(); ++unit)
        at += CharacterLength(codes.data(), codes.size(), at);
    return unit;
}

std::size_t CodeUnits::ByteOf(const CodeText& codes, std::size_t unit) const {
    const Checkpoint& from = Before(unit, true);
    std::size_t byte = from.byte;
    for (std::size_t at = from.unit; at < unit && byte < codes.size(); ++at)
        byte += CharacterLength(codes.data(), codes.size(), byte);
    return std::min(byte, codes.size());
}

TextRange CodesOfCharacters(const CodeText& codes, const CodeIndex& index, const CodeUnits& units,
                            std::size_t start, std::size_t end) {
    const std::size_t codesSize = codes.size();
    start = std::min(start, index.size());
    end = std::min(std::max(start, end), index.size());
    if (start == index.size()) {
        std::size_t unit = units.UnitOf(codes, codesSize);
        return {unit, unit};
    }
    // A caret's group is that of the character after it.
    std::size_t first = std::min(index[start].begin, codesSize);
    std::size_t last =
        std::min(std::max(first, index[start == end ? start : end - 1].end), codesSize);
    return {units.UnitOf(codes, first), units.UnitOf(codes, last)};
}

std::size_t CharacterOfCode(const CodeText& codes, const CodeIndex& index, const CodeUnits& units,
                            std::size_t unit) {
    if (index.empty())
        return 0;
    std::size_t byte = units.ByteOf(codes, unit);
    auto after = std::upper_bound(index.begin(), index.end(), byte,
                                  [](std::size_t b, const CodeGroup& g) { return b < g.begin; });
    return after == index.begin() ? 0 : static_cast<std::size_t>(after - index.begin()) - 1;
}
