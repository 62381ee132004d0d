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
    HICON LoadIcon(UINT id) const;

    void AddDialog(HWND dialog);
    const std::vector<HWND>& Dialogs() const { return m_dialogs; }
    // A window has let go of its object: `window` is gone, or soon will be.
    void OnWindowGone(CWnd* object, HWND window);

    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd = nullptr;
    // What followed the program's name on its command line.
    std::wstring m_commandLine;
    // The program file's name without its extension; the caption of AfxMessageBox.
    std::string m_appName;

private:
    std::vector<HWND> m_dialogs;
    int m_exitCode = 0;
    CWinApp* m_previous;  // the application object this one stands in for, in tests
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// InitInstance, the message loop, ExitInstance; the program's whole life.
// A failed start ends with a non-zero exit code.
int AfxWinMain(const wchar_t* commandLine = nullptr);
// Dispatches the thread's messages (only those of `window`, when given)
// until WM_QUIT, and returns the quit request's exit code; -1 when the
// messages cannot be read.
int RunMessageLoop(HWND window = nullptr);
// A message box owned by the active or main window, captioned with the
// application's name.
int AfxMessageBox(const std::wstring& text, UINT type = MB_OK);
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
