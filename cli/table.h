#pragma once
// The rows of the table mode, made once per radix: a row is a character's
// cell and its groups in all eight code types, so writing a row is one copy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/form.h"

class TableRows {
public:
    // Built on first use; safe to call from any thread.
    static const TableRows& Of(zentab::Radix radix);

    // The row of one character, line break included: `count` is 2 for a lead
    // byte and its trail, 1 for a single-byte character or a lead byte that
    // ends the text.
    std::string_view Row(const char* character, std::size_t count) const {
        const unsigned first = static_cast<unsigned char>(character[0]);
        const std::size_t i =
            count == 1 ? (first < 0x81 || first == 0xFF ? first : kLone + first)
                       : kPairs + ((first - 0x81) << 8 | static_cast<unsigned char>(character[1]));
        return {m_text.data() + m_starts[i], m_starts[i + 1] - m_starts[i]};
    }

    // The header row.
    static std::string Header();

private:
    // Rows by index: single bytes by value, pairs after them, lone leads last
    // (indexed by the lead byte less this offset).
    static constexpr std::size_t kPairs = 256;
    static constexpr std::size_t kLone = kPairs + 126 * 256 - 0x81;

    explicit TableRows(zentab::Radix radix);

    std::string m_text;
    std::vector<std::uint32_t> m_starts;  // where each row starts, and the end
};
