#pragma once
// Conversion at the window boundary: windows are Unicode, while character and
// code text stay code page 936 bytes inside, whatever the system's code page.

#include <string>
#include <string_view>

std::wstring Widen(std::string_view cp936);
std::string Narrow(std::wstring_view text);

// Code page 936 bytes of a UTF-8 literal, for the program's own Chinese texts.
std::string FromUtf8(std::string_view utf8);
