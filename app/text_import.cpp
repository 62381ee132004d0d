/*
 * Turns the raw bytes of a file into lines of character text in three stages, each keeping its
 * state between calls so that a piece may end anywhere, even inside a character. ImportedText
 * shows each piece to EncodingSniffer and holds the bytes until that decides, then sends them
 * through TextDecoder, whose output goes on to TextModeLines. A Ctrl+Z travels through the decoder
 * into the line stage, which then ends and makes ImportedText ignore later pieces. Finish must
 * follow the last Add: it settles an encoding still open, replaces sequences cut short and closes
 * a last open line.
 */
#include "app/text_import.h"

#include <algorithm>

#include "render/lead_byte.h"
#include "render/text.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr char32_t kReplacement = 0xFFFD;

bool IsSpecial(char byte) {
    return byte == '\r' || byte == '\n' || byte == kEndOfFile;
}

// An ASCII byte that the box holds as it is.
bool IsPlainAscii(unsigned char byte) {
    return byte < 0x80 && byte != 0;
}

// Appends the byte at `i` and the plain ASCII bytes after it, which every
// encoding read here takes as they are; where they end.
std::size_t AppendAsciiRun(std::string_view bytes, std::size_t i, CharacterText& out) {
    // The byte at `i` is taken unchecked, so the caller must have found it plain already. A zero
    // byte stops the run, because it has to be replaced.
    std::size_t end = i + 1;
    while (end < bytes.size() && IsPlainAscii(static_cast<unsigned char>(bytes[end]))) {
        ++end;
    }
    out.append(bytes.data() + i, end - i);
    return end;
}

// The start of a UTF-8 sequence: the continuation bytes it wants, the range
// of the first of them (which rules out overlong forms, surrogates and
// values above U+10FFFF), and the lead's bits; -1 for a byte that starts none.
int Utf8Lead(unsigned char byte, unsigned char& low, unsigned char& high, char32_t& bits) {
    // The full continuation range, narrowed below for four leads. After E0, for example, 80 to 9F
    // would spell a value that fits in two bytes, so the range starts at A0.
    low = 0x80;
    high = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
        bits = byte & 0x1F;
        return 1;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        if (byte == 0xE0) {
            low = 0xA0;
        } else if (byte == 0xED) {
            high = 0x9F;
        }
        bits = byte & 0x0F;
        return 2;
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        if (byte == 0xF0) {
            low = 0x90;
        } else if (byte == 0xF4) {
            high = 0x8F;
        }
        bits = byte & 0x07;
        return 3;
    }
    return -1;
}

}  // namespace

// While more bytes may come, a head that is only the start of a mark, such as EF BB or nothing at
// all, leaves m_markKnown false and is tried again with the next piece. With `ended` the same head
// settles as having no mark.
void EncodingSniffer::CheckMark(bool ended) {
    const std::string_view head = m_head;
    auto starts = [&](std::string_view mark) { return head.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) {
        m_mark = FileEncoding::Utf8Bom;
    } else if (starts("\xFF\xFE")) {
        m_mark = FileEncoding::Utf16LeBom;
    } else if (starts("\xFE\xFF")) {
        m_mark = FileEncoding::Utf16BeBom;
    } else if (!ended && std::string_view("\xEF\xBB\xBF").substr(0, head.size()) == head) {
        return;  // could still become the UTF-8 mark
    } else if (!ended && head.size() < 2 && (head == "\xFF" || head == "\xFE")) {
        return;
    }
    // m_mark is still Legacy when nothing matched, so Legacy together with m_markKnown means that
    // the file has no mark.
    m_markKnown = true;
}

void EncodingSniffer::Add(std::string_view bytes) {
    if (!m_markKnown) {
        // Fills the head up to three bytes, the length of the longest mark: with EF held, at most
        // two more are taken.
        m_head.append(bytes.substr(0, 3 - std::min<std::size_t>(m_head.size(), 3)));
        CheckMark(false);
    }
    if (!m_invalid) {
        Validate(bytes);
    }
}

void EncodingSniffer::Validate(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = b[i];
        if (m_pending > 0) {
            if (byte < m_low || byte > m_high) {
                m_invalid = true;
                return;
            }
            // Only the first continuation byte has a narrowed range; in E0 A0 80 the last byte is
            // valid only because the range is widened again here.
            m_low = 0x80;
            m_high = 0xBF;
            --m_pending;
            continue;
        }
        if (byte < 0x80) {
            continue;
        }
        char32_t bits;
        m_pending = Utf8Lead(byte, m_low, m_high, bits);
        if (m_pending < 0) {
            m_invalid = true;
            return;
        }
        m_multiByte = true;
    }
}

bool EncodingSniffer::Decided() const {
    // A first byte FF already fails the UTF-8 check but may still begin FF FE, so invalid bytes
    // decide nothing until the question of the mark is settled.
    return m_markKnown && (m_mark != FileEncoding::Legacy || m_invalid);
}

FileEncoding EncodingSniffer::Finish() const {
    // CheckMark sets members and this method is const, so the end is played out on a copy.
    EncodingSniffer ended = *this;
    if (!ended.m_markKnown) {
        ended.CheckMark(true);
    }
    if (ended.m_mark != FileEncoding::Legacy) {
        return ended.m_mark;
    }
    // A sequence still pending here was cut off by the end of the file, which rules out UTF-8.
    return !m_invalid && m_pending == 0 && m_multiByte ? FileEncoding::Utf8 : FileEncoding::Legacy;
}

FileEncoding DetectEncoding(std::string_view file) {
    EncodingSniffer sniffer;
    sniffer.Add(file);
    return sniffer.Finish();
}

void TextDecoder::Add(std::string_view bytes, CharacterText& out) {
    // The first call sets the length of the mark. What is left of it is counted down across calls,
    // since a mark may be split between pieces.
    if (m_markLeft == SIZE_MAX) {
        m_markLeft =
            m_encoding == FileEncoding::Utf8Bom                                                ? 3
            : m_encoding == FileEncoding::Utf16LeBom || m_encoding == FileEncoding::Utf16BeBom ? 2
                                                                                               : 0;
    }
    const std::size_t dropped = std::min(m_markLeft, bytes.size());
    bytes.remove_prefix(dropped);
    m_markLeft -= dropped;
    if (m_ended) {
        return;
    }
    // In these a byte 0x1A is always the character itself.
    if (m_encoding != FileEncoding::Utf16LeBom && m_encoding != FileEncoding::Utf16BeBom) {
        const std::size_t end = bytes.find(kEndOfFile);
        if (end != std::string_view::npos) {
            // The Ctrl+Z itself is kept, because TextModeLines must see it to end: of 61 1A 62,
            // the bytes 61 1A are decoded.
            bytes = bytes.substr(0, end + 1);
            m_ended = true;
        }
    }
    switch (m_encoding) {
        case FileEncoding::Legacy:
            AddLegacy(bytes, false, out);
            break;
        case FileEncoding::Utf8:
        case FileEncoding::Utf8Bom:
            AddUtf8(bytes, out);
            break;
        case FileEncoding::Utf16LeBom:
        case FileEncoding::Utf16BeBom:
            AddUtf16(bytes, out);
            break;
    }
}

void TextDecoder::Replace(CharacterText& out) {
    ++m_replaced;
    Scalar(kReplacement, out);
}

void TextDecoder::Scalar(char32_t scalar, CharacterText& out) {
    // Replace calls back into Scalar, but with U+FFFD, so the recursion stops after one step.
    if (scalar == 0) {
        Replace(out);
        return;
    }
    char bytes[zentab::kMaxCharacterSize];
    out.append(bytes, zentab::EncodeScalar(scalar, bytes));
}

// The character at `bytes` into `out`, or its replacement; the bytes it
// took, 0 when bytes that have not come yet decide it.
std::size_t TextDecoder::LegacyCharacter(const char* bytes, std::size_t available, bool end,
                                         CharacterText& out) {
    const std::size_t size = zentab::CharacterAt(bytes, available, end);
    if (size == 0) {
        return 0;
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == 0 || (size == 1 && IsLeadByte(first))) {
        Replace(out);
        return 1;
    }
    // No pair of code page 936 gives U+003F, so that is the mark of an
    // undefined one.
    if (size == 2 && zentab::ScalarOf(bytes, 2) == U'?') {
        Replace(out);
        // Taking one byte leaves an ASCII second byte to be read again as a character of its own.
        return static_cast<unsigned char>(bytes[1]) < 0x80 ? 1 : 2;
    }
    out.append(bytes, size);
    return size;
}

void TextDecoder::AddLegacy(std::string_view bytes, bool end, CharacterText& out) {
    std::size_t i = 0;
    if (!m_carry.empty()) {
        // The carried start with enough of the new bytes to decide it.
        const std::size_t carried = m_carry.size();
        const std::string head = m_carry + std::string(bytes.substr(0, zentab::kMaxCharacterSize));
        // Cleared before the loop, which works on `head` and may store a new undecided start in
        // m_carry.
        m_carry.clear();
        std::size_t at = 0;
        while (at < carried) {
            const std::size_t size = LegacyCharacter(head.data() + at, head.size() - at, end, out);
            if (size == 0) {
                m_carry = head.substr(at);  // all of `bytes` is in it
                return;
            }
            at += size;
        }
        // The last character may reach past the carried bytes into the new ones: with one byte
        // carried and a pair of two read, `at` is 2 and reading goes on at index 1.
        i = at - carried;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    while (i < size) {
        if (IsPlainAscii(b[i])) {
            i = AppendAsciiRun(bytes, i, out);
            continue;
        }
        const std::size_t taken = LegacyCharacter(bytes.data() + i, size - i, end, out);
        if (taken == 0) {
            // The tail is too short to decide, so it waits for the next piece or for Finish.
            m_carry.assign(bytes.substr(i));
            return;
        }
        i += taken;
    }
}

void TextDecoder::AddUtf8(std::string_view bytes, CharacterText& out) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char byte = b[i];
        if (m_pending > 0) {
            if (byte < m_low || byte > m_high) {
                // The sequence so far is one replaced place; the byte that
                // broke it starts afresh.
                m_pending = 0;
                Replace(out);
                continue;
            }
            // Each continuation byte adds six bits. For E4 B8 AD the lead gives 4, then 4 << 6 |
            // 38 is 138 and 138 << 6 | 2D is 4E2D, all in hexadecimal.
            m_scalar = m_scalar << 6 | (byte & 0x3F);
            m_low = 0x80;
            m_high = 0xBF;
            if (--m_pending == 0) {
                Scalar(m_scalar, out);
            }
            ++i;
            continue;
        }
        if (byte == 0) {
            Replace(out);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            i = AppendAsciiRun(bytes, i, out);
            continue;
        }
        // The lead's bits go straight into m_scalar, which starts the new value and drops the old
        // one.
        m_pending = Utf8Lead(byte, m_low, m_high, m_scalar);
        if (m_pending < 0) {
            m_pending = 0;
            Replace(out);
        }
        ++i;
    }
}

void TextDecoder::Unit(char16_t unit, CharacterText& out) {
    const bool high = zentab::IsHighSurrogate(unit);
    const bool low = zentab::IsLowSurrogate(unit);
    if (m_high16 != 0) {
        const char16_t first = m_high16;
        // Cleared first, so that a high surrogate is used once. If `unit` does not complete the
        // pair, the waiting one is replaced and `unit` is then handled on its own; a second high
        // surrogate starts waiting in turn.
        m_high16 = 0;
        if (low) {
            Scalar(zentab::JoinSurrogates(first, unit), out);
            return;
        }
        Replace(out);
    }
    if (unit == kEndOfFile) {
        // Only stops further decoding; the character is still written below, for TextModeLines to
        // see.
        m_ended = true;
    }
    if (high) {
        m_high16 = unit;
    } else if (low) {
        Replace(out);
    } else {
        Scalar(unit, out);
    }
}

void TextDecoder::AddUtf16(std::string_view bytes, CharacterText& out) {
    const bool littleEndian = m_encoding == FileEncoding::Utf16LeBom;
    for (char c : bytes) {
        if (m_ended) {
            return;
        }
        const auto byte = static_cast<unsigned char>(c);
        // Zero is a valid first byte, so -1 marks that none is waiting. Little-endian 2D 4E gives
        // 4E2D.
        if (m_oddByte < 0) {
            m_oddByte = byte;
            continue;
        }
        const auto unit =
            static_cast<char16_t>(littleEndian ? byte << 8 | m_oddByte : m_oddByte << 8 | byte);
        m_oddByte = -1;
        Unit(unit, out);
    }
}

void TextDecoder::Finish(CharacterText& out) {
    if (m_ended) {
        return;
    }
    if (!m_carry.empty()) {
        const std::string carried = std::move(m_carry);
        // A moved-from string has no guaranteed content, and AddLegacy would put whatever remained
        // in front of the same bytes.
        m_carry.clear();
        AddLegacy(carried, true, out);
    }
    if (m_pending > 0) {
        m_pending = 0;
        Replace(out);
    }
    if (m_high16 != 0) {
        m_high16 = 0;
        Replace(out);
    }
    if (m_oddByte >= 0) {
        m_oddByte = -1;
        Replace(out);
    }
}

void ImportedText::Decode(std::string_view bytes) {
    m_piece.clear();
    m_decoder.Add(bytes, m_piece);
    m_lines.Add(m_piece);
}

void ImportedText::Add(std::string_view bytes) {
    if (m_lines.Ended()) {
        return;
    }
    if (!m_decided) {
        m_sniffer.Add(bytes);
        if (!m_sniffer.Decided()) {
            // Pure ASCII or valid UTF-8 without a mark never decides early, so such a file is held
            // whole until Finish.
            m_held.append(bytes);
            return;
        }
        m_decided = true;
        m_encoding = m_sniffer.Finish();
        m_decoder = TextDecoder(m_encoding);
        // The held bytes come before `bytes` in the file and do not include them, so they are
        // decoded first and `bytes` after them.
        Decode(m_held);
        // Swapping with an empty string gives the memory back, which clear need not do.
        std::string().swap(m_held);
    }
    Decode(bytes);
}

void ImportedText::Finish() {
    // Reached with the encoding still open, as for an empty or pure ASCII file.
    if (!m_decided) {
        m_decided = true;
        m_encoding = m_sniffer.Finish();
        m_decoder = TextDecoder(m_encoding);
        Decode(m_held);
        std::string().swap(m_held);
    }
    // Decode leaves its last text in m_piece, already passed to m_lines; without this it would be
    // added twice.
    m_piece.clear();
    if (!m_lines.Ended()) {
        m_decoder.Finish(m_piece);
        m_lines.Add(m_piece);
    }
    m_lines.Finish();
}

void TextModeLines::EndLine() {
    m_output += "\r\n";
    m_inLine = false;
}

void TextModeLines::Add(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size() && !m_ended) {
        char byte = bytes[i];
        if (m_pendingCr) {
            // The CR is settled by this byte, even one from a later piece. In "a\r\r\n" the first
            // CR is written as text, the second waits, and the LF turns it into the line end.
            m_pendingCr = false;
            if (byte == '\n') {
                EndLine();
                ++i;
                continue;
            }
            // A CR not followed by LF stays in the line.
            m_output += '\r';
            m_inLine = true;
        }
        if (!IsSpecial(byte)) {
            size_t end = i + 1;
            while (end < bytes.size() && !IsSpecial(bytes[end])) ++end;
            m_output.append(bytes.data() + i, end - i);
            m_inLine = true;
            i = end;
            continue;
        }
        switch (byte) {
            case '\r':
                m_pendingCr = true;
                break;
            case '\n':
                EndLine();
                break;
            case kEndOfFile:
                // The Ctrl+Z is not written, and the flag ends the loop, so the rest of `bytes` is
                // dropped.
                m_ended = true;
                break;
        }
        ++i;
    }
}

void TextModeLines::Finish() {
    if (m_pendingCr) {
        m_output += '\r';
        m_inLine = true;
        m_pendingCr = false;
    }
    // Text ending in a line feed gets no extra empty line and an empty file gives no line, while
    // "a" becomes "a\r\n".
    if (m_inLine)
        EndLine();
}

CharacterText TextModeText(std::string_view file) {
    CharacterText text;
    ImportedText lines(text);
    lines.Add(file);
    lines.Finish();
    return text;
}
