// Import a text file into the characters box; export the codes to a file.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <vector>

#include "app/code_dialog.h"
#include "app/export_name.h"
#include "app/text_import.h"
#include "res/resource.h"
#include "win/app.h"
#include "win/file.h"
#include "win/file_dialog.h"
#include "win/handles.h"
#include "win/text.h"

namespace {

constexpr DWORD kFileDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr DWORD kReadChunk = 1u << 20;

void ReportFileError(const char* utf8Before, const std::string& path, const char* utf8After,
                     DWORD error) {
    AfxMessageBox(
        FromUtf8(utf8Before) + path + FromUtf8(utf8After) + "\n" + DescribeSystemError(error),
        MB_OK | MB_ICONSTOP);
}

// Reads the whole file as lines of text; false after a read error.
bool ReadTextLines(CFile& file, CharacterText& text) {
    unsigned long long length = file.GetLength();
    if (length < (1ull << 30))
        text.reserve(static_cast<size_t>(length + length / 16 + 2));
    TextModeLines lines(text);
    std::vector<char> buffer(kReadChunk);
    DWORD read = 0;
    do {
        if (!file.Read(buffer.data(), kReadChunk, read))
            return false;
        lines.Add(std::string_view(buffer.data(), read));
    } while (read > 0 && !lines.Ended());
    lines.Finish();
    return true;
}

}  // namespace

void CCodeDialog::OnImportText() {
    CFileDialog dialog(true, FromUtf8("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"),
                       kFileDialogFlags);
    if (dialog.DoModal() != IDOK)
        return;

    std::string path = dialog.GetPathName();
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        AfxMessageBox(FromUtf8("文本导入错误"));
        return;
    }
    // Built aside, so a failed read leaves the box and the field as they were.
    CharacterText text;
    if (!ReadTextLines(file, text)) {
        ReportFileError("读取文件“", path, "”时出错。", file.Error());
        return;
    }
    file.Close();
    m_characterText = std::move(text);
    WaitCursor wait;
    SetDlgItemText(IDC_CHARACTERS, m_characterText);
    OnConvert();
}

void CCodeDialog::OnExportCodes() {
    CFileDialog dialog(false, FromUtf8("文本文件(*.txt)|*.txt||"), kFileDialogFlags);
    if (dialog.DoModal() != IDOK)
        return;
    UpdateData(true);

    std::string chosen = dialog.GetPathName();
    std::string path = ExportPath(chosen);
    // The dialog asked only about the name as typed, not the longer one.
    if (path.size() != chosen.size() && FileExists(path)) {
        std::string question = FromUtf8("“") + path + FromUtf8("”已存在。\n要替换它吗？");
        if (AfxMessageBox(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
    }

    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
        ReportFileError("无法创建文件“", path, "”。", file.Error());
        return;
    }
    if (!file.Write(m_codeText.data(), m_codeText.size()) || !file.Close())
        ReportFileError("写入文件“", path, "”时出错。", file.Error());
}
