#include "app/win/code_app.h"

#include "app/command_line.h"
#include "app/win/code_dialog.h"
#include "res/resource.h"
#include "textview/win/text_view.h"
#include "win/rich_edit.h"
#include "win/strings.h"

BOOL CCodeApp::InitInstance() {
    Enable3dControls();
    m_mainDialog = new CCodeDialog(nullptr);
    // Both before the window exists, so its own initialisation finds itself as
    // the main window.
    m_pMainWnd = m_mainDialog;
    // Template 102 names the classes of both boxes, so they must exist first.
    if (!RegisterTextView(m_hInstance) || !LoadRichEdit(m_hInstance) ||
        !m_mainDialog->Create(IDD_MAIN, nullptr)) {
        m_pMainWnd = nullptr;
        AfxMessageBox(LoadText(IDS_START_FAILED), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // "Open with" and a path typed after the program's name: imported as a
    // drop would be, once the window shows.
    std::wstring path = PathArgument(m_commandLine);
    if (!path.empty())
        m_mainDialog->ImportFile(path, true);
    return TRUE;
}

int CCodeApp::ExitInstance() {
    delete m_mainDialog;
    m_mainDialog = nullptr;
    return CWinApp::ExitInstance();
}
