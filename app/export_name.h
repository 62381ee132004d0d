#pragma once
// The file name that exported codes are written to.

#include <string>

// The chosen path with its file name lower-cased, letters A to Z only, and
// ".txt" appended unless the name already ends in "txt". The folder stays as
// chosen: on a file system that tells letter case apart it is another folder.
std::wstring ExportPath(const std::wstring& chosen);
