/*
 * Fills the table through ConvertCharacter, for each lead byte with all 256 trails and alone, so
 * later lookups are plain array reads.
 */
#include "render/conversion_table.h"

#include <memory>

namespace codepage {

ConversionTable::ConversionTable() : m_pairs(), m_lone() {
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
        unsigned char bytes[2] = {static_cast<unsigned char>(lead), 0};
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            bytes[1] = static_cast<unsigned char>(trail);
            m_pairs[PairIndex(lead, trail)] = ConvertCharacter(bytes, 2);
        }
        // The count of 1 keeps the trail left in bytes[1], 0xFF, out of this conversion.
        m_lone[LeadIndex(lead)] = ConvertCharacter(bytes, 1);
    }
}

const ConversionTable& ConversionTable::Get() {
    // 256 KiB: on the heap, not in every program's static data.
    static const std::unique_ptr<const ConversionTable> table(new ConversionTable);
    return *table;
}

}  // namespace codepage
