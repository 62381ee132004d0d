#pragma once
// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF) to and
// from UTF-16, for the command line's --utf8 mode.

#include <cstddef>
#include <string>

// Decodes `size` bytes at `text`; on a malformed sequence returns false and
// sets `badByte` to its offset.
bool Utf8ToUtf16(const char* text, std::size_t size, std::u16string& out, std::size_t& badByte);

// The byte offset in valid UTF-8 `text` of the character that starts UTF-16
// unit `unit` of its decoding.
std::size_t Utf8OffsetOfUnit(const char* text, std::size_t size, std::size_t unit);

void Utf16ToUtf8(const std::u16string& text, std::string& out);

// How many bytes the byte-order mark at the start of `text` takes: 3, or 0
// when it has none.
std::size_t ByteOrderMarkLength(const char* text, std::size_t size);

// How many bytes at the end of `text` begin a sequence that the next bytes
// may complete: 0..3.
std::size_t IncompleteTail(const char* text, std::size_t size);

// A place in a text, from 1, columns counted in characters.
struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};

// Moves `position` over `size` bytes of UTF-8.
void Advance(Position& position, const char* text, std::size_t size);
