#include "cli/modes.h"

#include <cerrno>
#include <string>
#include <vector>

#include "cli/describe.h"
#include "cli/io.h"
#include "cli/utf8.h"
#include "render/decode.h"
#include "render/lead_byte.h"

namespace {

int Fail(const Streams& streams, const std::string& message) {
    std::fprintf(streams.errors, "zentab-codes: %s\n", message.c_str());
    return 1;
}

int ReadFailed(const Streams& streams, const TextReader& reader) {
    return Fail(streams, std::string(streams.name) + ": " + reader.Error());
}

int WriteFailed(const Streams& streams) {
    return Fail(streams, "cannot write: " + SystemError());
}

// Raw bytes in, code text out, in blocks that stay in cache: about 1 MiB of
// room for the codes, and input blocks as large as that allows, which saves
// system calls. One block is written while the next is rendered, except in
// binary: its codes are some twelve times the text, and the system copies
// them slower from another core's cache than the overlap saves (measured).
int RenderBytes(const Options& options, const Streams& streams) {
    CodeStream stream(options.form);
    const std::size_t roomPerByte = stream.Room(1) - stream.Room(0);
    const std::size_t block = roomPerByte > 0 ? (std::size_t{1} << 20) / roomPerByte : 1 << 16;
    std::vector<char> text(block);
    std::vector<char> codes[2] = {std::vector<char>(stream.Room(block) + 1),
                                  std::vector<char>(stream.Room(block) + 1)};
    BackgroundWriter writer(streams.out, options.form.radix != zentab::Radix::Binary);
    for (int current = 0;; current ^= 1) {
        errno = 0;
        const std::size_t got = std::fread(text.data(), 1, block, streams.in);
        if (std::ferror(streams.in)) {
            writer.Finish();
            return Fail(streams, std::string("cannot read ") + streams.name + ": " + SystemError());
        }
        char* const out = codes[current].data();
        char* end = stream.Write(text.data(), got, out);
        if (got < block) {
            end = stream.Finish(end);
        }
        if (!writer.Write(out, static_cast<std::size_t>(end - out))) {
            break;
        }
        if (got < block) {
            break;
        }
    }
    if (!writer.Finish()) {
        return Fail(streams, "cannot write: " + writer.Error());
    }
    return 0;
}

int RenderText(const Options& options, const Streams& streams) {
    TextReader reader(streams.in, true);
    Sink sink(streams.out, true);
    CodeStream stream(options.form);
    std::string text;
    CodeText codes;
    for (;;) {
        const TextReader::Result result = reader.Next(text);
        if (result == TextReader::Failed) {
            return ReadFailed(streams, reader);
        }
        codes.clear();
        if (result == TextReader::End) {
            stream.Finish(codes);
        } else {
            stream.Write(text.data(), text.size(), codes);
        }
        if (!sink.Write(codes)) {
            return WriteFailed(streams);
        }
        if (result == TextReader::End) {
            return 0;
        }
    }
}

// The character cell: every row stays one line, so control bytes and the
// backslash are escaped. A pair is escaped whole when either byte is a
// control, which only undefined pairs have.
void AppendCharacterCell(std::string& row, const char* bytes, std::size_t count) {
    auto isControl = [](unsigned char byte) { return byte < 0x20 || byte == 0x7F; };
    bool escape = false;
    for (std::size_t i = 0; i < count; ++i) {
        escape = escape || isControl(static_cast<unsigned char>(bytes[i]));
    }
    if (count == 1 && bytes[0] == '\\') {
        row += "\\\\";
        return;
    }
    if (!escape) {
        row.append(bytes, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (count == 1 && byte == '\r') {
            row += "\\r";
        } else if (count == 1 && byte == '\n') {
            row += "\\n";
        } else if (count == 1 && byte == '\t') {
            row += "\\t";
        } else {
            row += "\\x";
            row += "0123456789ABCDEF"[byte >> 4];
            row += "0123456789ABCDEF"[byte & 0xF];
        }
    }
}

// One row per character with its group in all eight types.
class Table {
public:
    explicit Table(zentab::Radix radix) : radix_(radix) {}

    // Rows for the next piece of text, split anywhere; `end` ends the text.
    void Rows(const std::string& text, bool end, std::string& rows) {
        std::size_t i = 0;
        if (lead_ >= 0 && (end || !text.empty())) {
            const char bytes[2] = {static_cast<char>(lead_), end ? '\0' : text[0]};
            Row(bytes, end ? 1 : 2, rows);
            lead_ = -1;
            i = end ? 0 : 1;
        }
        while (i < text.size()) {
            const bool lead = IsLeadByte(static_cast<unsigned char>(text[i]));
            if (lead && i + 1 == text.size()) {
                lead_ = static_cast<unsigned char>(text[i]);
                break;
            }
            Row(text.data() + i, lead ? 2 : 1, rows);
            i += lead ? 2 : 1;
        }
    }

private:
    void Row(const char* bytes, std::size_t count, std::string& rows) const {
        AppendCharacterCell(rows, bytes, count);
        for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
            rows += '\t';
            rows += CodeGroupOf(bytes, count, {static_cast<zentab::CodeType>(type), radix_});
        }
        rows += '\n';
    }

    zentab::Radix radix_;
    int lead_ = -1;  // a lead byte whose trail is in the next piece
};

int TableMode(const Options& options, const Streams& streams) {
    // Small blocks: each character's row is many times its size.
    TextReader reader(streams.in, options.utf8, 1 << 14);
    Sink sink(streams.out, options.utf8);
    Table table(options.form.radix);
    std::string text, rows = "char\tascii\tquwei\tgb2312\tbig5\tgbk\tunicode\tutf8\tutf16\n";
    for (;;) {
        const TextReader::Result result = reader.Next(text);
        if (result == TextReader::Failed) {
            return ReadFailed(streams, reader);
        }
        table.Rows(text, result == TextReader::End, rows);
        if (!sink.Write(rows)) {
            return WriteFailed(streams);
        }
        rows.clear();
        if (result == TextReader::End) {
            return 0;
        }
    }
}

// Splits the input into groups at runs of spaces, tabs and line breaks and
// decodes each, keeping the place of each group for messages.
class Decoder {
public:
    Decoder(const Options& options, const Streams& streams)
        : options_(options), streams_(streams) {}

    // Decodes the groups that end in `size` bytes of input into `characters`;
    // false after a message about a bad group.
    bool Feed(const char* bytes, std::size_t size, std::string& characters) {
        for (std::size_t i = 0; i < size; ++i) {
            const char byte = bytes[i];
            if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') {
                if (!group_.empty() && !Decode(characters)) {
                    return false;
                }
            } else {
                if (group_.empty()) {
                    start_ = position_;
                }
                if (group_.size() < kLongest) {
                    group_ += byte;
                } else {
                    tooLong_ = true;
                }
            }
            Move(static_cast<unsigned char>(byte));
        }
        return true;
    }
    bool End(std::string& characters) { return group_.empty() || Decode(characters); }

private:
    // Longer than any group, shorter than a message should quote.
    static constexpr std::size_t kLongest = 40;

    void Move(unsigned char byte) {
        if (byte == '\n') {
            ++position_.line;
            position_.column = 1;
            trail_ = false;
        } else if (options_.utf8) {
            position_.column += (byte & 0xC0) != 0x80;
        } else if (trail_) {
            trail_ = false;
        } else {
            trail_ = IsLeadByte(byte);
            ++position_.column;
        }
    }

    bool Decode(std::string& characters) {
        const Decoded result =
            tooLong_ ? Decoded::NotACode
                     : DecodeCode(group_.data(), group_.size(), options_.form, character_);
        if (result != Decoded::Character) {
            const std::string where = std::string(streams_.name) + ": line " +
                                      std::to_string(start_.line) + ", column " +
                                      std::to_string(start_.column) + ": ";
            const std::string quoted = "\"" + group_ + (tooLong_ ? "...\"" : "\"");
            const std::string form = std::string(zentab::NameOf(options_.form.type)) + " code in " +
                                     zentab::NameOf(options_.form.radix);
            Fail(streams_,
                 where + (result == Decoded::NotACode
                              ? quoted + " is not a " + form
                              : "no character of code page 936 has the " + form + " " + quoted));
            return false;
        }
        characters += character_;
        group_.clear();
        return true;
    }

    const Options& options_;
    const Streams& streams_;
    std::string group_;
    bool tooLong_ = false;
    Position position_, start_;
    bool trail_ = false;  // the next byte is the trail of a pair
    std::string character_;
};

int DecodeMode(const Options& options, const Streams& streams) {
    constexpr std::size_t kBlock = 1 << 16;
    Sink sink(streams.out, options.utf8);
    Decoder decoder(options, streams);
    std::vector<char> block(kBlock);
    std::string characters;
    bool start = true;
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(block.data(), 1, kBlock, streams.in);
        if (std::ferror(streams.in)) {
            return Fail(streams, std::string("cannot read ") + streams.name + ": " + SystemError());
        }
        // A byte-order mark is not part of the text.
        const std::size_t skip = start && options.utf8 ? ByteOrderMarkLength(block.data(), got) : 0;
        start = false;
        characters.clear();
        const bool ok = decoder.Feed(block.data() + skip, got - skip, characters) &&
                        (got == kBlock || decoder.End(characters));
        // What was decoded before a bad group is written, as iconv does.
        if (!sink.Write(characters)) {
            return WriteFailed(streams);
        }
        if (!ok) {
            return 1;
        }
        if (got < kBlock) {
            return 0;
        }
    }
}

}  // namespace

bool MayFail(const Options& options) {
    return options.utf8 || options.mode == Mode::Decode;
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
