#include "cli/modes.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/describe.h"
#include "cli/io.h"
#include "cli/table.h"
#include "render/decode.h"
#include "render/lead_byte.h"

namespace {

using zentab::Fault;
using zentab::Outcome;

int WriteFailed(const Streams& streams, const std::string& reason) {
    return Fail(streams.errors, "cannot write: " + reason);
}

// The message of a reader's fault.
int ReadFailed(const Streams& streams, const TextReader& reader, Fault fault) {
    switch (fault) {
        case Fault::InvalidUtf8: {
            std::string bytes;
            for (unsigned char byte : reader.BadBytes()) {
                bytes += bytes.empty() ? "" : " ";
                bytes += "0123456789ABCDEF"[byte >> 4];
                bytes += "0123456789ABCDEF"[byte & 15];
            }
            return Fail(streams.errors, std::string(streams.name) + ": " + reader.Where() +
                                            ": invalid UTF-8 (bytes " + bytes + ")");
        }
        case Fault::NotInCodePage:
            return Fail(streams.errors, std::string(streams.name) + ": " + reader.Where() +
                                            ": character not in code page 936");
        default:
            return Fail(streams.errors, CannotRead(streams.name, reader.Reason()));
    }
}

// The one read loop of every mode: hands each piece of the input to `take`,
// with whether the input ends there. `take` returns -1 to go on, or the exit
// code; the loop returns it, or the reader's fault, or 0 at the end.
template <typename Take>
int ReadAll(const Streams& streams, TextReader& reader, Take take) {
    for (;;) {
        std::string_view text;
        const Outcome outcome = reader.Next(text);
        // What came before a fault is taken first, as iconv writes it.
        const bool end = outcome && outcome.count == 0;
        const int status = take(text, end);
        if (status >= 0) {
            return status;
        }
        if (!outcome) {
            return ReadFailed(streams, reader, outcome.fault);
        }
        if (end) {
            return 0;
        }
    }
}

// Raw bytes in, code text out, in blocks that stay in cache: about 1 MiB of
// room for the codes, and input blocks as large as that allows, which saves
// system calls. One block is written while the next is rendered, except in
// binary: its codes are some twelve times the text, and the system copies
// them slower from another core's cache than the overlap saves (measured).
// Binary renders into one block of twice the room instead, whose larger
// writes the system takes faster (measured); it takes no more memory.
int RenderBytes(const Options& options, const Streams& streams) {
    CodeStream stream(options.form);
    const bool background = options.form.radix != zentab::Radix::Binary;
    const std::size_t roomPerByte = stream.Room(1) - stream.Room(0);
    const std::size_t block = (std::size_t{1} << (background ? 20 : 21)) / roomPerByte;
    TextReader reader(streams.in, Reading::Bytes, block);
    // Not cleared first: every byte is written before it is read.
    const std::unique_ptr<char[]> codes[2] = {
        std::unique_ptr<char[]>(new char[stream.Room(block)]),
        std::unique_ptr<char[]>(background ? new char[stream.Room(block)] : nullptr)};
    BackgroundWriter writer(streams.out, background);
    int current = 0;
    const int status = ReadAll(streams, reader, [&](std::string_view text, bool last) {
        char* const out = codes[current].get();
        current ^= background;
        char* end = stream.Write(text.data(), text.size(), out);
        if (last) {
            end = stream.Finish(end);
        }
        if (!writer.Write(out, static_cast<std::size_t>(end - out))) {
            return 1;  // said below, once the writer has finished
        }
        return -1;
    });
    if (!writer.Finish()) {
        return WriteFailed(streams, writer.Error());
    }
    return status;
}

int RenderText(const Options& options, const Streams& streams) {
    TextReader reader(streams.in, Reading::FromUtf8);
    Sink sink(streams.out, true);
    CodeStream stream(options.form);
    CodeText codes;
    return ReadAll(streams, reader, [&](std::string_view text, bool last) {
        codes.clear();
        stream.Write(text.data(), text.size(), codes);
        if (last) {
            stream.Finish(codes);
        }
        return sink.Write(codes) ? -1 : WriteFailed(streams, SystemError(streams.out));
    });
}

// One row per character with its group in all eight types.
class Table {
public:
    explicit Table(zentab::Radix radix) : m_rows(TableRows::Of(radix)) {}

    // The bytes of room that Rows needs for `size` bytes of text: a slot a
    // byte, and a waiting character's.
    std::size_t Room(std::size_t size) const { return (size + 4) * m_rows.SlotSize(); }

    // Writes the rows of the next piece of text, split anywhere, into `out`,
    // which has Room(text.size()) bytes; `end` ends the text. Returns the end
    // of what it wrote.
    char* Rows(std::string_view text, bool end, char* out) {
        switch (m_rows.SlotSize()) {
            case 64:
                return Rows<64>(text, end, out);
            case 128:
                return Rows<128>(text, end, out);
            default:
                return Rows<256>(text, end, out);
        }
    }

private:
    // Copies each row's whole slot, a fixed size that the compiler moves in
    // a few wide stores, and steps on by the row's own length.
    template <std::size_t Slot>
    char* Rows(std::string_view text, bool end, char* p) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t size = text.size();
        auto put = [&p](const char* slot) {
            std::memcpy(p, slot, Slot);
            p += static_cast<unsigned char>(slot[Slot - 1]);
        };
        // A character of any size; its row is made as it comes when it has
        // four bytes.
        auto character = [&](const unsigned char* b, std::size_t length) {
            if (length == 4) {
                const std::string row = m_rows.FourByteRow(reinterpret_cast<const char*>(b));
                std::memcpy(p, row.data(), row.size());
                p += row.size();
            } else if (length == 2) {
                put(m_rows.Pair(b[0], b[1]));
            } else if (IsLeadByte(b[0])) {
                put(m_rows.Lone(b[0]));
            } else {
                put(m_rows.Single(b[0]));
            }
        };
        std::size_t i = 0;
        if (m_pendingCount > 0 && (end || size > 0)) {
            // The waiting bytes and enough of this piece to end the characters
            // that start among them.
            const std::size_t k = m_pendingCount;
            char joined[6];
            std::memcpy(joined, m_pending, k);
            const std::size_t taken = size < 3 ? size : 3;
            std::memcpy(joined + k, text.data(), taken);
            const bool whole = end && taken == size;
            std::size_t at = 0;
            m_pendingCount = 0;
            while (at < k) {
                const std::size_t length = zentab::CharacterAt(joined + at, k + taken - at, whole);
                if (length == 0) {
                    m_pendingCount = k + taken - at;
                    std::memcpy(m_pending, joined + at, m_pendingCount);
                    at = k + size;
                    break;
                }
                character(reinterpret_cast<const unsigned char*>(joined) + at, length);
                at += length;
            }
            i = at - k;
        }
        while (i < size) {
            const unsigned byte = bytes[i];
            if (!IsLeadByte(static_cast<unsigned char>(byte))) {
                put(m_rows.Single(byte));
                ++i;
            } else if (i + 1 < size && (bytes[i + 1] < 0x30 || bytes[i + 1] > 0x39)) {
                put(m_rows.Pair(byte, bytes[i + 1]));
                i += 2;
            } else {
                const std::size_t length = zentab::CharacterAt(text.data() + i, size - i, end);
                if (length == 0) {
                    m_pendingCount = size - i;
                    std::memcpy(m_pending, bytes + i, m_pendingCount);
                    break;
                }
                character(bytes + i, length);
                i += length;
            }
        }
        return p;
    }

    const TableRows& m_rows;
    char m_pending[3] = {};  // a character's start whose end is in the next piece
    std::size_t m_pendingCount = 0;
};

int TableMode(const Options& options, const Streams& streams) {
    // Small blocks: each character's row is many times its size. (Writing one
    // block on a thread of its own while the next is made was slower: the
    // system copies the rows slower from another core's cache, measured.)
    constexpr std::size_t kBlock = 1 << 13;
    TextReader reader(streams.in, options.utf8 ? Reading::FromUtf8 : Reading::Bytes, kBlock);
    Sink sink(streams.out, options.utf8);
    Table table(options.form.radix);
    if (!sink.Write(TableRows::Header())) {
        return WriteFailed(streams, SystemError(streams.out));
    }
    // From UTF-8 a block of input gives at most as many bytes of text.
    const std::unique_ptr<char[]> rows(new char[table.Room(kBlock)]);
    return ReadAll(streams, reader, [&](std::string_view text, bool last) {
        const char* end = table.Rows(text, last, rows.get());
        if (!sink.Write(rows.get(), static_cast<std::size_t>(end - rows.get()))) {
            return WriteFailed(streams, SystemError(streams.out));
        }
        return -1;
    });
}

// Splits the input into groups at runs of spaces, tabs and line breaks and
// decodes each, keeping the place of each group for messages.
class Decoder {
public:
    Decoder(const Options& options, const Streams& streams)
        : m_options(options), m_streams(streams), m_position(options.utf8), m_start(options.utf8) {}

    // Decodes the groups that end in `text` into `characters`; false after a
    // message about a bad group.
    bool Feed(std::string_view text, std::string& characters) {
        for (const char byte : text) {
            if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') {
                if (!m_group.empty() && !Decode(characters)) {
                    return false;
                }
            } else {
                if (m_group.empty()) {
                    m_start = m_position;
                }
                if (m_group.size() == kLongest) {
                    // No group is this long: refused at once, not at the
                    // token's end, which may never come.
                    m_tooLong = true;
                    return Decode(characters);
                }
                m_group += byte;
            }
            m_position.Advance(static_cast<unsigned char>(byte));
        }
        return true;
    }
    bool End(std::string& characters) { return m_group.empty() || Decode(characters); }

private:
    // Longer than any group, shorter than a message should quote.
    static constexpr std::size_t kLongest = 40;

    bool Decode(std::string& characters) {
        const Outcome outcome =
            m_tooLong ? zentab::Stopped(Fault::NotACode, 0)
                      : DecodeCode(m_group.data(), m_group.size(), m_options.form, m_character);
        if (!outcome) {
            const zentab::CodeType type = m_options.form.type;
            const std::string form = std::string(zentab::NameOf(type)) + " code in " +
                                     zentab::NameOf(m_options.form.radix);
            const std::string quoted =
                "\"" + Escaped(m_group, m_options.utf8) + (m_tooLong ? "...\"" : "\"");
            const std::string what =
                outcome.fault == Fault::NotACode
                    ? quoted + (type == zentab::CodeType::Ascii ? " is not an " : " is not a ") +
                          form
                    : "no character has the " + form + " " + quoted;
            Fail(m_streams.errors,
                 std::string(m_streams.name) + ": " + m_start.Where() + ": " + what);
            return false;
        }
        characters += m_character;
        m_group.clear();
        return true;
    }

    const Options& m_options;
    const Streams& m_streams;
    std::string m_group;
    bool m_tooLong = false;
    TextPosition m_position, m_start;
    std::string m_character;
};

int DecodeMode(const Options& options, const Streams& streams) {
    // The codes are ASCII, read as they are; in UTF-8 a byte-order mark is not
    // part of them.
    TextReader reader(streams.in, options.utf8 ? Reading::Marked : Reading::Bytes);
    Sink sink(streams.out, options.utf8);
    Decoder decoder(options, streams);
    std::string characters;
    return ReadAll(streams, reader, [&](std::string_view text, bool last) {
        characters.clear();
        const bool ok = decoder.Feed(text, characters) && (!last || decoder.End(characters));
        // What was decoded before a bad group is written, as iconv does.
        if (!sink.Write(characters)) {
            return WriteFailed(streams, SystemError(streams.out));
        }
        return ok ? -1 : 1;
    });
}

}  // namespace

bool MayFail(const Options& options) {
    return options.utf8 || options.mode == Mode::Decode;
}

// Small blocks: each character's text is some hundreds of times its size.
int DescribeMode(const Options& options, const Streams& streams) {
    TextReader reader(streams.in, options.utf8 ? Reading::FromUtf8 : Reading::Bytes, 1 << 12);
    Sink sink(streams.out, options.utf8);
    Describer describer;
    std::string out;
    return ReadAll(streams, reader, [&](std::string_view text, bool last) {
        out.clear();
        describer.Describe(text, last, out);
        if (!sink.Write(out))
            return WriteFailed(streams, SystemError(streams.out));
        return -1;
    });
}

int Run(const Options& options, const Streams& streams) {
    switch (options.mode) {
        case Mode::Table:
            return TableMode(options, streams);
        case Mode::Decode:
            return DecodeMode(options, streams);
        case Mode::Describe:
            return DescribeMode(options, streams);
        default:
            return options.utf8 ? RenderText(options, streams) : RenderBytes(options, streams);
    }
}
