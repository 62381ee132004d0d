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
// The text is code page 936 inside, as the program's code texts are, with the
// four-byte codes that a decoder given by TVM_SETFOURDECODER knows. A
// character is one UTF-16 unit in the messages of an edit box, or two for one
// above U+FFFF; no position falls between those two. The text is the view's
// own (WM_SETTEXT, TVM_SETCODES) or read where it lies (TVM_SHOWSOURCE).

#include <windows.h>

#include <cstddef>

#include "textview/text_source.h"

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

// The text of `lParam`, a const TextSource* that outlives the view or the
// next TVM_SHOWSOURCE, read where it lies and never copied; again after the
// source changed whole. Caret at the start. FALSE (and EN_ERRSPACE): no room
// for the view's lines, and the view is empty.
constexpr UINT TVM_SHOWSOURCE = WM_USER + 0x103;
// lParam a TextViewSourceChange: the source replaced its bytes [from, oldTo)
// with `newLength` bytes and the view follows; caret after them. The view
// always ends showing the source's text as it is: a change it has no room to
// follow is read whole again, and without room even for that the view is
// empty and answers FALSE. Of another source than the one shown, it shows
// that source whole.
constexpr UINT TVM_SOURCECHANGED = WM_USER + 0x104;
// lParam a TextViewDecodeFour, or null: which four bytes (a lead byte, a digit,
// a lead byte, a digit) are one character, and its UTF-16 units.
constexpr UINT TVM_SETFOURDECODER = WM_USER + 0x105;

struct TextViewSourceChange {
    const TextSource* source;
    std::size_t from;
    std::size_t oldTo;
    std::size_t newLength;
};

// The units of the character into `units` (room for two) and their count, 1
// or 2; 0 when the four bytes are not a defined code.
using TextViewDecodeFour = int (*)(const unsigned char* bytes, wchar_t* units);
