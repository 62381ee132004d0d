#pragma once
// CWinApp: the one application object, its message loop and its dialogs.

#include <windows.h>

#include <string>
#include <vector>

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    // Returns the exit code that the message loop's quit request carried.
    virtual int ExitInstance() { return m_exitCode; }
    virtual int Run();

    // Controls' PreTranslateMessage, then dialog keys for every open dialog.
    BOOL PreTranslateMessage(MSG* message);

    // Asks for the common controls (themed with the manifest).
    void Enable3dControls();

    void AddDialog(HWND dialog);
    void RemoveDialog(HWND dialog);
    void OnWindowGone(CWnd* window);

    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd = nullptr;
    // The program file's name without its extension; the caption of AfxMessageBox.
    std::string m_appName;

private:
    std::vector<HWND> m_dialogs;
    int m_exitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// InitInstance, the message loop, ExitInstance; the program's whole life.
int AfxWinMain();
// A message box owned by the main window, captioned with the application's name.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
