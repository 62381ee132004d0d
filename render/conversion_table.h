#pragma once
// Every character's conversion results, looked up once so rendering makes no
// call into the code-page services per character.

#include "render/codepage.h"

namespace codepage {

class ConversionTable {
public:
    // Built on first use; safe to call from any thread.
    static const ConversionTable& Get();

    const Conversion& Pair(unsigned lead, unsigned trail) const {
        return pairs_[lead << 8 | trail];
    }
    // A lead byte that ends the text.
    const Conversion& Lone(unsigned lead) const { return lone_[lead & 0x7F]; }

private:
    ConversionTable();

    Conversion pairs_[0x10000];
    Conversion lone_[0x80];
};

}  // namespace codepage
