// The describe mode: for each character of the input, the same text that the
// details window copies, with an empty line between characters.

#include "cli/describe.h"

#include "details/details.h"
#include "render/lead_byte.h"

void Describer::Describe(std::string_view text, bool end, std::string& out) {
    m_pending += text;
    std::size_t i = 0;
    while (i < m_pending.size()) {
        if (!end && i + 1 == m_pending.size() &&
            IsLeadByte(static_cast<unsigned char>(m_pending[i])))
            break;
        const std::size_t size = CharacterLength(m_pending.data(), m_pending.size(), i);
        One(m_pending.data() + i, size, out);
        i += size;
    }
    m_pending.erase(0, i);
}

void Describer::One(const char* bytes, std::size_t size, std::string& out) {
    if (!m_first)
        out += "\r\n";
    m_first = false;
    out += DetailsText(DescribeCharacter(bytes, size));
}
