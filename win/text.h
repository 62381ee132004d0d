#pragma once
// Conversion at the window boundary: windows are Unicode, while character and
// code text stay the program's text inside (code page 936 extended by
// GB 18030's four-byte codes, render/text.h), whatever the system's code page.
// Every text that goes into or comes out of a window passes Widen and Narrow,
// which lose nothing: each scalar value, and each lone surrogate, is one
// character of the text and back.

#include <windows.h>

#include <string>
#include <string_view>

// Any code page to UTF-16 and back, for bytes that are not the program's text
// (the 8-bit clipboard in the system's code page, UTF-8 literals).
std::wstring ToWide(std::string_view bytes, UINT codePage);
std::string FromWide(std::wstring_view text, UINT codePage);

// The program's text to a window's UTF-16 and back, without "?" or best fit.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// The program's text of a UTF-8 literal, for the program's own Chinese texts.
std::string FromUtf8(std::string_view utf8);

// A window's whole text.
std::wstring WindowText(HWND window);
