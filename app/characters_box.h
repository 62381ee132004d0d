#pragma once
// The characters box stays the platform's edit control: typing, input methods
// and undo are its own. An edit control does not say when its selection
// moves, so this object looks at the selection after each message that can
// move it (keys, mouse, the program's EM_SETSEL or a new text) and tells the
// parent with a WM_COMMAND of kSelectionChange.

#include "win/controls.h"

// A notification code of its own, clear of the edit box's EN_ codes.
constexpr WORD kSelectionChange = 0x7A00;

class CCharactersBox : public CEdit {
protected:
    bool OnMessage(Message& m) override;

private:
    DWORD m_start = 0;
    DWORD m_end = 0;
};
