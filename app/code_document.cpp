#include "app/code_document.h"

#include <algorithm>

#include "render/lead_byte.h"
#include "render/text.h"

namespace {

// The UTF-16 units of the character of `length` bytes at `character`: two for
// a scalar above U+FFFF, one for every other.
std::size_t UnitsOf(const char* character, std::size_t length) {
    return length == 4 && zentab::ScalarOf(character, length) > 0xFFFF ? 2 : 1;
}

// Whether the character at `byte` is a lone surrogate of the half that starts
// at `half` (0xD800 the high ones, 0xDC00 the low ones).
bool IsLoneSurrogateAt(std::string_view text, std::size_t byte, char32_t half) {
    if (byte >= text.size() || CharacterLength(text.data(), text.size(), byte) != 4) {
        return false;
    }
    const char32_t scalar = zentab::ScalarOf(text.data() + byte, 4);
    return scalar >= half && scalar < half + 0x400;
}

// Where a walk over whole characters stopped: the byte, and the units passed.
struct Step {
    std::size_t byte;
    std::size_t units;
};

// The next character after `byte`, a character boundary.
Step NextCharacter(std::string_view text, std::size_t byte) {
    const std::size_t length = CharacterLength(text.data(), text.size(), byte);
    return {byte + length, UnitsOf(text.data() + byte, length)};
}

// From `byte`, a character boundary, over whole characters for `units` UTF-16
// units. A count that ends between the two units of a pair takes the pair,
// or, `down`, stops before it.
Step Advance(std::string_view text, std::size_t byte, std::size_t units, bool down = false) {
    Step at{byte, 0};
    while (at.units < units && at.byte < text.size()) {
        const Step next = NextCharacter(text, at.byte);
        if (down && at.units + next.units > units) {
            break;
        }
        at.byte = next.byte;
        at.units += next.units;
    }
    return at;
}

// Whether the text's last character is a lead byte without its trail, which
// takes the first byte of whatever is put after it.
bool EndsInLoneLead(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = CharacterLength(text.data(), text.size(), at);
        if (length == 1 && IsLeadByte(static_cast<unsigned char>(text[at])))
            return true;
        at += length;
    }
    return false;
}

}  // namespace

std::string_view CCodeDocument::Edit::Codes() const {
    return m_codes;
}

CCodeDocument::CCodeDocument(std::optional<zentab::Form> form, std::size_t spacing)
    : m_form(form), m_spacing(std::max<std::size_t>(spacing, 1)) {
    m_checkpoints.push_back({0, 0, 0});
}

std::uint64_t CCodeDocument::CodeSize(std::string_view text, std::optional<zentab::Form> form) {
    return form ? CodeTextSize(text.data(), text.size(), *form) : 0;
}

namespace {

struct Stretch {
    std::optional<zentab::Form> form;  // none: no codes
    std::string_view before;           // the codes before the stretch
};

// Byte offsets within a stretch, at character boundaries and in order, at
// which to note the code offset.
struct Marks {
    std::size_t bytes[2];
    std::size_t codes[2];
};

// Renders `text` as the continuation of `stretch.before`, appending the codes
// to `codes`, a checkpoint about every kSpacing bytes (none at the end) and
// the code offsets at the marks. Returns the number of characters, in UTF-16
// units.
template <typename Checkpoint>
std::size_t Render(const Stretch& stretch, std::string_view text, const Checkpoint& origin,
                   CodeText& codes, std::vector<Checkpoint>& checkpoints, Marks* marks,
                   std::size_t spacing) {
    std::optional<CodeStream> stream;
    if (stretch.form)
        stream.emplace(*stretch.form, stretch.before);
    const std::size_t start = codes.size();
    std::size_t at = 0;
    std::size_t characters = 0;
    std::size_t sinceCheckpoint = 0;
    int mark = 0;
    auto note = [&] {
        while (marks && mark < 2 && marks->bytes[mark] == at)
            marks->codes[mark++] = codes.size() - start;
    };
    while (at < text.size()) {
        note();
        std::size_t stop = text.size();
        if (marks && mark < 2)
            stop = std::min(stop, marks->bytes[mark]);
        std::size_t end = at;
        while (end < stop && sinceCheckpoint + (end - at) < spacing) {
            const Step next = NextCharacter(text, end);
            end = next.byte;
            characters += next.units;
        }
        if (stream)
            stream->Write(text.data() + at, end - at, codes);
        sinceCheckpoint += end - at;
        at = end;
        if (sinceCheckpoint >= spacing && at < text.size()) {
            checkpoints.push_back({origin.character + characters, origin.byte + at,
                                   origin.code + (codes.size() - start)});
            sinceCheckpoint = 0;
        }
    }
    // A lead byte that ends the text is rendered only now.
    if (stream)
        stream->Finish(codes);
    note();
    return characters;
}

}  // namespace

std::optional<CCodeDocument::Edit> CCodeDocument::WholeEdit(const CharacterText& text,
                                                            std::optional<zentab::Form> form,
                                                            std::size_t maxCodes) const {
    std::uint64_t size = CodeSize(text, form);
    if (size > maxCodes)
        return std::nullopt;
    Edit edit;
    edit.m_whole = true;
    edit.m_form = form;
    edit.m_codeEnd = m_codes.size();
    edit.m_codes.reserve(static_cast<std::size_t>(size));
    edit.m_checkpoints.push_back({0, 0, 0});
    edit.m_characterCount = Render(Stretch{form, {}}, text, Checkpoint{0, 0, 0}, edit.m_codes,
                                   edit.m_checkpoints, static_cast<Marks*>(nullptr), m_spacing);
    edit.m_textSize = text.size();
    edit.m_codeSize = edit.m_codes.size();
    return edit;
}

std::optional<CCodeDocument::Edit> CCodeDocument::Rendered(CharacterText text,
                                                           std::optional<zentab::Form> form,
                                                           std::size_t maxCodes) const {
    std::optional<Edit> edit = WholeEdit(text, form, maxCodes);
    if (edit)
        edit->m_characters = std::move(text);
    return edit;
}

std::optional<CCodeDocument::Edit> CCodeDocument::Reformed(std::optional<zentab::Form> form,
                                                           std::size_t maxCodes) const {
    std::optional<Edit> edit = WholeEdit(m_characters, form, maxCodes);
    if (edit)
        edit->m_keepsCharacters = true;
    return edit;
}

bool CCodeDocument::LastIsLoneLead() const {
    if (m_characterCount == 0)
        return false;
    return ByteOfCharacter(m_characterCount - 1) + 1 == m_characters.size() &&
           IsLeadByte(static_cast<unsigned char>(m_characters.back()));
}

CCodeDocument::Edit CCodeDocument::Replaced(std::size_t first, std::size_t last,
                                            std::string_view characters) {
    const std::size_t count = m_characterCount;
    first = std::min(first, count);
    last = std::min(std::max(first, last), count);
    std::string put(characters);
    // A lead byte that ends the text pairs with the first byte put after it.
    if (!put.empty() && first == count && LastIsLoneLead()) {
        --first;
        put.insert(0, 1, m_characters.back());
    }

    // The two halves of a pair arrive as edits of their own when typed (one
    // WM_CHAR each): a lone surrogate on either side of the span joins what
    // is put next to it, as the box's units then read.
    bool join = false;
    if (first > 0) {
        const std::size_t before = ByteOfCharacter(first - 1);
        if (IsLoneSurrogateAt(m_characters, before, 0xD800)) {
            put.insert(0, m_characters, before, 4);
            first = CharacterOfByte(before);
            join = true;
        }
    }
    if (last < count) {
        const std::size_t after = ByteOfCharacter(last);
        if (CharacterOfByte(after) == last && IsLoneSurrogateAt(m_characters, after, 0xDC00)) {
            put.append(m_characters, after, 4);
            ++last;
            join = true;
        }
    }
    if (join) {
        put = zentab::Utf16ToText(zentab::TextToUtf16(put));
    }

    const std::size_t firstCheckpoint = CheckpointBefore(first);
    const Checkpoint origin = m_checkpoints[firstCheckpoint];
    // A span that starts or ends between the two units of a pair takes the
    // whole pair; a caret there stands before it.
    const bool caret = first == last;
    const Step toFirst = Advance(m_characters, origin.byte, first - origin.character, true);
    first = origin.character + toFirst.units;
    const std::size_t byteFirst = toFirst.byte;
    const Step toLast = Advance(m_characters, byteFirst, last - first, caret);
    last = first + toLast.units;
    std::size_t byteLast = toLast.byte;
    // Characters put in that end in a lead byte take their trail from the
    // character after them, and so on while that leaves a lead byte alone.
    while (last < count && EndsInLoneLead(put)) {
        const Step next = NextCharacter(m_characters, byteLast);
        put.append(m_characters, byteLast, next.byte - byteLast);
        byteLast = next.byte;
        last += next.units;
    }
    // The one character after them keeps its piece but may gain or lose its
    // separator.
    const std::size_t byteAfter =
        last < count ? NextCharacter(m_characters, byteLast).byte : byteLast;

    // The checkpoints between the one before the edit and the first after
    // that character are laid again over the new stretch.
    auto afterLast = std::lower_bound(
        m_checkpoints.begin(), m_checkpoints.end(), last + 1,
        [](const Checkpoint& c, std::size_t character) { return c.character < character; });
    const std::size_t endCheckpoint = static_cast<std::size_t>(afterLast - m_checkpoints.begin());
    const Checkpoint stretchEnd = endCheckpoint < m_checkpoints.size()
                                      ? m_checkpoints[endCheckpoint]
                                      : Checkpoint{count, m_characters.size(), m_codes.size()};

    std::string stretch;
    stretch.reserve(byteFirst - origin.byte + put.size() + (stretchEnd.byte - byteLast));
    stretch.append(m_characters, origin.byte, byteFirst - origin.byte);
    stretch += put;
    stretch.append(m_characters, byteLast, stretchEnd.byte - byteLast);
    Marks marks{
        {byteFirst - origin.byte, byteFirst - origin.byte + put.size() + (byteAfter - byteLast)},
        {0, 0}};
    CodeText codes;
    Edit edit;
    const std::size_t stretchCharacters =
        Render(Stretch{m_form, std::string_view(m_codes).substr(0, origin.code)}, stretch, origin,
               codes, edit.m_checkpoints, &marks, m_spacing);

    edit.m_form = m_form;
    edit.m_byteBegin = byteFirst;
    edit.m_byteEnd = byteLast;
    edit.m_characters = std::move(put);
    edit.m_codes = codes.substr(marks.codes[0], marks.codes[1] - marks.codes[0]);
    edit.m_codeBegin = origin.code + marks.codes[0];
    edit.m_codeEnd = stretchEnd.code - (codes.size() - marks.codes[1]);
    edit.m_firstDropped = firstCheckpoint + 1;
    edit.m_endDropped = endCheckpoint;
    edit.m_characterShift = static_cast<std::ptrdiff_t>(stretchCharacters) -
                            static_cast<std::ptrdiff_t>(stretchEnd.character - origin.character);
    edit.m_byteShift = static_cast<std::ptrdiff_t>(edit.m_characters.size()) -
                       static_cast<std::ptrdiff_t>(byteLast - byteFirst);
    edit.m_codeShift = static_cast<std::ptrdiff_t>(codes.size()) -
                       static_cast<std::ptrdiff_t>(stretchEnd.code - origin.code);
    edit.m_textSize = m_characters.size() + static_cast<std::size_t>(edit.m_byteShift);
    edit.m_codeSize = m_codes.size() + static_cast<std::size_t>(edit.m_codeShift);

    // Room, so that applying cannot fail.
    m_characters.reserve(m_characters.size() + edit.m_characters.size());
    m_codes.reserve(m_codes.size() + edit.m_codes.size());
    m_checkpoints.reserve(m_checkpoints.size() + edit.m_checkpoints.size());
    return edit;
}

CCodeDocument::Edit CCodeDocument::Updated(const CharacterText& text) {
    const CharacterText& old = m_characters;
    const std::size_t limit = std::min(old.size(), text.size());
    std::size_t prefix = 0;
    while (prefix < limit && old[prefix] == text[prefix]) ++prefix;
    if (prefix == old.size() && prefix == text.size()) {
        Edit unchanged;
        unchanged.m_form = m_form;
        unchanged.m_codeBegin = unchanged.m_codeEnd = m_codes.size();
        unchanged.m_byteBegin = unchanged.m_byteEnd = m_characters.size();
        unchanged.m_firstDropped = unchanged.m_endDropped = m_checkpoints.size();
        unchanged.m_textSize = m_characters.size();
        unchanged.m_codeSize = m_codes.size();
        return unchanged;
    }
    // The character the first difference falls in starts the span.
    const std::size_t first = CharacterOfByte(prefix);
    const std::size_t start = ByteOfCharacter(first);
    const std::size_t room = limit - start;
    std::size_t suffix = 0;
    while (suffix < room && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
        ++suffix;
    // The span ends where a whole character of the old text starts.
    std::size_t last = CharacterOfByte(old.size() - suffix);
    if (last < m_characterCount && ByteOfCharacter(last) < old.size() - suffix)
        last = CharacterEnd(last);
    const std::size_t tail = old.size() - ByteOfCharacter(last);
    return Replaced(first, last, std::string_view(text).substr(start, text.size() - tail - start));
}

CodeChange CCodeDocument::Apply(Edit&& edit) noexcept {
    m_form = edit.m_form;
    if (edit.m_whole) {
        if (!edit.m_keepsCharacters)
            m_characters.swap(edit.m_characters);
        m_codes.swap(edit.m_codes);
        m_checkpoints.swap(edit.m_checkpoints);
        m_characterCount = edit.m_characterCount;
        return {edit.m_codeBegin, edit.m_codeEnd, m_codes};
    }
    m_characters.replace(edit.m_byteBegin, edit.m_byteEnd - edit.m_byteBegin, edit.m_characters);
    m_codes.replace(edit.m_codeBegin, edit.m_codeEnd - edit.m_codeBegin, edit.m_codes);
    auto dropped = m_checkpoints.erase(m_checkpoints.begin() + edit.m_firstDropped,
                                       m_checkpoints.begin() + edit.m_endDropped);
    auto shifted =
        m_checkpoints.insert(dropped, edit.m_checkpoints.begin(), edit.m_checkpoints.end()) +
        static_cast<std::ptrdiff_t>(edit.m_checkpoints.size());
    for (; shifted != m_checkpoints.end(); ++shifted) {
        shifted->character += static_cast<std::size_t>(edit.m_characterShift);
        shifted->byte += static_cast<std::size_t>(edit.m_byteShift);
        shifted->code += static_cast<std::size_t>(edit.m_codeShift);
    }
    m_characterCount += static_cast<std::size_t>(edit.m_characterShift);
    return {edit.m_codeBegin, edit.m_codeEnd,
            std::string_view(m_codes).substr(edit.m_codeBegin, edit.m_codes.size())};
}

std::size_t CCodeDocument::CheckpointBefore(std::size_t character) const {
    auto after = std::upper_bound(
        m_checkpoints.begin(), m_checkpoints.end(), character,
        [](std::size_t c, const Checkpoint& checkpoint) { return c < checkpoint.character; });
    return static_cast<std::size_t>(after - m_checkpoints.begin()) - 1;
}

std::size_t CCodeDocument::ByteOfCharacter(std::size_t character) const {
    character = std::min(character, m_characterCount);
    const Checkpoint& from = m_checkpoints[CheckpointBefore(character)];
    return Advance(m_characters, from.byte, character - from.character, true).byte;
}

std::size_t CCodeDocument::CharacterEnd(std::size_t character) const {
    if (character >= m_characterCount) {
        return m_characterCount;
    }
    const Checkpoint& from = m_checkpoints[CheckpointBefore(character)];
    const Step start = Advance(m_characters, from.byte, character - from.character, true);
    return from.character + start.units + NextCharacter(m_characters, start.byte).units;
}

std::size_t CCodeDocument::CharacterOfByte(std::size_t byte) const {
    if (byte >= m_characters.size())
        return m_characterCount;
    auto after = std::upper_bound(
        m_checkpoints.begin(), m_checkpoints.end(), byte,
        [](std::size_t b, const Checkpoint& checkpoint) { return b < checkpoint.byte; });
    const Checkpoint& from = *(after - 1);
    std::size_t character = from.character;
    for (std::size_t at = from.byte;;) {
        const Step next = NextCharacter(m_characters, at);
        if (byte < next.byte)
            return character;
        at = next.byte;
        character += next.units;
    }
}

CodeIndex CCodeDocument::GroupsFrom(const Checkpoint& at, std::size_t end) const {
    CodeIndex index;
    if (!m_form)
        return index;
    const std::size_t endByte = Advance(m_characters, at.byte, end - at.character).byte;
    CodeStream stream(*m_form, std::string_view(m_codes).substr(0, at.code));
    CodeText codes;
    stream.Write(m_characters.data() + at.byte, endByte - at.byte, codes, &index);
    stream.Finish(codes, &index);
    return index;
}

CodeGroup CCodeDocument::GroupOf(std::size_t character) const {
    const Checkpoint& from = m_checkpoints[CheckpointBefore(character)];
    // Up to the end of the character that holds the unit, both of a pair's.
    CodeIndex index = GroupsFrom(from, character + 1);
    if (index.empty())
        return {0, 0};
    return {from.code + index.back().begin, from.code + index.back().end};
}

TextRange CCodeDocument::CodesOf(std::size_t start, std::size_t end) const {
    start = std::min(start, m_characterCount);
    end = std::min(std::max(start, end), m_characterCount);
    if (start == m_characterCount || m_codes.empty())
        return {m_codes.size(), m_codes.size()};
    std::size_t first = GroupOf(start).begin;
    std::size_t last = std::max(first, GroupOf(start == end ? start : end - 1).end);
    return {std::min(first, m_codes.size()), std::min(last, m_codes.size())};
}

std::size_t CCodeDocument::CharacterAt(std::size_t codeByte) const {
    if (m_characterCount == 0 || m_codes.empty())
        return 0;
    auto after = std::upper_bound(
        m_checkpoints.begin(), m_checkpoints.end(), codeByte,
        [](std::size_t b, const Checkpoint& checkpoint) { return b < checkpoint.code; });
    const Checkpoint& from = *(after - 1);
    const std::size_t end = after != m_checkpoints.end() ? after->character : m_characterCount;
    CodeIndex index = GroupsFrom(from, end);
    auto group = std::upper_bound(index.begin(), index.end(), codeByte - from.code,
                                  [](std::size_t b, const CodeGroup& g) { return b < g.begin; });
    if (group == index.begin()) {
        // Spaces before the checkpoint's first piece: the character before it.
        return from.byte > 0 ? CharacterOfByte(from.byte - 1) : 0;
    }
    // One piece per character: the units of the characters before this one.
    std::size_t character = from.character;
    std::size_t at = from.byte;
    for (auto g = index.begin() + 1; g != group; ++g) {
        const Step next = NextCharacter(m_characters, at);
        at = next.byte;
        character += next.units;
    }
    return character;
}
