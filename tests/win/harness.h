#pragma once
// Shared pieces of the in-process tests: the real main window from the real
// resources, a message pump, and prompts that answer without a user.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/win/code_app.h"
#include "app/win/code_dialog.h"
#include "main_window_inside.h"
#include "win/prompts.h"

// The application object of the test process.
CCodeApp& TestApp();

// Dispatches everything waiting, the way the program's loop would, for at
// least `milliseconds`.
void PumpMessages(DWORD milliseconds = 0);
// A key pressed and let go in `window`, as the keyboard gives it through the
// program's loop, with Ctrl or Shift held when asked.
void PressKeyIn(HWND window, UINT key, bool control = false, bool shift = false);

// Types `text` (UTF-8) into a control, one WM_CHAR a UTF-16 unit.
void TypeText(HWND control, const std::string& utf8);

// The program's text of a UTF-8 test literal (code page 936 where it holds it).
std::string Cp936(const std::string& utf8);

// The registry key that stands for HKEY_CURRENT_USER in this test process.
void ClearSettings();
void WriteSetting(const wchar_t* name, DWORD type, const void* data, DWORD size);
// Reads a stored setting's raw bytes; false when it is missing.
bool ReadSetting(const wchar_t* name, DWORD& type, std::vector<BYTE>& data);
bool SettingsKeyExists();

// Records every message box and answers file dialogs with a prepared path.
class FakePrompts : public CPrompts {
public:
    struct Box {
        std::string text;  // code page 936
        std::string caption;
        UINT type;
        std::wstring wideText;  // as shown, for texts outside code page 936
    };
    FakePrompts() { SetPrompts(this); }
    ~FakePrompts() override { SetPrompts(nullptr); }

    int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                   UINT type) override;
    INT_PTR RunFileDialog(CFileDialog& dialog) override;

    std::vector<Box> boxes;
    int boxAnswer = IDOK;
    // The path the next file dialogs choose; empty cancels them.
    std::wstring chosenPath;
    // The system's own dialogs instead, for a test that drives them.
    bool realFileDialogs = false;
    std::vector<std::string> fileDialogFilters;
    std::vector<bool> openDialogs;
    std::vector<DWORD> fileDialogOptions;
};

// Sends a command to the window and dispatches what follows.
void Command(HWND window, UINT id);

// A menu's items, by position.
struct MenuItem {
    UINT id;  // 0 for a separator
    std::wstring text;
    bool checked;
};
std::vector<MenuItem> MenuItems(HMENU menu);

// A popup menu as it showed while it was open.
struct OpenMenu {
    struct Item {
        UINT id;
        bool enabled;
    };
    std::vector<Item> items;  // separators left out
    RECT rect{};              // on the screen
    bool Has(UINT id) const;
    bool Enabled(UINT id) const;
};
// Runs `open`, which shows a popup menu (a WM_CONTEXTMENU, say), and reads the
// menu while it is open. Then closes it, or chooses the item `choose` from the
// keyboard, as a user would.
OpenMenu ReadOpenMenu(const std::function<void()>& open, UINT choose = 0);

LOGFONTW FontInfo(HGDIOBJ font);

// A window's answer to a control's colour query, on a memory device context
// that starts with the system font and an odd text colour.
struct ColourAnswer {
    HBRUSH brush;
    HGDIOBJ font;
    COLORREF text;
    int backgroundMode;
};
ColourAnswer AskColour(HWND window, UINT message, HWND control);

// The text of a box that holds a line longer than the box, of one character
// repeated, wraps inside its client area, before any scroll bar: the text's
// rectangle, and the first line full, its last character within the edge.
void ExpectFullLineWrapsInside(HWND box);

class CDetailsPanel;

// Each value of the grid of the details panel, while it shows a character,
// stands in its own column inside the panel, and its text in the panel's
// font fits its cell; each heading fits its column.
void ExpectGridInColumns(const CDetailsPanel& panel);

// Creates the main window as the program does, and destroys it afterwards.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the window; tests that prepare settings first call it themselves.
    void CreateMainWindow();
    // Closes as the close box does; the window and its object are gone after.
    void CloseMainWindow();

    CCodeDialog& Main() { return *TestApp().m_mainDialog; }
    MainWindowInside Inside() { return MainWindowInside(Main()); }
    HWND Control(int id) { return GetDlgItem(Main().m_hWnd, id); }
    void Command(UINT id) { ::Command(Main().m_hWnd, id); }
    void Click(int id);
    std::string Text(int id);  // code page 936
    bool IsChecked(int id);

    bool m_createInSetUp = true;
};
