// Import a text file into the characters box, chosen in the Open dialog or
// dropped on the window; export the codes to a file.
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "app/export_name.h"
#include "app/text_import.h"
#include "app/win/code_dialog.h"
#include "app/win/prepared_text.h"
#include "res/resource.h"
#include "win/app.h"
#include "win/file.h"
#include "win/file_dialog.h"
#include "win/strings.h"

namespace {

constexpr DWORD kFileDialogOptions = CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt;

void ReportFileError(UINT textId, const std::wstring& path, DWORD error) {
    AfxMessageBox(FormatText(textId, path) + L"\n" + DescribeSystemError(error),
                  MB_OK | MB_ICONSTOP);
}

}  // namespace

void CCodeDialog::OnImportText() {
    CFileDialog dialog(true, LoadStringResource(IDS_IMPORT_FILTER), kFileDialogOptions);
    if (dialog.DoModal() != IDOK)
        return;

    ImportFile(dialog.GetPathName());
}

void CCodeDialog::ImportFile(const std::wstring& path, bool namedAtStart) {
    CFile file;
    // A folder opens on some systems, and then fails to read.
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    DWORD openError = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
    if (attributes != INVALID_FILE_ATTRIBUTES && !folder && !file.Open(path, CFile::modeRead)) {
        openError = file.Error();
    }
    if (folder || openError != ERROR_SUCCESS) {
        // The menu's and the drop's file was just chosen by the user; a
        // file named at the start came from elsewhere, so it is named.
        if (!namedAtStart) {
            AfxMessageBox(LoadText(IDS_IMPORT_ERROR));
        } else if (folder) {
            AfxMessageBox(FormatText(IDS_OPEN_FOLDER_ERROR, path), MB_OK | MB_ICONSTOP);
        } else {
            ReportFileError(IDS_OPEN_ERROR, path, openError);
        }
        return;
    }
    unsigned long long length = file.GetLength();
    if (length > m_maxText) {
        ReportTooLarge();
        return;
    }
    // Read on the work's thread along with the rest, so a large file keeps
    // the window alive from the first byte.
    bool readError = false;
    std::size_t replaced = 0;
    const bool shown = ReplaceCharactersFrom(
        [&](CharacterText& text, StepProgress& progress) {
            readError = !ReadTextLines(file, length, text, replaced, progress, 0);
            return !readError;
        },
        1);
    if (readError) {
        ReportFileError(IDS_READ_ERROR, path, file.Error());
    } else if (shown && replaced > 0) {
        AfxMessageBox(FormatText(IDS_IMPORT_REPLACED, std::to_wstring(replaced)),
                      MB_OK | MB_ICONINFORMATION);
    }
}

void CCodeDialog::OnDropFiles() {
    // Of several files dropped at once, the first.
    std::vector<std::wstring> paths = TakeDroppedFiles();
    if (!paths.empty())
        ImportFile(paths.front());
}

void CCodeDialog::OnExportCodes() {
    CFileDialog dialog(false, LoadStringResource(IDS_EXPORT_FILTER), kFileDialogOptions);
    if (dialog.DoModal() != IDOK)
        return;

    const std::wstring& chosen = dialog.GetPathName();
    std::wstring path = ExportPath(chosen);
    // The dialog asked only about the name as typed, not the longer one.
    if (path.size() != chosen.size() && FileExists(path)) {
        if (AfxMessageBox(FormatText(IDS_REPLACE_QUESTION, path),
                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
    }

    // Written aside and put in place whole, so a full disk or a crash on the
    // way never leaves the old file half overwritten.
    CReplacingFile file;
    if (!file.Open(path)) {
        ReportFileError(IDS_CREATE_ERROR, path, file.Error());
        return;
    }
    // The owner's codes, which are always those the codes box shows.
    std::string utf8;
    std::string_view bytes;
    std::size_t replaced = 0;
    try {
        bytes = ExportedBytes(Codes(), utf8, replaced);
    } catch (const std::bad_alloc&) {
        ReportFileError(IDS_WRITE_ERROR, path, ERROR_NOT_ENOUGH_MEMORY);
        return;
    }
    if (!file.Write(bytes.data(), bytes.size()) || !file.Flush()) {
        ReportFileError(IDS_WRITE_ERROR, path, file.Error());
        return;
    }
    if (!file.Commit()) {
        ReportFileError(file.ReplaceFailed() ? IDS_REPLACE_ERROR : IDS_CREATE_ERROR, path,
                        file.Error());
    } else if (replaced > 0) {
        AfxMessageBox(FormatText(IDS_EXPORT_REPLACED, std::to_wstring(replaced)),
                      MB_OK | MB_ICONINFORMATION);
    }
}
