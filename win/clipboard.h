#pragma once
// The clipboard's text. On this side it is the program's text: code page 936
// extended by GB 18030's four-byte codes, so every character goes through
// whole. Each call opens the clipboard and closes it again before it returns.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "win/wnd.h"

class CClipboard {
public:
    enum class ReadResult { Read, NoText, TooLarge };

    explicit CClipboard(const CWnd& owner) : m_owner(owner.m_hWnd) {}
    // For a window that has no object of the layer, such as a control.
    explicit CClipboard(HWND owner) : m_owner(owner) {}

    // The Unicode text as it is (a lone surrogate too), else the 8-bit text
    // in the system's code page. A text over `maxBytes` of the program's text
    // is refused before it is converted whole; `text` changes only when one
    // is read.
    ReadResult ReadText(std::string& text,
                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;
    // Replaces the clipboard's content with `text` as Unicode text; and, when
    // every character of it is one of code page 936, as 8-bit text in code
    // page 936 with the Chinese (PRC) locale, so that an 8-bit reader gets
    // these characters whatever the input language. A text that code page
    // 936 cannot hold gets no 8-bit form, which could only say "?".
    bool WriteText(std::string_view text) const;
    // The same for a window's UTF-16 text.
    bool WriteUnicode(std::wstring_view text) const;

private:
    // The 8-bit form `ansi` goes on only `withAnsi`.
    bool Write(std::wstring_view unicode, std::string_view ansi, bool withAnsi) const;

    HWND m_owner;
};
