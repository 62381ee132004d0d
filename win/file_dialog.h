#pragma once
// CFileDialog: the system's Open and Save dialogs.

#include <windows.h>

#include <string>

class CWnd;

class CFileDialog {
public:
    enum Options : DWORD {
        kHideReadOnly = 0x0004,     // no read-only check box
        kOverwritePrompt = 0x0002,  // Save asks before taking an existing file's name
    };

    // `filter` (code page 936) is label|pattern pairs separated by '|' and
    // ended by "||".
    CFileDialog(bool openFileDialog, const std::string& filter, DWORD options,
                CWnd* parent = nullptr);

    // IDOK when a file was chosen; goes through the prompts seam.
    INT_PTR DoModal();
    const std::wstring& GetPathName() const { return m_path; }

    bool IsOpenDialog() const { return m_open; }
    const std::string& Filter() const { return m_filter; }
    DWORD Options() const { return m_options; }
    void SetPathName(const std::wstring& path) { m_path = path; }

    // The real dialog, for the seam's system implementation. A failure of
    // the dialog itself is reported, and counts as Cancel.
    INT_PTR RunSystemDialog();

private:
    bool m_open;
    std::string m_filter;
    DWORD m_options;
    CWnd* m_parent;
    std::wstring m_path;
};
