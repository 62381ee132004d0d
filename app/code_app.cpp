#include "app/code_app.h"

#include "app/code_dialog.h"
#include "res/resource.h"
#include "win/text_view.h"

CCodeApp& TheCodeApp() {
    return *static_cast<CCodeApp*>(AfxGetApp());
}

BOOL CCodeApp::InitInstance() {
    Enable3dControls();
    // Template 102 names the codes box's class, so it must exist first.
    if (!RegisterTextView(m_hInstance))
        return FALSE;
    m_mainDialog = new CCodeDialog(nullptr);
    // Both before the window exists, so its own initialisation finds itself as
    // the main window.
    m_pMainWnd = m_mainDialog;
    if (!m_mainDialog->Create(IDD_MAIN, nullptr)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

int CCodeApp::ExitInstance() {
    delete m_mainDialog;
    m_mainDialog = nullptr;
    return CWinApp::ExitInstance();
}
