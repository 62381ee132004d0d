/*
 * Converts between UTF-8 and UTF-16 and answers questions about byte positions in UTF-8 text.
 * Decoding in both Utf8ToUtf16 and Utf8OffsetOfUnit goes through Decode, which accepts or refuses
 * one whole character at a time, so the two agree on where characters begin. Utf16ToUtf8 goes the
 * other way and replaces what UTF-8 cannot express instead of failing. IncompleteTail looks at
 * lead bytes only, through SequenceLength, to tell how much of a chunk's end to hold back until
 * more bytes come. Nothing is kept between calls.
 */
#include "cli/utf8.h"

#include <cstring>

#include "render/text.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence that `first` begins; 0 when it begins none.
std::size_t SequenceLength(unsigned char first) {
    // C0 and C1 could only begin overlong forms, and F5 and above only values past U+10FFFF, so
    // they begin nothing. The ranges must stay the same as those in Decode.
    return first < 0x80                     ? 1
           : first >= 0xC2 && first <= 0xDF ? 2
           : first >= 0xE0 && first <= 0xEF ? 3
           : first >= 0xF0 && first <= 0xF4 ? 4
                                            : 0;
}

// Decodes the character at `i`; returns its length, or 0 when malformed.
std::size_t Decode(const char* text, std::size_t size, std::size_t i, char32_t& code) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text) + i;
    std::size_t left = size - i;
    unsigned char first = s[0];
    std::size_t length;
    char32_t minimum;
    if (first < 0x80) {
        code = first;
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        // `minimum` is the smallest value that needs this length; a smaller result is an overlong
        // form, refused below.
        length = 2, code = first & 0x1F, minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, code = first & 0x0F, minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, code = first & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so that a sequence cut off by the end of the text is never read
    // past it.
    if (left < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!IsContinuation(s[k])) {
            return 0;
        }
        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
        code = code << 6 | (s[k] & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 gives 0, ED A0 80 gives D800 and F4 90
    // 80 80 gives 110000.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

zentab::Outcome Utf8ToUtf16(const char* text, std::size_t size, std::u16string& out) {
    out.clear();
    // Enough for any input: one to three bytes give one unit, and four bytes give two.
    out.reserve(size);
    for (std::size_t i = 0; i < size;) {
        char32_t code;
        std::size_t length = Decode(text, size, i, code);
        if (length == 0) {
            // The offset is in bytes, and `out` keeps the units decoded before it.
            return zentab::Stopped(zentab::Fault::InvalidUtf8, i);
        }
        if (code >= 0x10000) {
            // U+1F600 leaves F600, whose upper ten bits 3D give D83D and lower ten bits 200 give
            // DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | code >> 10));
            out.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return zentab::Done(out.size());
}

std::size_t Utf8OffsetOfUnit(const char* text, std::size_t size, std::size_t unit) {
    std::size_t i = 0;
    // In "a中b" unit 2 is at byte 4, after one byte and three. A unit that is the second half of a
    // pair gives the offset after its character, and a unit past the end gives `size`.
    for (std::size_t units = 0; i < size && units < unit;) {
        char32_t code;
        std::size_t length = Decode(text, size, i, code);
        if (length == 0) {
            break;
        }
        units += code >= 0x10000 ? 2 : 1;
        i += length;
    }
    return i;
}

void Utf16ToUtf8(const std::u16string& text, std::string& out) {
    out.clear();
    // Only a first guess, as one unit can take three bytes; the string grows when it must.
    out.reserve(text.size() * 3 / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // The next unit is looked at only if there is one, so a high surrogate at the end falls
        // through to the replacement below. The join moves `i` onto the low half, which the loop
        // then steps over.
        if (zentab::IsHighSurrogate(code) && i + 1 < text.size() &&
            zentab::IsLowSurrogate(text[i + 1])) {
            code = zentab::JoinSurrogates(code, text[++i]);
        } else if (zentab::IsSurrogate(code)) {
            code = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | code >> 6));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | code >> 12));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | code >> 18));
            out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
}

std::size_t ByteOrderMarkLength(const char* text, std::size_t size) {
    return size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

std::size_t IncompleteTail(const char* text, std::size_t size) {
    // Three bytes back are enough, since a lead byte four back has all the bytes it can need. For
    // a text ending in E4 B8, the lead E4 is two back and begins three bytes, so the result is 2.
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char byte = static_cast<unsigned char>(text[size - back]);
        if (!IsContinuation(byte)) {
            // A byte that begins no sequence has length 0 and so is not held back; decoding then
            // reports it.
            return SequenceLength(byte) > back ? back : 0;
        }
    }
    return 0;
}
