#pragma once
// CFileDialog: the system's Open and Save dialogs.

#include <string>

#include "win/wnd.h"

class CFileDialog {
public:
    // `filter` is label|pattern pairs separated by '|' and ended by "||".
    CFileDialog(bool openFileDialog, const std::string& filter, DWORD flags,
                CWnd* parent = nullptr);

    // IDOK when a file was chosen; goes through the prompts seam.
    INT_PTR DoModal();
    std::string GetPathName() const { return m_path; }

    bool IsOpenDialog() const { return m_open; }
    const std::string& Filter() const { return m_filter; }
    DWORD Flags() const { return m_flags; }
    void SetPathName(const std::string& path) { m_path = path; }

    // The real dialog, for the seam's system implementation.
    INT_PTR RunSystemDialog();

private:
    bool m_open;
    std::string m_filter;
    DWORD m_flags;
    CWnd* m_parent;
    std::string m_path;
};
