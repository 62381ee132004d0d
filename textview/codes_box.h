#pragma once
// The main window's codes box: the text view driven with code page 936 code
// text and byte offsets, so its owner never converts or copies the whole code
// text to change a part of it.

#include <cstddef>
#include <string_view>

#include "win/controls.h"

class CCodesBox : public CEdit {
public:
    // The whole code text. False: not taken (too large to hold), and the box
    // still shows its old text, whole.
    bool SetCodes(std::string_view cp936);
    // Replaces the bytes [byteBegin, byteEnd) of the shown code text, which
    // must fall between characters. False: not taken, nothing changed.
    bool ReplaceCodes(std::size_t byteBegin, std::size_t byteEnd, std::string_view cp936);
    // Selects [byteBegin, byteEnd) and scrolls the selection into view.
    void SelectCodes(std::size_t byteBegin, std::size_t byteEnd);

    // Of the box's NM_DBLCLK notice: the byte offset of the character under
    // the pointer (dwItemSpec has it in UTF-16 units).
    static std::size_t DoubleClickedByte(const NMMOUSE& notice) {
        return static_cast<std::size_t>(notice.dwHitInfo);
    }
};
