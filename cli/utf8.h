#pragma once
// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF) to and
// from UTF-16, for the command line's --utf8 mode.

#include <cstddef>
#include <string>

#include "render/outcome.h"

// Decodes `size` bytes at `text`: the count of units in `out`, or InvalidUtf8
// with the offset of the first malformed sequence.
zentab::Outcome Utf8ToUtf16(const char* text, std::size_t size, std::u16string& out);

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
