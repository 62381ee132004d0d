#pragma once
// Conversion at the window boundary: windows are Unicode, while character and
// code text stay code page 936 bytes inside, whatever the system's code page.

#include <windows.h>

#include <string>
#include <string_view>

// Any code page to UTF-16 and back; the two below are these with code page 936.
std::wstring ToWide(std::string_view bytes, UINT codePage);
std::string FromWide(std::wstring_view text, UINT codePage);

std::wstring Widen(std::string_view cp936);
std::string Narrow(std::wstring_view text);

// Code page 936 bytes of a UTF-8 literal, for the program's own Chinese texts.
std::string FromUtf8(std::string_view utf8);

// A window's whole text.
std::wstring WindowText(HWND window);
