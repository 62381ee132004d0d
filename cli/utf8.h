#pragma once
// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF) to and
// from UTF-16, for the command line's --utf8 mode.

#include <cstddef>
#include <string>

// Decodes `text`; on a malformed sequence returns false and sets `badByte` to
// its offset.
bool Utf8ToUtf16(const std::string& text, std::u16string& out, std::size_t& badByte);

// The byte offset in valid UTF-8 `text` of the character that starts UTF-16
// unit `unit` of its decoding.
std::size_t Utf8OffsetOfUnit(const std::string& text, std::size_t unit);

void Utf16ToUtf8(const std::u16string& text, std::string& out);

// Line and column (from 1, counted in characters) of byte `offset` of valid
// UTF-8 `text`.
void LineAndColumn(const std::string& text, std::size_t offset, std::size_t& line,
                   std::size_t& column);
