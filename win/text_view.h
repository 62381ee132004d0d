#pragma once
// A read-only text view that speaks the messages of a read-only multi-line
// edit box (WM_SETTEXT, EM_SETSEL, EM_REPLACESEL, EM_LINEINDEX, ...), so code
// written for an edit box drives it unchanged.
//
// Wine's edit and rich edit controls take time that grows with the square of a
// paragraph's length to lay it out, which for long code texts means minutes.
// This view wraps in one pass from a cache of the font's advances, re-wraps
// after a replacement only until the lines fall in step again, and paints only
// the lines on screen.
//
// Beyond an edit box: the selection stays visible without the focus (in a
// paler colour), Tab into the view keeps it, and a double-click, after
// selecting the word under the pointer, tells the parent with NM_DBLCLK in an
// NMMOUSE whose dwItemSpec is the position of the character under the pointer.

#include <windows.h>

// The window class, for dialog templates and CreateWindowExW.
constexpr wchar_t kTextViewClass[] = L"ZentabTextView";

// Registers the class with `instance`; again for the same instance does no harm.
// Must run before a dialog whose template names the class is created.
bool RegisterTextView(HINSTANCE instance);
