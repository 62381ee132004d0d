#include "render/conversion_table.h"

#include <memory>

namespace codepage {

ConversionTable::ConversionTable() : pairs_(), lone_() {
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        unsigned char bytes[2] = {static_cast<unsigned char>(lead), 0};
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            bytes[1] = static_cast<unsigned char>(trail);
            pairs_[lead << 8 | trail] = ConvertCharacter(bytes, 2);
        }
        lone_[lead & 0x7F] = ConvertCharacter(bytes, 1);
    }
}

const ConversionTable& ConversionTable::Get() {
    // 256 KiB: on the heap, not in every program's static data.
    static const std::unique_ptr<const ConversionTable> table(new ConversionTable);
    return *table;
}

}  // namespace codepage
