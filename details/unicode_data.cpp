/*
 * Turns a code point into its name and, for Han characters, its stroke counts, radical, readings
 * and definition, by decoding packed constant tables. LookUpCharacter finds the run that holds the
 * code point, builds the name by the run's kind, then lets LookUpHan fill the rest from a separate
 * run table. Both pools are read alike: a block offset gives a starting point, and records are
 * stepped over one by one up to the wanted one. Records hold token numbers, which NextToken reads
 * and Token turns into text. The code keeps no changing state; the views it passes around point
 * into the tables.
 */
#include "details/unicode_data.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "details/unicode_tables.h"
#include "render/text.h"

namespace {

using namespace unicode_data_tables;

// Pads to four digits but never cuts: 0x41 gives "0041", 0x1F600 gives "1F600".
std::string Hex(std::uint32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(cp));
    return text;
}

// Lengths and token numbers use the high bit, which a signed char would turn into a negative
// value.
const unsigned char* Bytes(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

// The run that holds a code point, or null.
template <class Run>
const Run* FindRun(const Run* runs, std::size_t count, std::uint32_t cp) {
    const Run* end = runs + count;
    // upper_bound finds the first run that starts after cp, so only the run before it can hold cp.
    // The runs must ascend and not overlap.
    const Run* after = std::upper_bound(
        runs, end, cp, [](std::uint32_t value, const Run& run) { return value < run.first; });
    if (after == runs) {
        return nullptr;
    }
    const Run* run = after - 1;
    // Runs may have gaps between them, so the candidate can end before cp. The subtraction cannot
    // wrap, since first <= cp here.
    return cp - run->first < run->count ? run : nullptr;
}

// The record after `at`: its length first, seven bits a byte, low bits first.
std::string_view NextRecord(const unsigned char*& at) {
    std::size_t size = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        // The bytes 0x85 0x01 give 5 | 1 << 7 = 133.
        size |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            break;
        }
    }
    const std::string_view record(reinterpret_cast<const char*>(at), size);
    at += size;
    return record;
}

// Token `n` of a list of tokens, each after its length byte.
std::string_view Token(const std::uint32_t* blocks, const char* list, std::size_t n) {
    // Token 130 is in block 2, two tokens past the block's start. The one-byte length limits a
    // token to 255 bytes.
    const unsigned char* at = Bytes(list) + blocks[n / kTokenBlock];
    for (std::size_t i = n % kTokenBlock; i > 0; --i) {
        at += 1 + *at;
    }
    return std::string_view(reinterpret_cast<const char*>(at + 1), *at);
}

// The number of the next token of a record: one byte below 0x80, else two.
std::size_t NextToken(std::string_view& record) {
    const unsigned char first = static_cast<unsigned char>(record[0]);
    // A high byte that ends the record is taken alone, so the prefix removed is never longer than
    // the record. The record must not be empty.
    if (first < 0x80 || record.size() < 2) {
        record.remove_prefix(1);
        return first & 0x7F;
    }
    // Two-byte numbers start at 128, where the one-byte ones stop: 0x81 0x05 gives 128 + 0x105 =
    // 389.
    const std::size_t n = 128 + ((first & 0x7Fu) << 8 | static_cast<unsigned char>(record[1]));
    record.remove_prefix(2);
    return n;
}

std::string StoredName(std::uint32_t index) {
    // The names of a block each share leading words with the one before.
    const unsigned char* at = Bytes(kNamePool) + kNameBlocks[index / kBlock];
    std::vector<std::string_view> words;
    // Decoding has to start at the block's first name, because each record only says how it
    // differs from the one before. Index 70 reads records 0 to 6 of block 2.
    for (std::size_t i = 0; i <= index % kBlock; ++i) {
        std::string_view record = NextRecord(at);
        const std::size_t shared = static_cast<unsigned char>(record[0]);
        record.remove_prefix(1);
        words.resize(std::min(shared, words.size()));
        while (!record.empty()) {
            words.push_back(Token(kNameWordBlocks, kNameWords, NextToken(record)));
        }
    }
    std::string name;
    for (std::string_view word : words) {
        if (!name.empty()) {
            name += ' ';
        }
        name.append(word.data(), word.size());
    }
    return name;
}

// The name the algorithm of the Hangul syllables gives.
std::string HangulName(std::uint32_t cp) {
    static const char* const leading[] = {"G",  "GG", "N", "D",  "DD", "R", "M", "B", "BB", "S",
                                          "SS", "",   "J", "JJ", "C",  "K", "T", "P", "H"};
    static const char* const vowels[] = {"A",   "AE", "YA", "YAE", "EO", "E",  "YEO",
                                         "YE",  "O",  "WA", "WAE", "OE", "YO", "U",
                                         "WEO", "WE", "WI", "YU",  "EU", "YI", "I"};
    static const char* const trailing[] = {
        "",   "G",  "GG", "GS", "N",  "NJ", "NH", "D",  "L", "LG", "LM", "LB", "LS", "LT",
        "LP", "LH", "M",  "B",  "BS", "S",  "SS", "NG", "J", "C",  "K",  "T",  "P",  "H"};
    // For U+D55C, s is 10588: 10588 / 588 = 18 gives "H", the remainder 4 / 28 = 0 gives "A", and
    // 10588 % 28 = 4 gives "N", so HAN. Code points outside U+AC00..U+D7A3 would index past the
    // arrays.
    const std::uint32_t s = cp - 0xAC00;
    return std::string("HANGUL SYLLABLE ") + leading[s / (21 * 28)] + vowels[s % (21 * 28) / 28] +
           trailing[s % 28];
}

std::string Utf8(std::uint32_t cp) {
    std::string out;
    zentab::AppendUtf8(static_cast<char32_t>(cp), out);
    return out;
}

// Empty when the table has no exact match. The comparison must keep to the table's own order,
// number first, then apostrophes.
std::string RadicalCharacter(unsigned number, unsigned apostrophes) {
    const Radical* end = kRadicals + kRadicalCount;
    const Radical* at = std::lower_bound(
        kRadicals, end,
        Radical{static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(apostrophes), 0},
        [](const Radical& a, const Radical& b) {
            return a.number != b.number ? a.number < b.number : a.apostrophes < b.apostrophes;
        });
    if (at == end || at->number != number || at->apostrophes != apostrophes) {
        return {};
    }
    return Utf8(at->ideograph);
}

void LookUpHan(std::uint32_t cp, CharacterData& data) {
    const HanRun* run = FindRun(kHanRuns, kHanRunCount, cp);
    if (!run) {
        return;
    }
    const std::size_t index = run->index + (cp - run->first);
    const unsigned char* at = Bytes(kHanPool) + kHanBlocks[index / kBlock];
    std::string_view record;
    for (std::size_t i = 0; i <= index % kBlock; ++i) {
        record = NextRecord(at);
    }
    // Captures the record by reference, so after a remove_prefix the same indexes count from the
    // new start.
    const auto byte = [&record](std::size_t i) { return static_cast<unsigned char>(record[i]); };
    if (byte(0) != 0) {
        data.strokes = std::to_string(byte(0));
    }
    if (byte(1) != 0) {
        data.radicalNumber = std::to_string(byte(1));
        // The offset of 8 lets the residual be negative. A byte of 0x8B means one apostrophe and
        // 0x0B - 8 = 3 strokes.
        data.residualStrokes = std::to_string(static_cast<int>(byte(2) & 0x7F) - 8);
        data.radicalCharacter = RadicalCharacter(byte(1), byte(2) >> 7);
    }
    // The first three bytes are there even when the strokes or the radical are zero.
    record.remove_prefix(3);
    if (record.empty()) {
        return;
    }
    const std::size_t count = byte(0) & 0x3F;
    const bool regional = (byte(0) & 0x40) != 0;
    for (std::size_t i = 0; i < count; ++i) {
        // High byte first. The syllable's text ends where syllable n + 1 starts, which is why the
        // starts need one entry more than there are syllables.
        const std::size_t n = byte(1 + 2 * i) << 8 | byte(2 + 2 * i);
        HanReading reading;
        reading.pinyin.assign(kSyllables + kSyllableStarts[n],
                              kSyllableStarts[n + 1] - kSyllableStarts[n]);
        if (regional && i < 2) {
            reading.region = i == 0 ? ReadingRegion::Mainland : ReadingRegion::Taiwan;
        }
        data.readings.push_back(std::move(reading));
    }
    record.remove_prefix(1 + 2 * count);
    while (!record.empty()) {
        const std::string_view token =
            Token(kDefinitionTokenBlocks, kDefinitionTokens, NextToken(record));
        // Joined with nothing between, unlike the words of a name, so spaces must come from the
        // tokens themselves.
        data.definition.append(token.data(), token.size());
    }
}

bool IsNoncharacter(std::uint32_t cp) {
    // The mask drops the plane and the lowest bit, so it matches the last two code points of each
    // plane, such as U+1FFFE and U+1FFFF. It sets no upper limit; the caller does.
    return (cp & 0xFFFE) == 0xFFFE || (cp >= 0xFDD0 && cp <= 0xFDEF);
}

}  // namespace

CodePointKind LookUpCharacter(std::uint32_t codePoint, CharacterData& data) {
    // Clears what an earlier call left, as readings and definition are appended to and the Han
    // fields may stay untouched.
    data = CharacterData();
    const NameRun* run = FindRun(kNameRuns, kNameRunCount, codePoint);
    if (!run) {
        if (IsNoncharacter(codePoint) && codePoint <= 0x10FFFF) {
            data.name = "<noncharacter-" + Hex(codePoint) + ">";
            return CodePointKind::Noncharacter;
        }
        data.name = "<reserved-" + Hex(codePoint) + ">";
        return CodePointKind::Unassigned;
    }
    switch (run->kind) {
        case kStoredName:
            data.name = StoredName(run->value + (codePoint - run->first));
            break;
        case kPrefixName:
            data.name = kNamePrefixes[run->value] + Hex(codePoint);
            break;
        case kHangulName:
            data.name = HangulName(codePoint);
            break;
        case kPrivateUseLabel:
            data.name = "<private-use-" + Hex(codePoint) + ">";
            break;
        // Any kind without a case above ends here, so a new NameKind needs its own case.
        default:
            data.name = "<surrogate-" + Hex(codePoint) + ">";
            break;
    }
    LookUpHan(codePoint, data);
    return CodePointKind::Assigned;
}

const char* UnicodeDataVersion() {
    return kVersion;
}
