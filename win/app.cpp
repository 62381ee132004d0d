/*
 * Keeps the current application object and runs the program around it: start, message loop, exit.
 * Constructing a CWinApp makes it current, so one must exist before AfxWinMain runs, which
 * otherwise returns -1. Messages that the loop reads go first to PreTranslateMessage, and what
 * that declines is translated and dispatched. OnWindowGone closes the circle: the main window's
 * end posts the quit request that stops the loop.
 */
#include "win/app.h"

#include <commctrl.h>

#include <algorithm>

#include "win/prompts.h"
#include "win/text.h"
#include "win/wnd.h"

namespace {

CWinApp* g_app = nullptr;

std::string ProgramName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path);
    // For C:\Tools\view.exe the last separator is at 8, so the name starts at 9 and loses its
    // extension below: "view". With no separator, npos + 1 wraps to 0 and keeps the whole string.
    name = name.substr(name.find_last_of(L"\\/") + 1);
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) {
        name.resize(dot);
    }
    return Narrow(name);
}

}  // namespace

CWinApp::CWinApp()
    : m_hInstance(GetModuleHandleW(nullptr)), m_appName(ProgramName()), m_previous(g_app) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) {
        g_app = m_previous;
    }
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

void CWinApp::Enable3dControls() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIconW(m_hInstance, MAKEINTRESOURCEW(id));
}

void CWinApp::AddDialog(HWND dialog) {
    if (std::find(m_dialogs.begin(), m_dialogs.end(), dialog) == m_dialogs.end()) {
        m_dialogs.push_back(dialog);
    }
}

void CWinApp::OnWindowGone(CWnd* object, HWND window) {
    // Windows can give a closed window's handle value to a new window, which must not then be
    // treated as a dialog.
    m_dialogs.erase(std::remove(m_dialogs.begin(), m_dialogs.end(), window), m_dialogs.end());
    // Destroying the main window ends the program.
    if (object == m_pMainWnd) {
        m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}

BOOL CWinApp::PreTranslateMessage(MSG* message) {
    // Innermost window first. The climb ends at the first window without WS_CHILD, because
    // GetParent would go on from a popup to its owner.
    for (HWND window = message->hwnd; window; window = GetParent(window)) {
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (object && object->PreTranslateMessage(message)) {
            return TRUE;
        }
        if (!(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
            break;
        }
    }
    for (HWND dialog : m_dialogs) {
        // IsDialogMessageW dispatches what it takes, so TRUE keeps the caller from dispatching it
        // again.
        if (IsDialogMessageW(dialog, message)) {
            return TRUE;
        }
    }
    return FALSE;
}

int RunMessageLoop(HWND window) {
    CWinApp* app = AfxGetApp();
    MSG message;
    for (;;) {
        // Not a plain BOOL: 0 is WM_QUIT and -1 an error, which a test for non-zero would take for
        // a message.
        BOOL got = GetMessageW(&message, window, 0, 0);
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        if (got == -1) {
            return -1;
        }
        if (!app || !app->PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

int CWinApp::Run() {
    m_exitCode = RunMessageLoop();
    return ExitInstance();
}

int AfxWinMain(const wchar_t* commandLine) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        return -1;
    }
    app->m_commandLine = commandLine ? commandLine : L"";
    if (!app->InitInstance()) {
        // ExitInstance runs after a failed start too; its usual 0 becomes 1.
        int code = app->ExitInstance();
        return code != 0 ? code : 1;
    }
    return app->Run();
}

int AfxMessageBox(const std::wstring& text, UINT type) {
    // As the framework does: an OK box without an icon gets the exclamation mark.
    if ((type & MB_ICONMASK) == 0) {
        UINT buttons = type & MB_TYPEMASK;
        type |= (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? MB_ICONQUESTION
                                                                   : MB_ICONEXCLAMATION;
    }
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->m_hWnd : nullptr;
    HWND active = GetActiveWindow();
    // An open dialog goes before the main window: the box disables its owner only, so the dialog
    // would otherwise still take input.
    if (active) {
        owner = active;
    }
    CWinApp* app = AfxGetApp();
    return Prompts().MessageBox(owner, text, Widen(app ? app->m_appName : std::string()), type);
}

int AfxMessageBox(const std::string& text, UINT type) {
    return AfxMessageBox(Widen(text), type);
}
