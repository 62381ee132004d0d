/*
 * Formats table rows as tab-separated text and packs those of one radix into equal slots, so that
 * a reader finds a row by arithmetic instead of formatting it again. Of builds the table of a
 * radix once. The constructor must add rows in the order that Single, Pair and Lone count them.
 * Rows of four-byte characters come from the same Row, one at a time and outside the slots.
 */
#include "cli/table.h"

#include <cstring>
#include <mutex>
#include <vector>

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

namespace {

std::string Row(const char* character, std::size_t count, zentab::Radix radix) {
    std::string row;
    AppendEscaped(row, character, count);
    for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
        row += '\t';
        row += CodeGroupOf(character, count, {static_cast<zentab::CodeType>(type), radix});
    }
    row += '\n';
    return row;
}

}  // namespace

std::string TableRows::FourByteRow(const char* character) const {
    return Row(character, 4, m_radix);
}

TableRows::TableRows(zentab::Radix radix) : m_radix(radix) {
    std::vector<std::string> rows;
    rows.reserve(kRows);
    auto add = [&](const char* character, std::size_t count) {
        rows.push_back(Row(character, count, radix));
    };
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char character = static_cast<char>(byte);
        add(&character, 1);
    }
    // Leads run slowest and trails fastest, with all 256 trails for each lead, whether or not the
    // pair is a character; PairIndex has to number them alike.
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
        for (unsigned trail = 0; trail < 256; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            add(pair, 2);
        }
    }
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
        const char character = static_cast<char>(lead);
        add(&character, 1);
    }
    std::size_t longest = 0;
    for (const std::string& row : rows) {
        longest = row.size() > longest ? row.size() : longest;
    }
    // The extra byte is for the length: a longest row of 63 bytes fits a slot of 64, one of 64
    // bytes needs 128.
    while (m_slotSize < longest + 1) {
        m_slotSize *= 2;
    }
    m_slots.reset(new char[kRows * m_slotSize]());
    for (std::size_t i = 0; i < kRows; ++i) {
        char* slot = m_slots.get() + i * m_slotSize;
        std::memcpy(slot, rows[i].data(), rows[i].size());
        // A slot of 256 bytes holds a row of at most 255, so the length fits one byte; above 127
        // it must be read back as unsigned.
        slot[m_slotSize - 1] = static_cast<char>(rows[i].size());
    }
}

const TableRows& TableRows::Of(zentab::Radix radix) {
    static std::once_flag built[zentab::kRadixCount];
    static std::unique_ptr<TableRows> tables[zentab::kRadixCount];
    const int i = static_cast<int>(radix);
    std::call_once(built[i], [&] { tables[i].reset(new TableRows(radix)); });
    return *tables[i];
}
