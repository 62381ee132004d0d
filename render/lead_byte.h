#pragma once
// How the character text divides into characters (render/text.h): a lead
// byte opens a defined GB 18030 four-byte code, or else a two-byte character
// with whatever byte follows; 0x80 and 0xFF stand alone.

#include <cstddef>

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr std::size_t kLeadCount = kLastLead - kFirstLead + 1;
// Tables of every pair hold them lead by lead, 256 trails each.
constexpr std::size_t kPairCount = kLeadCount * 256;

constexpr bool IsLeadByte(unsigned char byte) {
    return byte >= kFirstLead && byte <= kLastLead;
}

// Where a lead byte, or a pair, stands in a table by lead byte or by pair.
constexpr std::size_t LeadIndex(unsigned lead) {
    return lead - kFirstLead;
}
constexpr std::size_t PairIndex(unsigned lead, unsigned trail) {
    return LeadIndex(lead) << 8 | trail;
}

// The UTF-16 unit of a single-byte character, as the code page's conversion
// gives it: the byte itself below 0x80; 0x80 is the euro sign, and 0xFF
// stands for U+F8F5.
constexpr char16_t SingleByteUnit(unsigned char byte) {
    return byte == 0x80 ? u'\u20AC' : byte == 0xFF ? u'\uF8F5' : static_cast<char16_t>(byte);
}

// Whether the four bytes at `bytes` are a defined four-byte character.
bool IsFourByteCharacterAt(const unsigned char* bytes);

// The length in bytes of the character that starts at `text[at]`, 1, 2 or 4,
// never past `size`: a lead byte at the end is a character of one byte. Code
// page 936's trail bytes are 0x40 and up, so only a digit after the lead can
// open a four-byte code.
inline std::size_t CharacterLength(const char* text, std::size_t size, std::size_t at) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text + at);
    if (!IsLeadByte(b[0]) || at + 1 >= size) {
        return 1;
    }
    if (b[1] < 0x30 || b[1] > 0x39 || at + 3 >= size) {
        return 2;
    }
    return IsFourByteCharacterAt(b) ? 4 : 2;
}
