#pragma once
// Every character's conversion results, looked up once so rendering makes no
// call into the code-page services per character.

#include "render/codepage.h"
#include "render/lead_byte.h"

namespace codepage {

class ConversionTable {
public:
    // Built on first use; safe to call from any thread.
    static const ConversionTable& Get();

    const Conversion& Pair(unsigned lead, unsigned trail) const {
        return m_pairs[PairIndex(lead, trail)];
    }
    // A lead byte that ends the text.
    const Conversion& Lone(unsigned lead) const { return m_lone[LeadIndex(lead)]; }

private:
    ConversionTable();

    Conversion m_pairs[kPairCount];
    Conversion m_lone[kLeadCount];
};

}  // namespace codepage
