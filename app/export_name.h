#pragma once
// The file that exported codes are written to: its name and its bytes.

#include <string>
#include <string_view>

// The chosen path with its file name lower-cased, letters A to Z only, and
// ".txt" appended unless the name already ends in "txt". The folder stays as
// chosen: on a file system that tells letter case apart it is another folder.
std::wstring ExportPath(const std::wstring& chosen);

// The bytes an export writes for `codes`: the codes as they stand, code page
// 936, when every character of them is one of its; otherwise all of them in
// UTF-8 behind a byte-order mark, made in `utf8`, so that no character is
// lost and no reader takes the file for code page 936. A lone surrogate
// (copied from a broken text) has no UTF-8 form: it is written as U+FFFD, and
// `replaced` counts them, for the user to be told.
std::string_view ExportedBytes(std::string_view codes, std::string& utf8, std::size_t& replaced);
