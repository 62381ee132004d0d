#pragma once
// The rows of the table mode, made once per radix: a row is a character's
// cell and its groups in all nine code types, so writing a row is one copy
// of a fixed size (a slot), whatever the row's length.

#include <cstddef>
#include <memory>
#include <string>

#include "render/form.h"
#include "render/lead_byte.h"

class TableRows {
public:
    // Built on first use; safe to call from any thread.
    static const TableRows& Of(zentab::Radix radix);

    // Bytes per slot: a power of two, 64 to 256. A slot holds its row from
    // the start, line break included, and the row's length in its last byte.
    std::size_t SlotSize() const { return m_slotSize; }

    // The slot of a single-byte character, of a pair, and of a lead byte that
    // ends the text.
    const char* Single(unsigned byte) const { return Slot(byte); }
    const char* Pair(unsigned lead, unsigned trail) const {
        return Slot(kPairs + PairIndex(lead, trail));
    }
    const char* Lone(unsigned lead) const { return Slot(kLone + LeadIndex(lead)); }

    // The row of a four-byte character, made as it comes: there are too many
    // for slots.
    std::string FourByteRow(const char* character) const;

    // The header row.
    static std::string Header();

private:
    static constexpr std::size_t kPairs = 256;
    static constexpr std::size_t kLone = kPairs + kPairCount;
    static constexpr std::size_t kRows = kLone + kLeadCount;

    explicit TableRows(zentab::Radix radix);
    const char* Slot(std::size_t row) const { return m_slots.get() + row * m_slotSize; }

    zentab::Radix m_radix;
    std::size_t m_slotSize = 64;
    std::unique_ptr<char[]> m_slots;
};
