/*
 * Finds a code point by binary search in an ascending table, cuts its pooled record into fields,
 * and builds a label where the record holds no name. Apart from the name, the results are views
 * into the pool, not copies.
 */
#include "details/unicode_data.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kField = '\x1f';

bool IsUnifiedIdeograph(std::uint32_t cp) {
    return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF);
}

std::string Label(const char* format, std::uint32_t cp) {
    // The longest label, 22 characters and at most 8 hex digits, fits with its null.
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(cp));
    return text;
}

// The next field of a record; an absent one is empty.
std::string_view NextField(std::string_view& record) {
    const std::size_t end = record.find(kField);
    std::string_view field = record.substr(0, end);
    // With no separator left, end + 1 would wrap to 0 and yield the same field again.
    record = end == std::string_view::npos ? std::string_view() : record.substr(end + 1);
    return field;
}

}  // namespace

bool LookUpCharacter(std::uint32_t codePoint, CharacterData& data) {
    using namespace unicode_data_tables;
    const std::uint16_t* end = kCodePoints + kCount;
    const std::uint16_t* at = std::lower_bound(kCodePoints, end, codePoint);
    // The end test must precede the dereference; on failure data stays untouched.
    if (codePoint > 0xFFFF || at == end || *at != codePoint) {
        return false;
    }
    const std::size_t i = static_cast<std::size_t>(at - kCodePoints);
    // The last record ends at the extra offset, kOffsets[kCount].
    std::string_view record(kPool + kOffsets[i], kOffsets[i + 1] - kOffsets[i]);
    // Each call consumes one field, so the calls must keep the record's order.
    std::string_view name = NextField(record);
    data.reading = NextField(record);
    data.strokes = NextField(record);
    data.radicalNumber = NextField(record);
    data.radicalCharacter = NextField(record);
    data.residualStrokes = NextField(record);
    data.definition = NextField(record);
    // Names given by rule are not stored.
    if (!name.empty()) {
        data.name.assign(name);
    } else if (IsUnifiedIdeograph(codePoint)) {
        data.name = Label("CJK UNIFIED IDEOGRAPH-%04X", codePoint);
    } else if (codePoint >= 0xE000 && codePoint <= 0xF8FF) {
        data.name = Label("<private-use-%04X>", codePoint);
    } else {
        data.name = Label("<reserved-%04X>", codePoint);
    }
    return true;
}

const char* UnicodeDataVersion() {
    return unicode_data_tables::kVersion;
}
