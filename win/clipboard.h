#pragma once
// The clipboard's text, code page 936 on this side. Each call opens the
// clipboard and closes it again before it returns.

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

    // The Unicode text, else the 8-bit text in the system's code page. A
    // text over `maxBytes` (code page 936) is refused before it is converted
    // whole; `text` changes only when one is read.
    ReadResult ReadText(std::string& text,
                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;
    // Replaces the clipboard's content with `text`: as Unicode text, as
    // 8-bit text in code page 936 and with the Chinese (PRC) locale, so that
    // every reader gets these characters whatever the input language.
    bool WriteText(std::string_view cp936) const;

private:
    HWND m_owner;
};
