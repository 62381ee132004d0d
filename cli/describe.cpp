// The describe mode: for each character of the input, the same text that the
// details window copies, with an empty line between characters.

#include "cli/describe.h"

#include "details/details.h"
#include "render/text.h"

void Describer::Describe(std::string_view text, bool end, std::string& out) {
    m_pending += text;
    std::size_t i = 0;
    while (i < m_pending.size()) {
        // A character whose end has not come yet (a lead byte, or the start
        // of a four-byte code) waits for the next piece.
        const std::size_t size =
            zentab::CharacterAt(m_pending.data() + i, m_pending.size() - i, end);
        if (size == 0) {
            break;
        }
        One(m_pending.data() + i, size, out);
        i += size;
    }
    m_pending.erase(0, i);
}

void Describer::One(const char* bytes, std::size_t size, std::string& out) {
    if (!m_first) {
        out += "\r\n";
    }
    m_first = false;
    out += DetailsText(DescribeCharacter(bytes, size));
}
