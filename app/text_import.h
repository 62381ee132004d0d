#pragma once
// An imported text file: how its encoding is decided, its bytes turned into
// character text, and its lines read as a text-mode stream reads them, each
// followed by CR LF in the character text. All of it takes the file in pieces
// of any size, so a large file is read block by block.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/codes.h"

// How a file's bytes are read.
enum class FileEncoding {
    Utf8Bom,     // EF BB BF, then UTF-8
    Utf16LeBom,  // FF FE, then UTF-16, low byte first
    Utf16BeBom,  // FE FF, then UTF-16, high byte first
    Utf8,        // no mark, valid UTF-8 with at least one multi-byte sequence
    Legacy,      // anything else: code page 936 with GB 18030's four-byte codes
};

// Decides a file's encoding from its bytes, given in pieces. A byte-order
// mark decides; without one, a file is UTF-8 only when all of it is valid
// UTF-8 (a sequence cut off at the end is not) and it holds at least one
// sequence of more than one byte. Pure ASCII and UTF-16 without a mark are
// therefore read as code page 936, whose text they are as well.
class EncodingSniffer {
public:
    void Add(std::string_view bytes);
    // Whether the encoding is known whatever bytes follow: a mark, or bytes
    // that are not UTF-8.
    bool Decided() const;
    // The encoding, once the file has ended.
    FileEncoding Finish() const;

private:
    void CheckMark(bool ended);
    void Validate(std::string_view bytes);

    std::string m_head;  // the first bytes, until a mark can be told
    bool m_markKnown = false;
    FileEncoding m_mark = FileEncoding::Legacy;  // a mark's encoding, else Legacy
    // The UTF-8 check: continuation bytes still wanted, and the range the
    // next one must fall in (narrower after E0, ED, F0 and F4).
    int m_pending = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    bool m_invalid = false;
    bool m_multiByte = false;
};

// The encoding of a whole file.
FileEncoding DetectEncoding(std::string_view file);

// Turns a file's bytes in `encoding` into character text, dropping the mark.
// What the characters box cannot hold becomes one U+FFFD REPLACEMENT
// CHARACTER each, which the user can see, rather than a "?" or nothing:
// - a zero byte (or unit), which would end the box's text there;
// - in code page 936, a pair that it does not define (its lead alone when
//   the second byte is ASCII, which then counts on its own, so that a line
//   end after a stray lead stays), and a lead byte that ends the file;
// - in UTF-8 or UTF-16, a sequence that the encoding does not define (an
//   invalid byte, a lone surrogate, a cut-off end).
class TextDecoder {
public:
    explicit TextDecoder(FileEncoding encoding) : m_encoding(encoding) {}
    // Appends the text of the next bytes; a character may run on across calls.
    // A text-mode read ends at Ctrl+Z (U+001A), so nothing after it is
    // decoded, nor counted as replaced.
    void Add(std::string_view bytes, CharacterText& out);
    // The end of the file: a sequence left open is replaced, and a lead
    // byte left over ends the file alone.
    void Finish(CharacterText& out);
    // How many places were replaced by U+FFFD.
    std::size_t Replaced() const { return m_replaced; }

private:
    void AddLegacy(std::string_view bytes, bool end, CharacterText& out);
    std::size_t LegacyCharacter(const char* bytes, std::size_t available, bool end,
                                CharacterText& out);
    void AddUtf8(std::string_view bytes, CharacterText& out);
    void AddUtf16(std::string_view bytes, CharacterText& out);
    void Unit(char16_t unit, CharacterText& out);
    void Scalar(char32_t scalar, CharacterText& out);
    void Replace(CharacterText& out);

    FileEncoding m_encoding;
    std::size_t m_markLeft = SIZE_MAX;  // bytes of the mark still to drop; unset
    std::size_t m_replaced = 0;
    // UTF-8: the scalar so far, the continuation bytes wanted, their range.
    char32_t m_scalar = 0;
    int m_pending = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    // UTF-16: the first byte of a unit, and a high surrogate waiting.
    int m_oddByte = -1;
    char16_t m_high16 = 0;
    // Code page 936: the start of a character that the next bytes decide.
    std::string m_carry;
    bool m_ended = false;  // a Ctrl+Z has been decoded
};

class TextModeLines {
public:
    // Appends the lines to `output`.
    explicit TextModeLines(CharacterText& output) : m_output(output) {}

    // The next bytes of the file; a line may run on across calls.
    void Add(std::string_view bytes);
    // The end of the file: a last line without a line end is still a line.
    void Finish();
    // A byte 0x1A ended the file; nothing after it is read.
    bool Ended() const { return m_ended; }

private:
    void EndLine();

    CharacterText& m_output;
    bool m_pendingCr = false;  // a CR whose meaning depends on the next byte
    bool m_inLine = false;     // bytes of the current line have been seen
    bool m_ended = false;
};

// A whole import: the file's bytes in pieces, their encoding decided, decoded,
// and read as lines. Bytes are held back only while the encoding is still
// open, that is while the file could still be UTF-8 without a mark.
class ImportedText {
public:
    explicit ImportedText(CharacterText& output) : m_lines(output) {}

    void Add(std::string_view bytes);
    void Finish();
    bool Ended() const { return m_lines.Ended(); }
    // After Finish.
    FileEncoding Encoding() const { return m_encoding; }
    // How many places the decoder replaced (see TextDecoder).
    std::size_t Replaced() const { return m_decoder.Replaced(); }

private:
    void Decode(std::string_view bytes);

    EncodingSniffer m_sniffer;
    bool m_decided = false;
    FileEncoding m_encoding = FileEncoding::Legacy;
    TextDecoder m_decoder{FileEncoding::Legacy};
    std::string m_held;
    CharacterText m_piece;
    TextModeLines m_lines;
};

// The character text that a whole file's bytes give, in the encoding that
// they decide.
CharacterText TextModeText(std::string_view file);
