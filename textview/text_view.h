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
// NMMOUSE whose dwItemSpec is the position of the character under the pointer
// and whose dwHitInfo is the same position as a byte offset of its code page
// 936 text.
//
// The text is code page 936 inside, as the program's code texts are; every
// character of it is one UTF-16 unit in the messages of an edit box.

#include <windows.h>

#include <cstddef>

// The window class, for dialog templates and CreateWindowExW.
constexpr wchar_t kTextViewClass[] = L"ZentabTextView";

// Registers the class with `instance`; again for the same instance does no harm.
// Must run before a dialog whose template names the class is created.
bool RegisterTextView(HINSTANCE instance);

// Beyond an edit box: the text as code page 936 bytes, positions as byte
// offsets that fall between characters. A text the view cannot hold is not
// taken: the view keeps its old text whole, answers FALSE and tells its
// parent with EN_ERRSPACE.
//
// The whole text: wParam the byte count, lParam the bytes. Caret at the start.
constexpr UINT TVM_SETCODES = WM_USER + 0x100;
// lParam a TextViewReplacement: one span replaced, caret after the new bytes.
constexpr UINT TVM_REPLACECODES = WM_USER + 0x101;
// Selects [wParam, lParam) and scrolls it into view; the caret at lParam.
constexpr UINT TVM_SELECTCODES = WM_USER + 0x102;

struct TextViewReplacement {
    std::size_t begin;
    std::size_t end;
    const char* bytes;
    std::size_t size;
};
