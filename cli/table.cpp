#include "cli/table.h"

#include <memory>
#include <mutex>

#include "cli/io.h"
#include "render/codes.h"

std::string TableRows::Header() {
    std::string header = "char";
    for (const char* name : zentab::kCodeTypeNames) {
        header += '\t';
        header += name;
    }
    return header + '\n';
}

TableRows::TableRows(zentab::Radix radix) {
    auto add = [&](const char* character, std::size_t count) {
        m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
        AppendEscaped(m_text, character, count);
        for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
            m_text += '\t';
            m_text += CodeGroupOf(character, count, {static_cast<zentab::CodeType>(type), radix});
        }
        m_text += '\n';
    };
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char character = static_cast<char>(byte);
        add(&character, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0; trail < 256; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            add(pair, 2);
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        const char character = static_cast<char>(lead);
        add(&character, 1);
    }
    m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
}

const TableRows& TableRows::Of(zentab::Radix radix) {
    static std::once_flag built[zentab::kRadixCount];
    static std::unique_ptr<TableRows> tables[zentab::kRadixCount];
    const int i = static_cast<int>(radix);
    std::call_once(built[i], [&] { tables[i].reset(new TableRows(radix)); });
    return *tables[i];
}
