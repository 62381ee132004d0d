#include "win/file_dialog.h"

#include <commdlg.h>

#include "win/app.h"
#include "win/prompts.h"
#include "win/text.h"

CFileDialog::CFileDialog(bool openFileDialog, const std::string& filter, DWORD flags, CWnd* parent)
    : m_open(openFileDialog), m_filter(filter), m_flags(flags), m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    return Prompts().RunFileDialog(*this);
}

INT_PTR CFileDialog::RunSystemDialog() {
    std::wstring filter = Widen(m_filter);
    for (wchar_t& c : filter) {
        if (c == L'|')
            c = L'\0';
    }
    wchar_t path[MAX_PATH] = {};
    CWnd* owner = m_parent ? m_parent : AfxGetMainWnd();

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner ? owner->m_hWnd : nullptr;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = MAX_PATH;
    request.Flags = m_flags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (m_open)
        request.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;

    BOOL chosen = m_open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!chosen)
        return IDCANCEL;
    m_path = Narrow(path);
    return IDOK;
}
