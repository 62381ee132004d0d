#pragma once
// The code rendering engine: character text in code page 936 in, code text out.
// Pure: it knows nothing of windows and keeps nothing between calls.

#include <cstddef>
#include <string>

// Bytes in code page 936, as the characters box holds them.
using CharacterText = std::string;
// The rendered codes; copied characters keep their code page 936 bytes.
using CodeText = std::string;

// The order of the code-type radio buttons; stored as the setting "type".
enum CodeType : int {
    Ascii = 0,
    QuWei = 1,
    Gb2312 = 2,
    Big5 = 3,
    Gbk = 4,
    Unicode = 5,
    Utf8 = 6,
    Utf16 = 7,
};

// The order of the radix radio buttons; stored as the setting "sys".
enum Radix : int {
    Binary = 0,
    Octal = 1,
    Decimal = 2,
    Hex = 3,
};

// Replaces `output` with the codes of `input`. `codeType` and `radix` are the
// indices of the two radio groups, -1 when none is checked; any value out of
// range renders an empty code text.
void RenderCodes(const CharacterText& input, CodeText& output, int codeType, int radix);

// The same for the `size` bytes at `text`, which need not be zero-terminated;
// nothing outside them is read.
void RenderCodes(const char* text, std::size_t size, CodeText& output, int codeType, int radix);
