/*
 * Shows the system's Open or Save dialog and keeps the chosen path. DoModal hands the object to
 * the current prompts, whose default calls back into RunSystemDialog. There, Cancel and failure
 * both return IDCANCEL and leave the stored path as it was.
 */
#include "win/file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "win/app.h"
#include "win/prompts.h"
#include "win/strings.h"
#include "win/text.h"
#include "win/wnd.h"

static_assert(CFileDialog::kHideReadOnly == OFN_HIDEREADONLY &&
              CFileDialog::kOverwritePrompt == OFN_OVERWRITEPROMPT);

namespace {
// The longest path the system takes, with its terminator.
constexpr DWORD kPathUnits = 32768;
}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, const std::string& filter, DWORD options,
                         CWnd* parent)
    : m_open(openFileDialog), m_filter(filter), m_options(options), m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    return Prompts().RunFileDialog(*this);
}

INT_PTR CFileDialog::RunSystemDialog() {
    std::wstring filter = Widen(m_filter);
    // "Text|*.txt||" becomes Text, *.txt and an empty string, the double null that ends the list.
    for (wchar_t& c : filter) {
        if (c == L'|') {
            c = L'\0';
        }
    }
    // The zeroed buffer opens the dialog with no name filled in; a path set earlier is not
    // offered.
    std::vector<wchar_t> path(kPathUnits, L'\0');
    CWnd* owner = m_parent ? m_parent : AfxGetMainWnd();

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner ? owner->m_hWnd : nullptr;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = path.data();
    request.nMaxFile = kPathUnits;
    request.Flags = m_options | OFN_EXPLORER | OFN_ENABLESIZING;
    if (m_open) {
        request.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    }

    BOOL chosen = m_open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!chosen) {
        // Zero is the user's Cancel; anything else is the dialog's own failure.
        if (DWORD error = CommDlgExtendedError()) {
            // The longest code, 0x and eight digits, takes 11 units with its terminator.
            wchar_t code[16];
            wsprintfW(code, L"0x%04X", error);
            AfxMessageBox(FormatText(IDS_LAYER_FILE_DIALOG_ERROR, code), MB_OK | MB_ICONSTOP);
        }
        return IDCANCEL;
    }
    m_path = path.data();
    return IDOK;
}
