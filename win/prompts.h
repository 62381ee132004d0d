#pragma once
// The modal parts of the program (message boxes, file dialogs) go through this
// seam, so tests can answer them without a user.

#include <windows.h>

#include <string>

class CFileDialog;

class CPrompts {
public:
    virtual ~CPrompts() = default;
    virtual int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                           UINT type);
    // Returns IDOK with the dialog's path set, or IDCANCEL.
    virtual INT_PTR RunFileDialog(CFileDialog& dialog);
};

// The prompts in use: the real ones unless a test has put its own in place.
CPrompts& Prompts();
// Puts `prompts` in place; null restores the real ones.
void SetPrompts(CPrompts* prompts);
