#pragma once
// The file name that exported codes are written to.

#include <string>

// The chosen path (code page 936) lower-cased, letters A to Z only, with
// ".txt" appended unless it already ends in "txt".
std::string ExportPath(const std::string& chosen);
