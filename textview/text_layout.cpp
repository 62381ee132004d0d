#include "textview/text_layout.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "render/lead_byte.h"
#include "render/text.h"

namespace {

constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);
// A replacement wraps at most about this many lines again at once. In one
// long paragraph an insertion near the start can shift every line after it;
// past these, the rest is left to be laid out again as it is asked for.
constexpr std::size_t kRewrapLines = 4096;

// The empty text of a layout that was given none.
class NoText final : public TextSource {
public:
    std::size_t Size() const override { return 0; }
    std::string_view Bytes(std::size_t, std::size_t) const override { return {}; }
};
const NoText kNoText;

// The second and fourth bytes of a four-byte character.
bool IsDigit(unsigned char c) {
    return c >= 0x30 && c <= 0x39;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t';
}

// Characters between which a line may break without a space: ideographs,
// kana, hangul and the full-width forms.
bool IsWide(char32_t c) {
    return (c >= 0x20000 && c <= 0x3FFFD) || (c >= 0x1100 && c <= 0x115F) ||
           (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

// Closing punctuation never starts a line, opening punctuation never ends one.
bool NeverStartsLine(char32_t c) {
    return c <= 0xFFFF && std::wstring_view(
                              L"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01\uFF09\u300D"
                              L"\u300F\u3011\u300B\u3009\u2019\u201D\uFF3D\uFF5D\u3015")
                                  .find(static_cast<wchar_t>(c)) != std::wstring_view::npos;
}
bool NeverEndsLine(char32_t c) {
    return c <= 0xFFFF &&
           std::wstring_view(L"\uFF08\u300C\u300E\u3010\u300A\u3008\u2018\u201C\uFF3B\uFF5B\u3014")
                   .find(static_cast<wchar_t>(c)) != std::wstring_view::npos;
}

bool MayBreakBetween(char32_t before, char32_t after) {
    if (before < 0x80 && after < 0x80)
        return false;
    if (NeverStartsLine(after) || NeverEndsLine(before))
        return false;
    return IsWide(before) || IsWide(after);
}

// Room for `size` elements, grown by half again at least: reserving exactly
// would copy a container of megabytes on every keystroke that adds a byte.
template <class Container>
void MakeRoom(Container& container, std::size_t size) {
    if (size > container.capacity())
        container.reserve(std::max(size, container.capacity() + container.capacity() / 2));
}

}  // namespace

TextLayout::TextLayout() : m_source(&kNoText) {
    m_lines.push_back({0, 0});
    m_complete = true;
}

// A two-byte character is a lead byte and any byte after it. Four bytes are
// one character only where the decoder knows the code; their pattern (digits
// second and fourth) never holds in a two-byte character of code page 936,
// so a text without them pays one comparison per two-byte character.
std::size_t TextLayout::Scan(std::string_view bytes, std::size_t at, std::size_t until,
                             std::vector<std::size_t>& pairs, std::vector<Four>& fours,
                             std::size_t saved) const {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    while (at < until) {
        // Code texts are mostly ASCII: eight bytes at a time while they are.
        std::uint64_t eight;
        if (at + 8 <= until &&
            (std::memcpy(&eight, text + at, 8), (eight & 0x8080808080808080ull) == 0)) {
            at += 8;
            continue;
        }
        if (!IsLeadByte(text[at]) || at + 1 == size) {
            ++at;
            continue;
        }
        if (m_decodeFour && at + 3 < size && IsDigit(text[at + 1]) && IsLeadByte(text[at + 2]) &&
            IsDigit(text[at + 3])) {
            wchar_t units[2];
            int count = m_decodeFour(text + at, units);
            if (count == 1 || count == 2) {
                saved += static_cast<std::size_t>(4 - count);
                fours.push_back({at, saved});
                at += 4;
                continue;
            }
        }
        pairs.push_back(at);
        at += 2;
    }
    return at;
}

const TextLayout::Four* TextLayout::FourAt(std::size_t position) const {
    auto at = std::lower_bound(m_fours.begin(), m_fours.end(), position,
                               [](const Four& four, std::size_t p) { return four.start < p; });
    return at != m_fours.end() && at->start == position ? &*at : nullptr;
}

std::ptrdiff_t TextLayout::FourBefore(std::size_t position) const {
    auto at = std::lower_bound(m_fours.begin(), m_fours.end(), position,
                               [](const Four& four, std::size_t p) { return four.start < p; });
    return (at - m_fours.begin()) - 1;
}

std::size_t TextLayout::SavedBefore(std::size_t position) const {
    std::ptrdiff_t before = FourBefore(position);
    return before < 0 ? 0 : m_fours[static_cast<std::size_t>(before)].saved;
}

char32_t TextLayout::DecodeAt(const unsigned char* bytes, wchar_t* units, int* count) const {
    *count = m_decodeFour ? m_decodeFour(bytes, units) : 0;
    if (*count == 2)
        return zentab::JoinSurrogates(units[0], units[1]);
    if (*count != 1) {
        // Only a decoder that changed its mind since the text was read.
        *count = 1;
        units[0] = 0xFFFD;
    }
    return static_cast<char32_t>(units[0]);
}

int TextLayout::FourWidth(const unsigned char* bytes) {
    wchar_t units[2];
    int count = 0;
    char32_t c = DecodeAt(bytes, units, &count);
    if (count == 1)
        return UnitWidth(units[0]);
    auto known = m_pairWidths.find(c);
    if (known != m_pairWidths.end())
        return known->second;
    int width = m_measurePair ? std::clamp(m_measurePair(units), 0, 0x7FFF) : m_tabWidth / 8;
    m_pairWidths.emplace(c, width);
    return width;
}

void TextLayout::SetFourDecoder(DecodeFour decode) {
    m_decodeFour = std::move(decode);
    m_pairWidths.clear();
    Reset();
}

void TextLayout::Attach(const TextSource* source) {
    if (!source)
        source = &kNoText;
    const std::size_t size = source->Size();
    std::vector<std::size_t> pairs;
    std::vector<Four> fours;
    Scan(source->Bytes(0, size), 0, size, pairs, fours, 0);
    m_source = source;
    m_size = size;
    m_pairs.swap(pairs);
    m_fours.swap(fours);
    Restart();
}

void TextLayout::Empty() {
    m_source = &kNoText;
    m_size = 0;
    std::vector<std::size_t>().swap(m_pairs);
    std::vector<Four>().swap(m_fours);
    Restart();
}

void TextLayout::Reset() {
    const TextSource* source = m_source;
    // The old indices go first: they may be what leaves no room for the new.
    Empty();
    try {
        Attach(source);
    } catch (...) {
        Empty();
        throw;
    }
}

void TextLayout::SetDecoder(DecodeRow decode) {
    m_decode = std::move(decode);
    m_units.clear();
    m_decodedRows.clear();
    m_widths.clear();
    Restart();
}

void TextLayout::SetMeasures(MeasureBlock block, int tabWidth, MeasurePair pair) {
    m_measureBlock = std::move(block);
    m_measurePair = std::move(pair);
    m_tabWidth = std::max(1, tabWidth);
    m_widths.clear();
    m_pairWidths.clear();
    Restart();
}

void TextLayout::SetWidth(int width) {
    width = std::max(0, width);
    if (width == m_width)
        return;
    m_width = width;
    Restart();
}

void TextLayout::Restart() {
    m_lines.clear();
    m_laidTo = 0;
    m_lookedTo = 0;
    m_complete = false;
}

wchar_t TextLayout::Unit(unsigned key) {
    if (key < 0x80)
        return static_cast<wchar_t>(key);
    if (!m_units.empty() && m_decodedRows[key >> 8])
        return m_units[key];
    return DecodeSlow(key);
}

wchar_t TextLayout::DecodeSlow(unsigned key) {
    if (m_units.empty()) {
        m_units.assign(0x10000, 0);
        m_decodedRows.assign(256, false);
    }
    const unsigned row = key >> 8;
    wchar_t* units = m_units.data() + (row << 8);
    for (unsigned i = 0; i < 256; ++i) units[i] = row == 0 && i < 0x80 ? wchar_t(i) : 0xFFFD;
    if (m_decode)
        m_decode(row, units);
    m_decodedRows[row] = true;
    return m_units[key];
}

int TextLayout::UnitWidth(wchar_t unit) {
    if (!m_widths.empty()) {
        int width = m_widths[static_cast<unsigned>(unit)];
        if (width >= 0)
            return width;
    }
    return MeasureSlow(unit);
}

int TextLayout::MeasureSlow(wchar_t unit) {
    if (m_widths.empty())
        m_widths.assign(0x10000, -1);
    // The whole block of 256 at once: texts keep to few blocks.
    const unsigned first = static_cast<unsigned>(unit) & 0xFF00u;
    int block[256];
    // Unmeasured, a character is as wide as an average one, an eighth of a
    // tab stop, so a layout without a font still wraps as a fixed-pitch one.
    std::fill(std::begin(block), std::end(block), m_tabWidth / 8);
    if (m_measureBlock)
        m_measureBlock(first, block);
    for (unsigned i = 0; i < 256; ++i)
        m_widths[first + i] = static_cast<std::int16_t>(std::clamp(block[i], 0, 0x7FFF));
    return m_widths[static_cast<unsigned>(unit)];
}

bool TextLayout::IsBoundary(std::size_t position) const {
    if (position > m_size)
        return false;
    if (position == 0)
        return true;
    if (std::binary_search(m_pairs.begin(), m_pairs.end(), position - 1))
        return false;
    if (m_fours.empty())
        return true;
    std::ptrdiff_t before = FourBefore(position);
    return before < 0 || m_fours[static_cast<std::size_t>(before)].start + 4 <= position;
}

std::size_t TextLayout::NextCharacter(std::size_t position) const {
    if (position >= m_size)
        return m_size;
    const std::string_view text = Bytes();
    if (!IsLeadByte(static_cast<unsigned char>(text[position])) || position + 1 == m_size)
        return position + 1;
    if (!m_fours.empty() && IsDigit(static_cast<unsigned char>(text[position + 1])) &&
        FourAt(position))
        return position + 4;
    return position + 2;
}

std::size_t TextLayout::PreviousCharacter(std::size_t position) const {
    if (position == 0)
        return 0;
    if (position >= 4 && !m_fours.empty() && FourAt(position - 4))
        return position - 4;
    if (position >= 2 && std::binary_search(m_pairs.begin(), m_pairs.end(), position - 2))
        return position - 2;
    return position - 1;
}

int TextLayout::UnitsAt(std::size_t position, wchar_t* units) {
    const auto* text = reinterpret_cast<const unsigned char*>(Bytes().data());
    const unsigned char byte = text[position];
    if (IsLeadByte(byte) && position + 1 < m_size) {
        if (!m_fours.empty() && IsDigit(text[position + 1]) && FourAt(position)) {
            int count = 0;
            DecodeAt(text + position, units, &count);
            return count;
        }
        units[0] = Unit((unsigned{byte} << 8) | text[position + 1]);
        return 1;
    }
    units[0] = Unit(byte);
    return 1;
}

wchar_t TextLayout::UnitAt(std::size_t position) {
    wchar_t units[2];
    UnitsAt(position, units);
    return units[0];
}

std::wstring TextLayout::Units(std::size_t from, std::size_t to) {
    std::wstring units(UnitOf(to) - UnitOf(from), L'\0');
    std::size_t count = 0;
    CopyUnits(from, to, units.data(), units.size(), &count);
    units.resize(count);
    return units;
}

// One pass over the bytes: a whole text is copied out this way for WM_GETTEXT.
std::size_t TextLayout::CopyUnits(std::size_t from, std::size_t to, wchar_t* units,
                                  std::size_t room, std::size_t* count) {
    const auto* text = reinterpret_cast<const unsigned char*>(Bytes().data());
    const bool fours = !m_fours.empty();
    to = std::min(to, m_size);
    std::size_t n = 0;
    std::size_t at = from;
    while (at < to) {
        const unsigned char byte = text[at];
        if (byte < 0x80 || !IsLeadByte(byte) || at + 1 == m_size) {
            if (n == room) {
                break;
            }
            units[n++] = byte < 0x80 ? static_cast<wchar_t>(byte) : Unit(byte);
            ++at;
            continue;
        }
        if (fours && IsDigit(text[at + 1]) && FourAt(at)) {
            wchar_t four[2];
            int length = 0;
            DecodeAt(text + at, four, &length);
            if (n + static_cast<std::size_t>(length) > room) {
                break;
            }
            std::copy(four, four + length, units + n);
            n += static_cast<std::size_t>(length);
            at += 4;
            continue;
        }
        if (n == room) {
            break;
        }
        units[n++] = Unit((unsigned{byte} << 8) | text[at + 1]);
        at += 2;
    }
    *count = n;
    return at;
}

std::size_t TextLayout::UnitOf(std::size_t position) const {
    position = std::min(position, m_size);
    std::size_t saved = 0;
    if (!m_fours.empty()) {
        std::ptrdiff_t before = FourBefore(position);
        if (before >= 0) {
            const Four& four = m_fours[static_cast<std::size_t>(before)];
            if (position < four.start + 4) {
                position = four.start;
                --before;
            }
            saved = before >= 0 ? m_fours[static_cast<std::size_t>(before)].saved : 0;
        }
    }
    return position - saved -
           static_cast<std::size_t>(std::lower_bound(m_pairs.begin(), m_pairs.end(), position) -
                                    m_pairs.begin());
}

std::size_t TextLayout::PositionOfUnit(std::size_t unit) const {
    unit = std::min(unit, UnitCount());
    if (!m_fours.empty()) {
        // The first position at or past the unit; a position inside a
        // character counts as its start, so this one falls between characters.
        std::size_t low = 0;
        std::size_t high = m_size;
        while (low < high) {
            std::size_t middle = low + (high - low) / 2;
            if (UnitOf(middle) < unit)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
    // The pairs that start before unit `unit`: the k-th starts at unit pairs[k] - k.
    std::size_t low = 0;
    std::size_t high = m_pairs.size();
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (m_pairs[middle] - middle < unit)
            low = middle + 1;
        else
            high = middle;
    }
    return unit + low;
}

int TextLayout::Advance(std::size_t position, int x) {
    const auto* text = reinterpret_cast<const unsigned char*>(Bytes().data());
    if (text[position] == '\t')
        return m_tabWidth - x % m_tabWidth;
    if (!m_fours.empty() && position + 3 < m_size && IsDigit(text[position + 1]) &&
        FourAt(position))
        return FourWidth(text + position);
    return UnitWidth(UnitAt(position));
}

// Greedy wrapping: a line takes characters while they fit, then ends after the
// last blank or between the last two wide characters, or at the edge when the
// word alone is longer than the line. Blanks at the end hang past the edge.
// Each character is looked at at most twice, so a text lays out in linear time.
TextLayout::Wrapped TextLayout::WrapLine(std::size_t start) {
    const auto* text = reinterpret_cast<const unsigned char*>(Bytes().data());
    const std::size_t length = m_size;
    const bool fours = !m_fours.empty();
    int x = 0;
    std::size_t breakAt = kNoPosition;
    char32_t before = 0;
    for (std::size_t i = start; i < length;) {
        const unsigned char byte = text[i];
        if (byte == '\n')
            return {{start, i}, i + 1, i + 1, false};
        if (byte == '\r' && i + 1 < length && text[i + 1] == '\n')
            return {{start, i}, i + 2, i + 2, false};
        if (IsBlank(byte)) {
            x += byte == '\t' ? m_tabWidth - x % m_tabWidth : UnitWidth(L' ');
            breakAt = i + 1;
            before = byte;
            ++i;
            continue;
        }
        if (byte < 0x80 && before < 0x80) {
            // Between two ASCII characters no line breaks but after a blank.
            const int width = UnitWidth(byte);
            if (x + width > m_width && i > start) {
                std::size_t end = breakAt != kNoPosition ? breakAt : i;
                return {{start, end}, end, i + 1, false};
            }
            x += width;
            before = byte;
            ++i;
            continue;
        }
        std::size_t size = 1;
        char32_t c;
        int width;
        if (byte < 0x80) {
            c = byte;
            width = UnitWidth(static_cast<wchar_t>(c));
        } else if (IsLeadByte(byte) && i + 1 < length) {
            if (fours && IsDigit(text[i + 1]) && FourAt(i)) {
                wchar_t units[2];
                int count = 0;
                c = DecodeAt(text + i, units, &count);
                width = FourWidth(text + i);
                size = 4;
            } else {
                c = Unit((unsigned{byte} << 8) | text[i + 1]);
                width = UnitWidth(static_cast<wchar_t>(c));
                size = 2;
            }
        } else {
            c = Unit(byte);
            width = UnitWidth(static_cast<wchar_t>(c));
        }
        if (i > start && MayBreakBetween(before, c))
            breakAt = i;
        if (x + width > m_width && i > start) {
            std::size_t end = breakAt != kNoPosition ? breakAt : i;
            return {{start, end}, end, i + size, false};
        }
        x += width;
        before = c;
        i += size;
    }
    return {{start, length}, length, length, true};
}

void TextLayout::LayOutLine() {
    Wrapped wrapped = WrapLine(m_laidTo);
    m_lines.push_back(wrapped.line);
    m_lookedTo = wrapped.looked;
    if (wrapped.last)
        m_complete = true;
    else
        m_laidTo = wrapped.next;
}

void TextLayout::LayOutTo(std::size_t position, std::size_t line) {
    while (!m_complete && (m_laidTo <= position || m_lines.size() <= line)) LayOutLine();
}

bool TextLayout::LayOutMore(std::size_t bytes) {
    const std::size_t until = m_laidTo + bytes;
    while (!m_complete && m_laidTo < until) LayOutLine();
    return m_complete;
}

std::size_t TextLayout::EstimatedLineCount() const {
    if (m_complete)
        return m_lines.size();
    if (m_laidTo == 0)
        return std::max<std::size_t>(1, m_lines.size());
    const double perByte = static_cast<double>(m_lines.size()) / static_cast<double>(m_laidTo);
    return m_lines.size() +
           static_cast<std::size_t>(perByte * static_cast<double>(m_size - m_laidTo)) + 1;
}

std::size_t TextLayout::LineCount() {
    LayOutTo(kNoPosition, kNoPosition);
    return m_lines.size();
}

TextLine TextLayout::Line(std::size_t line) {
    LayOutTo(0, line);
    return m_lines[std::min(line, m_lines.size() - 1)];
}

bool TextLayout::HasLine(std::size_t line) {
    LayOutTo(0, line);
    return line < m_lines.size();
}

bool TextLayout::IsWrapped(std::size_t line) {
    LayOutTo(0, line + 1);
    return line + 1 < m_lines.size() && m_lines[line].end == m_lines[line + 1].start;
}

std::size_t TextLayout::LineOf(std::size_t position, bool atLineEnd) {
    LayOutTo(position, 0);
    auto after =
        std::upper_bound(m_lines.begin(), m_lines.end(), position,
                         [](std::size_t at, const TextLine& line) { return at < line.start; });
    std::size_t line =
        after == m_lines.begin() ? 0 : static_cast<std::size_t>(after - m_lines.begin()) - 1;
    if (atLineEnd && line > 0 && m_lines[line].start == position &&
        m_lines[line - 1].end == position)
        --line;
    return line;
}

void TextLayout::Changed(std::size_t from, std::size_t oldTo, std::size_t newLength) {
    const std::size_t oldSize = m_size;
    const std::size_t size = m_source->Size();
    if (from > oldTo || oldTo > oldSize || size != oldSize - (oldTo - from) + newLength ||
        (from == 0 && oldTo == oldSize)) {
        Reset();
        return;
    }
    const long long delta =
        static_cast<long long>(newLength) - static_cast<long long>(oldTo - from);
    auto shifted = [delta](std::size_t at) {
        return static_cast<std::size_t>(static_cast<long long>(at) + delta);
    };
    // A character that starts fewer than four bytes before the span may read
    // into it: the characters are read again from one that starts earlier.
    std::size_t start = from >= 3 ? from - 3 : 0;
    while (!IsBoundary(start)) --start;
    const std::size_t firstPair = static_cast<std::size_t>(
        std::lower_bound(m_pairs.begin(), m_pairs.end(), start) - m_pairs.begin());
    const std::size_t firstFour = static_cast<std::size_t>(FourBefore(start) + 1);
    const std::size_t savedBefore = firstFour > 0 ? m_fours[firstFour - 1].saved : 0;

    std::vector<std::size_t> pairs;
    std::vector<Four> fours;
    std::size_t end = 0;  // in the new text, where the characters fall in step
    try {
        const std::string_view text = m_source->Bytes(0, size);
        end = Scan(text, start, from + newLength, pairs, fours, savedBefore);
        // Past the new bytes, until a character ends where an old one did.
        while (end < size) {
            const std::size_t old = static_cast<std::size_t>(static_cast<long long>(end) - delta);
            if (old >= oldTo && IsBoundary(old))
                break;
            end = Scan(text, end, end + 1, pairs, fours,
                       fours.empty() ? savedBefore : fours.back().saved);
        }
    } catch (...) {
        Reset();
        return;
    }
    const std::size_t oldEnd = static_cast<std::size_t>(static_cast<long long>(end) - delta);
    const std::size_t endPair = static_cast<std::size_t>(
        std::lower_bound(m_pairs.begin(), m_pairs.end(), oldEnd) - m_pairs.begin());
    const std::size_t endFour = static_cast<std::size_t>(FourBefore(oldEnd) + 1);
    const std::size_t oldSavedEnd = endFour > 0 ? m_fours[endFour - 1].saved : 0;
    const std::size_t newSavedEnd = fours.empty() ? savedBefore : fours.back().saved;
    try {
        MakeRoom(m_pairs, m_pairs.size() - (endPair - firstPair) + pairs.size());
        MakeRoom(m_fours, m_fours.size() - (endFour - firstFour) + fours.size());
    } catch (...) {
        Reset();
        return;
    }

    // From here the characters cannot fail.
    m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(firstPair),
                  m_pairs.begin() + static_cast<std::ptrdiff_t>(endPair));
    m_pairs.insert(m_pairs.begin() + static_cast<std::ptrdiff_t>(firstPair), pairs.begin(),
                   pairs.end());
    for (std::size_t i = firstPair + pairs.size(); i < m_pairs.size(); ++i)
        m_pairs[i] = shifted(m_pairs[i]);
    if (!fours.empty() || endFour > firstFour || !m_fours.empty()) {
        m_fours.erase(m_fours.begin() + static_cast<std::ptrdiff_t>(firstFour),
                      m_fours.begin() + static_cast<std::ptrdiff_t>(endFour));
        m_fours.insert(m_fours.begin() + static_cast<std::ptrdiff_t>(firstFour), fours.begin(),
                       fours.end());
        for (std::size_t i = firstFour + fours.size(); i < m_fours.size(); ++i) {
            m_fours[i].start = shifted(m_fours[i].start);
            m_fours[i].saved = m_fours[i].saved - oldSavedEnd + newSavedEnd;
        }
    }
    m_size = size;

    // The lines: those laid out before the change hold; the rest are laid
    // out again as asked for.
    if (m_lines.empty() || (!m_complete && start >= m_lookedTo))
        return;
    Rewrapped rewrapped;
    try {
        Rewrap(start, oldEnd, end - start, rewrapped);
        MakeRoom(m_lines,
                 rewrapped.oldFrom + rewrapped.fresh.size() + (m_lines.size() - rewrapped.oldTo));
    } catch (...) {
        // No room to wrap in step: laid out from the start again, as asked for.
        Restart();
        return;
    }
    const std::vector<TextLine>& fresh = rewrapped.fresh;
    const std::size_t oldFrom = rewrapped.oldFrom;
    const std::size_t tail = m_lines.size() - rewrapped.oldTo;
    const std::size_t lines = oldFrom + fresh.size() + tail;
    if (lines > m_lines.size())
        m_lines.resize(lines);
    std::memmove(m_lines.data() + oldFrom + fresh.size(), m_lines.data() + rewrapped.oldTo,
                 tail * sizeof(TextLine));
    m_lines.resize(lines);
    std::copy(fresh.begin(), fresh.end(), m_lines.begin() + static_cast<std::ptrdiff_t>(oldFrom));
    for (std::size_t i = oldFrom + fresh.size(); i < lines; ++i)
        m_lines[i] = {shifted(m_lines[i].start), shifted(m_lines[i].end)};
    m_complete = rewrapped.complete;
    m_laidTo = rewrapped.laidTo;
    m_lookedTo = rewrapped.lookedTo;
}

// Wraps the new text again from two lines before the change (the line before
// may have looked at the changed characters) until a new line starts where an
// old one did past the change: from there on nothing differs. Past the lines
// laid out so far, or past a few screens, it stops as soon as it is past the
// change: the rest waits.
void TextLayout::Rewrap(std::size_t from, std::size_t to, std::size_t inserted, Rewrapped& result) {
    const std::size_t changeEnd = from + inserted;
    const long long delta = static_cast<long long>(inserted) - static_cast<long long>(to - from);
    auto shifted = [delta](std::size_t at) { return static_cast<long long>(at) + delta; };
    auto firstAfter =
        std::upper_bound(m_lines.begin(), m_lines.end(), from,
                         [](std::size_t at, const TextLine& line) { return at < line.start; });
    std::size_t changedLine = firstAfter == m_lines.begin()
                                  ? 0
                                  : static_cast<std::size_t>(firstAfter - m_lines.begin()) - 1;
    result.oldFrom = changedLine >= 2 ? changedLine - 2 : 0;
    std::size_t old = static_cast<std::size_t>(
        std::lower_bound(m_lines.begin(), m_lines.end(), to,
                         [](const TextLine& line, std::size_t at) { return line.start < at; }) -
        m_lines.begin());
    old = std::max(old, result.oldFrom + 1);
    // Where the lines laid out end, in the new text.
    const long long laidEnd = m_complete       ? -1
                              : m_laidTo >= to ? shifted(m_laidTo)
                                               : static_cast<long long>(changeEnd);
    std::size_t position = m_lines[result.oldFrom].start;
    for (;;) {
        Wrapped wrapped = WrapLine(position);
        result.fresh.push_back(wrapped.line);
        result.lookedTo = wrapped.looked;
        if (wrapped.last) {
            old = m_lines.size();
            result.complete = true;
            break;
        }
        position = wrapped.next;
        if (position < changeEnd)
            continue;
        const long long at = static_cast<long long>(position);
        while (old < m_lines.size() && shifted(m_lines[old].start) < at) ++old;
        if (old < m_lines.size() && shifted(m_lines[old].start) == at) {
            // In step: the old lines from here on hold, and so does how far
            // they were laid out.
            result.complete = m_complete;
            result.laidTo = static_cast<std::size_t>(shifted(m_laidTo));
            result.lookedTo = static_cast<std::size_t>(shifted(m_lookedTo));
            break;
        }
        if ((!m_complete && old == m_lines.size() && at >= laidEnd) ||
            result.fresh.size() >= kRewrapLines) {
            old = m_lines.size();
            result.complete = false;
            result.laidTo = position;
            break;
        }
    }
    result.oldTo = old;
}
