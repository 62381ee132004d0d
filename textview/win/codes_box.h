#pragma once
// The main window's codes box: the text view reading the code text where its
// owner keeps it, told of each change after the owner made it, so the code
// text is held once and never converted or copied whole to change a part.

#include <cstddef>

#include "textview/text_source.h"
#include "win/controls.h"

class CCodesBox : public CEdit {
public:
    // Shows `codes`, which must outlive the box or the next Attach.
    bool Attach(const TextSource& codes);
    // The codes replaced their bytes [from, oldTo) with `newLength` bytes.
    // The box then shows them as they are; false: it had no room even to
    // read them whole again, and is empty.
    bool CodesReplaced(std::size_t from, std::size_t oldTo, std::size_t newLength);
    // The codes changed whole.
    bool CodesReset();
    // Selects [byteBegin, byteEnd) and scrolls the selection into view.
    void SelectCodes(std::size_t byteBegin, std::size_t byteEnd);

    // Of the box's NM_DBLCLK notice: the byte offset of the character under
    // the pointer (dwItemSpec has it in UTF-16 units).
    static std::size_t DoubleClickedByte(const NMMOUSE& notice) {
        return static_cast<std::size_t>(notice.dwHitInfo);
    }

private:
    const TextSource* m_source = nullptr;
};
