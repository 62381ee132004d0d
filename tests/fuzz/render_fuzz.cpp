// Arbitrary bytes in every code type and radix. Checks that
// nothing outside the text is read (the text sits in a heap block of exactly
// its size) and that the code text splits into one piece per character: a code
// group of the form's shape or the character's own bytes, with a separator
// space exactly where one belongs; and that the same text rendered as a
// stream in two pieces, with the index, agrees with it, as do its measured
// length, its continuation from a character boundary and each character's
// group alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "render/codes.h"
#include "render/lead_byte.h"

namespace {

using zentab::CodeType;
using zentab::Form;
using zentab::Radix;

[[noreturn]] void Fail() {
    std::abort();
}
void Check(bool condition) {
    if (!condition) {
        Fail();
    }
}

struct Parser {
    const std::string& codes;
    std::size_t at = 0;
    Radix radix;

    int Base() const {
        return radix == Radix::Binary    ? 2
               : radix == Radix::Octal   ? 8
               : radix == Radix::Decimal ? 10
                                         : 16;
    }
    int Width() const { return radix == Radix::Binary ? 8 : radix == Radix::Hex ? 2 : 3; }

    // Reads `digits` digits of the radix; returns the value or -1.
    long Digits(int digits, int base) {
        long value = 0;
        for (int i = 0; i < digits; ++i, ++at) {
            if (at >= codes.size()) {
                return -1;
            }
            char c = codes[at];
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
            if (digit >= base) {
                return -1;
            }
            value = value * base + digit;
        }
        return value;
    }
    bool Byte(char c) {
        if (at < codes.size() && codes[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // A group of `fields` byte fields of `width` digits, with colons if asked,
    // closed by a space. Every field must hold a value up to `most`.
    bool Group(int fields, int width, bool colons, long most = 255) {
        for (int i = 0; i < fields; ++i) {
            if (i > 0 && colons && !Byte(':')) {
                return false;
            }
            long value = Digits(width, Base());
            if (value < 0 || value > most) {
                return false;
            }
        }
        return Byte(' ');
    }
    bool Copied(const unsigned char* bytes, std::size_t count) {
        if (codes.compare(at, count, reinterpret_cast<const char*>(bytes), count) != 0) {
            return false;
        }
        at += count;
        return true;
    }
};

// Checks the piece of a two-byte character at the parser's position.
void CheckDouble(Parser& p, CodeType type, const unsigned char* bytes, std::size_t count) {
    std::size_t start = p.at;
    const int w = p.Width();
    const bool colon = p.radix != Radix::Hex;
    bool ok = false;
    switch (type) {
        case CodeType::Ascii:
            ok = p.Group(2, w, true);
            break;
        case CodeType::QuWei:
            ok = p.radix == Radix::Decimal ? p.Group(2, 2, false, 94) : p.Group(2, w, colon, 94);
            break;
        case CodeType::Utf8:  // one, two or three bytes
            for (int fields = 1; fields <= 3 && !ok; ++fields) {
                p.at = start;
                ok = p.Group(fields, w, colon);
            }
            break;
        case CodeType::Gb18030:  // two or four bytes
            ok = p.Group(2, w, colon) || (p.at = start, p.Group(4, w, colon));
            break;
        default:
            ok = p.Group(2, w, colon);
    }
    // Code types with a test copy what fails it; GB 18030 copies what code
    // page 936 does not define.
    if (!ok && (type == CodeType::QuWei || type == CodeType::Gb2312 || type == CodeType::Big5 ||
                type == CodeType::Gb18030)) {
        p.at = start;
        ok = p.Copied(bytes, count);
    }
    Check(ok);
}

// Checks the piece of a four-byte character: a group of two to four byte
// fields (three only in Unicode), or the character copied.
void CheckFour(Parser& p, CodeType type, const unsigned char* bytes) {
    const std::size_t start = p.at;
    const int w = p.Width();
    const bool colon = p.radix != Radix::Hex;
    bool ok = type != CodeType::Ascii && type != CodeType::QuWei && type != CodeType::Gb2312 &&
              type != CodeType::Gbk;
    if (ok) {
        ok = false;
        for (int fields = 2; fields <= 4 && !ok; ++fields) {
            p.at = start;
            ok = p.Group(fields, w, colon);
        }
    }
    if (!ok) {
        p.at = start;
        ok = p.Copied(bytes, 4);
    }
    Check(ok);
}

void CheckSingle(Parser& p, CodeType type, unsigned char byte) {
    const int w = p.Width();
    // 0x80 and 0xFF take the groups of their units, U+20AC and U+F8F5.
    const bool colon = p.radix != Radix::Hex;
    if (byte >= 0x80 && type != CodeType::Ascii) {
        if (type == CodeType::Unicode || type == CodeType::Utf16) {
            Check(p.Group(2, w, colon));
            return;
        }
        if (type == CodeType::Utf8) {
            Check(p.Group(3, w, colon));
            return;
        }
        if (type == CodeType::Gb18030) {  // A2E3 and a four-byte code
            Check(p.Group(byte == 0x80 ? 2 : 4, w, colon));
            return;
        }
    }
    switch (type) {
        case CodeType::Ascii:
        case CodeType::Utf8:
            Check(p.Group(1, w, false));
            break;
        case CodeType::Unicode:
        case CodeType::Utf16:
            Check(p.Group(2, w, false));
            break;
        default:
            Check(p.Copied(&byte, 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const Form form = {static_cast<CodeType>(data[0] % zentab::kCodeTypeCount),
                       static_cast<Radix>(data[1] % zentab::kRadixCount)};
    const std::size_t length = size - 2;
    std::unique_ptr<char[]> text(new char[length]);
    std::memcpy(text.get(), data + 2, length);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.get());

    std::string codes = "previous";
    RenderCodes(text.get(), length, codes, form);

    // The same text as a stream, cut where the first byte of the text says,
    // with the index, gives the same code text and one group per character.
    CodeStream stream(form);
    CodeText streamed;
    CodeIndex index;
    // Three pieces, so that a four-byte code may be split twice.
    const std::size_t cut = length > 0 ? bytes[0] % length : 0;
    const std::size_t second = length > 1 ? cut + bytes[1] % (length - cut) : cut;
    stream.Write(text.get(), cut, streamed, &index);
    stream.Write(text.get() + cut, second - cut, streamed, &index);
    stream.Write(text.get() + second, length - second, streamed, &index);
    stream.Finish(streamed, &index);
    Check(streamed == codes);
    // Measured without rendering, the same length.
    Check(CodeTextSize(text.get(), length, form) == codes.size());

    // Rendered from a character boundary on, continuing the codes before it,
    // the same code text.
    std::size_t boundary = 0;
    while (boundary < cut) {
        boundary += CharacterLength(text.get(), length, boundary);
    }
    CodeText continued;
    RenderCodes(text.get(), boundary, continued, form);
    CodeStream rest(form, continued);
    rest.Write(text.get() + boundary, length - boundary, continued);
    rest.Finish(continued);
    Check(continued == codes);

    Parser p{codes, 0, form.radix};
    std::size_t characters = 0;
    for (std::size_t i = 0; i < length;) {
        const std::size_t begin = p.at;
        ++characters;
        Check(index.size() >= characters);
        // Each character's group alone is the piece the index names, or the
        // character itself where it is copied.
        const std::size_t count = CharacterLength(text.get(), length, i);
        const std::string_view group = CodeGroupOf(text.get() + i, count, form);
        Check(index.size() >= characters &&
              codes.compare(index[characters - 1].begin,
                            index[characters - 1].end - index[characters - 1].begin,
                            group.empty() ? std::string_view(text.get() + i, count) : group) == 0);
        if (!IsLeadByte(bytes[i])) {
            // A single-byte character's group takes the separator after a
            // copied character, as a pair does; a copied one never does.
            std::size_t start = begin;
            if (!group.empty() && p.at > 0 && codes[p.at - 1] != ' ') {
                Check(p.Byte(' '));
                start = p.at;
            }
            CheckSingle(p, form.type, bytes[i]);
            Check(index[characters - 1].begin == start && index[characters - 1].end <= p.at);
            ++i;
            continue;
        }
        // The separator: exactly when the code text so far ends in a non-space.
        if (p.at > 0 && codes[p.at - 1] != ' ') {
            Check(p.Byte(' '));
        }
        const std::size_t start = p.at;
        if (count == 4) {
            CheckFour(p, form.type, bytes + i);
        } else {
            CheckDouble(p, form.type, bytes + i, count);
        }
        Check(index[characters - 1].begin == start && index[characters - 1].end <= p.at);
        i += count == 4 ? 4 : 2;
    }
    Check(p.at == codes.size());
    Check(index.size() == characters);
    return 0;
}
