/*
 * Hosts the window tests in one process: main redirects HKEY_CURRENT_USER to a private key, runs
 * the tests and then undoes the redirection. A single application object serves the tests, and the
 * fixture clears the settings, creates the main window and closes it around them. Input helpers
 * send or post window messages, and most then run PumpMessages so that posted follow-up work is
 * done before a test looks at the result. The other helpers read settings, menus, colours and text
 * layout back for checking, and FakePrompts answers dialogs from values the test has set.
 */
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "details/details.h"
#include "details/win/details_panel.h"
#include "render/text.h"
#include "textview/win/text_view.h"
#include "win/file_dialog.h"
#include "win/handles.h"
#include "win/rich_edit.h"
#include "win/text.h"

namespace {

CCodeApp g_app;
// Opened before the override is installed. The settings helpers go through this handle and so
// reach the same keys that the program sees as HKEY_CURRENT_USER.
HKEY g_userRoot = nullptr;
const wchar_t kSettingsPath[] = L"Software\\Quendar\\Zentab";

// Each test process gets a registry of its own in place of HKEY_CURRENT_USER,
// so processes running side by side cannot see each other's settings. The
// root is not volatile: a volatile key refuses the non-volatile settings key
// that the program creates below it.
const wchar_t kIsolationParent[] = L"Software\\ZentabTestRegistries";

// Process 1234 gets Software\ZentabTestRegistries\1234, relative to the real user's key.
std::wstring IsolatedRootPath() {
    return std::wstring(kIsolationParent) + L"\\" + std::to_wstring(GetCurrentProcessId());
}

// The steps depend on their order: the root must exist before it can replace HKEY_CURRENT_USER.
// After a false return, main calls EndIsolation to undo the steps already taken.
bool IsolateUserRegistry() {
    std::wstring path = IsolatedRootPath();
    // Process ids are reused, so a run that ended early may have left a key of this name. Usually
    // there is none, and the result is ignored.
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &g_userRoot, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    HKEY software = nullptr;
    if (RegCreateKeyExW(g_userRoot, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(software);
    if (RegOverridePredefKey(HKEY_CURRENT_USER, g_userRoot) != ERROR_SUCCESS) {
        return false;
    }
    // Through the override, the real user's keys must be out of sight.
    HKEY parent = nullptr;
    // The parent certainly exists under the real user's key, because the root was just created
    // inside it. The new root holds just an empty Software key, so finding the parent here means
    // the override is not in effect.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kIsolationParent, 0, KEY_READ, &parent) == ERROR_SUCCESS) {
        RegCloseKey(parent);
        return false;
    }
    return true;
}

void EndIsolation() {
    // The override must go first: the path to delete is relative to the real user's key, and would
    // otherwise be looked up inside the private root. Just this process's subkey is deleted, since
    // the parent may hold the roots of other running tests.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(g_userRoot);
    RegDeleteTreeW(HKEY_CURRENT_USER, IsolatedRootPath().c_str());
}

}  // namespace

CCodeApp& TestApp() {
    return g_app;
}

// With 0 the queue is emptied once. With a longer time it is emptied again and again until the
// time has passed, which lets timers fire. The unsigned subtraction stays right when the tick
// count wraps.
void PumpMessages(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The process goes on to further tests after a window closes, so a quit message must
            // not end this loop.
            if (message.message == WM_QUIT) {
                continue;
            }
            // Messages the application consumes here, such as shortcuts, must not be dispatched as
            // well.
            if (!g_app.PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        if (milliseconds) {
            Sleep(5);
        }
    } while (GetTickCount() - start < milliseconds);
}

// Sends one WM_CHAR for each UTF-16 unit, so a character outside the basic plane arrives as two
// messages. The control needs no focus. Nothing is pumped here, so callers run PumpMessages before
// reading what depends on the text.
void TypeText(HWND control, const std::string& utf8) {
    for (wchar_t unit : ToWide(utf8, CP_UTF8)) {
        SendMessageW(control, WM_CHAR, unit, 1);
    }
}

// Expects text of equally wide characters that fills more than one line, because the advance of
// the first character stands for all. With an advance of 8 and a right edge of 100, the last
// character of the line must start after 84 and no later than 92.
void ExpectFullLineWrapsInside(HWND box) {
    RECT client{};
    RECT text{};
    GetClientRect(box, &client);
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_LE(text.right, client.right);
    // The index of the second line's first character, or -1 without a second line. Being above 1,
    // it also proves that characters 0 and 1 share the first line, so their distance is a true
    // advance.
    const LRESULT second = SendMessageW(box, EM_LINEINDEX, 1, 0);
    ASSERT_GT(second, 1);
    POINTL first{};
    POINTL next{};
    POINTL last{};
    // The rich edit form of the message: the point is passed in wParam and the character index in
    // lParam.
    SendMessageW(box, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    SendMessageW(box, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&next), 1);
    SendMessageW(box, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&last), second - 1);
    EXPECT_EQ(first.y, last.y);
    EXPECT_LE(last.x + (next.x - first.x), client.right);
    // A full line: one more character would not have fitted.
    EXPECT_GT(last.x + 2 * (next.x - first.x), client.right);
}

// Takes the expected cell values from the panel's text and compares them with the rectangles,
// drawn strings and tooltips the panel reports.
void ExpectGridInColumns(const CDetailsPanel& panel) {
    // The grid's rows in the panel's text: after the line of its headings, a
    // label and a tab before each cell.
    std::string heading;
    for (int radix = 0; radix < zentab::kRadixCount; ++radix) {
        heading += "\t" + RadixLabel(static_cast<zentab::Radix>(radix));
    }
    const std::string text = panel.Text();
    std::size_t at = text.find("\r\n" + heading + "\r\n");
    ASSERT_NE(at, std::string::npos) << "no grid in the panel";
    // Skips the heading and the two line breaks around it, two characters each, to the start of
    // the first row.
    at += heading.size() + 4;
    HDC dc = CreateCompatibleDC(nullptr);
    // Widths are comparable with the panel's rectangles only when measured in the panel's own
    // font.
    SelectObject(dc, reinterpret_cast<HFONT>(panel.SendMessage(WM_GETFONT)));
    const auto width = [&](const std::string& value) {
        const std::u16string units = zentab::TextToUtf16(value);
        const std::wstring wide(units.begin(), units.end());
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    };
    const RECT client = panel.GetClientRect();
    RECT before{};
    for (int radix = 0; radix < zentab::kRadixCount; ++radix) {
        const auto r = static_cast<zentab::Radix>(radix);
        SCOPED_TRACE(RadixLabel(r));
        const RECT column = panel.GridColumnRect(r);
        // Each column starts no further left than the previous one ended, so columns cannot
        // overlap.
        EXPECT_GE(column.left, radix == 0 ? 0 : before.right);
        EXPECT_LE(column.right, client.right);
        EXPECT_LT(width(RadixLabel(r)), column.right - column.left);
        before = column;
    }
    for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        // The added tab ends the last cell like the others: "label\tA\tB" becomes "label\tA\tB\t",
        // and the loop below needs no special case.
        const std::string row = text.substr(at, end - at) + "\t";
        at = end + 2;
        std::size_t cellAt = row.find('\t') + 1;
        for (int radix = 0; radix < zentab::kRadixCount; ++radix) {
            const std::size_t cellEnd = row.find('\t', cellAt);
            ASSERT_NE(cellEnd, std::string::npos);
            const std::string value = row.substr(cellAt, cellEnd - cellAt);
            cellAt = cellEnd + 1;
            // Nothing to check in an empty cell. The position has already moved on, so the next
            // radix still reads its own value.
            if (value.empty()) {
                continue;
            }
            const auto r = static_cast<zentab::Radix>(radix);
            SCOPED_TRACE(CodeTypeLabel(static_cast<zentab::CodeType>(type)) + " " + RadixLabel(r) +
                         " " + value);
            const auto t = static_cast<zentab::CodeType>(type);
            const RECT cell = panel.GridCellRect(t, r);
            const RECT column = panel.GridColumnRect(r);
            EXPECT_GE(cell.left, column.left);
            EXPECT_LE(cell.right, column.right);
            EXPECT_GE(cell.top, column.top);
            EXPECT_LE(cell.bottom, client.bottom);
            // Drawn whole, or cut between two fields with an ellipsis and
            // given whole by its tooltip.
            const std::wstring drawn = panel.GridCellDrawn(t, r);
            const std::u16string whole = zentab::TextToUtf16(value);
            std::string shown = value;
            // A cut must fall just before a colon: "12:34:56" may be drawn as "12:34" and an
            // ellipsis, since the character at index 5 is a colon, but not as "12:3" and an
            // ellipsis.
            if (drawn.size() != whole.size()) {
                ASSERT_FALSE(drawn.empty());
                EXPECT_EQ(drawn.back(), L'\u2026');
                const std::u16string kept(drawn.begin(), drawn.end() - 1);
                ASSERT_LT(kept.size(), whole.size());
                EXPECT_EQ(whole.substr(0, kept.size()), kept);
                EXPECT_EQ(whole[kept.size()], u':');
                EXPECT_EQ(panel.GridTipText(t, r), value);
                // The width check below must measure what was drawn, ellipsis included, as the
                // whole value need not fit.
                shown = zentab::Utf16ToText(std::u16string(drawn.begin(), drawn.end()));
            } else {
                EXPECT_EQ(std::u16string(drawn.begin(), drawn.end()), whole);
                EXPECT_EQ(panel.GridTipText(t, r), "");
            }
            EXPECT_LT(width(shown), cell.right - cell.left);
        }
    }
    DeleteDC(dc);
}

std::string Cp936(const std::string& utf8) {
    return FromUtf8(utf8);
}

void ClearSettings() {
    RegDeleteTreeW(g_userRoot, kSettingsPath);
}

void WriteSetting(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    RegCreateKeyExW(g_userRoot, kSettingsPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    OwnedRegistryKey owner(key);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
}

// Asks for the size first, then reads into a buffer of that size. A missing key or value gives
// false and leaves the data as it was.
bool ReadSetting(const wchar_t* name, DWORD& type, std::vector<BYTE>& data) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(g_userRoot, kSettingsPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    OwnedRegistryKey owner(key);
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return false;
    }
    data.resize(size);
    return RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
}

// Opens without creating, so that asking does not change the answer.
bool SettingsKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(g_userRoot, kSettingsPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

int FakePrompts::MessageBox(HWND, const std::wstring& text, const std::wstring& caption,
                            UINT type) {
    boxes.push_back({Narrow(text), Narrow(caption), type, text});
    return boxAnswer;
}

// Records before answering, so cancelled dialogs are counted too, and one index in the three lists
// means the same dialog. An empty chosen path stands for the user cancelling.
INT_PTR FakePrompts::RunFileDialog(CFileDialog& dialog) {
    fileDialogFilters.push_back(dialog.Filter());
    openDialogs.push_back(dialog.IsOpenDialog());
    fileDialogOptions.push_back(dialog.Options());
    if (realFileDialogs) {
        return dialog.RunSystemDialog();
    }
    if (chosenPath.empty()) {
        return IDCANCEL;
    }
    dialog.SetPathName(chosenPath);
    return IDOK;
}

void Command(HWND window, UINT id) {
    SendMessageW(window, WM_COMMAND, id, 0);
    PumpMessages();
}

std::vector<MenuItem> MenuItems(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Set up afresh for each item, because GetMenuItemInfoW overwrites the text length in the
        // structure.
        MENUITEMINFOW info{};
        wchar_t text[128] = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        bool separator = (info.fType & MFT_SEPARATOR) != 0;
        items.push_back(
            {separator ? 0 : info.wID, separator ? L"" : text, (info.fState & MFS_CHECKED) != 0});
    }
    return items;
}

bool OpenMenu::Has(UINT id) const {
    return std::any_of(items.begin(), items.end(), [&](const Item& item) { return item.id == id; });
}

// False for a missing item as well as for a greyed one; Has tells them apart.
bool OpenMenu::Enabled(UINT id) const {
    return std::any_of(items.begin(), items.end(),
                       [&](const Item& item) { return item.id == id && item.enabled; });
}

namespace {

// The menu being read: a thread timer reaches it from inside the menu's own loop.
struct MenuReading {
    OpenMenu menu;
    UINT choose = 0;
    bool read = false;
    int keys = 0;
};
// A timer callback receives no pointer of the caller's, so the state is reached through this
// global. It is set only during ReadOpenMenu, which therefore cannot be nested.
MenuReading* g_reading = nullptr;

// Takes one step per tick. The first tick that finds a visible menu records it; that tick and
// later ones press Down, press Enter or close the menu. For the third of three plain items, with
// nothing highlighted at first, that is three Downs and then Enter on the fourth tick.
void CALLBACK ReadMenuOnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    // The window class of system popup menus. Ticks that come before the menu is shown do nothing
    // and leave the timer running.
    HWND window = FindWindowW(L"#32768", nullptr);
    if (!g_reading || !window || !IsWindowVisible(window)) {
        return;
    }
    MenuReading& reading = *g_reading;
    auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    if (!reading.read) {
        reading.read = true;
        GetWindowRect(window, &reading.menu.rect);
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            UINT id = GetMenuItemID(menu, i);
            UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            if (id != 0) {
                reading.menu.items.push_back({id, (state & (MF_GRAYED | MF_DISABLED)) == 0});
            }
        }
    }
    // Down arrows until the item is highlighted, then Enter; at most one
    // round of the menu.
    UINT highlighted = 0;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) {
            highlighted = GetMenuItemID(menu, i);
        }
    }
    // Closes the menu when nothing is to be chosen, the item is absent or the search has run too
    // long. With three items, five Downs are pressed before giving up. Without this limit the
    // menu's loop might never end.
    if (!reading.choose || !reading.menu.Has(reading.choose) ||
        reading.keys > static_cast<int>(reading.menu.items.size()) + 1) {
        KillTimer(nullptr, timer);
        EndMenu();
    } else if (highlighted == reading.choose) {
        KillTimer(nullptr, timer);
        // Posted, not sent, because the menu's own loop takes its keys from the message queue.
        PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        ++reading.keys;
        PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
    }
}

}  // namespace

OpenMenu ReadOpenMenu(const std::function<void()>& open, UINT choose) {
    MenuReading reading;
    reading.choose = choose;
    g_reading = &reading;
    // Must be started before the menu opens, since the call that opens it does not return until
    // the menu has closed.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, &ReadMenuOnTimer);
    open();
    // Also when no menu opened.
    KillTimer(nullptr, timer);
    // The state is a local of this function, so a late timer message must no longer find it.
    g_reading = nullptr;
    PumpMessages();
    return reading.menu;
}

LOGFONTW FontInfo(HGDIOBJ font) {
    LOGFONTW info{};
    GetObjectW(font, sizeof(info), &info);
    return info;
}

// Presets a font and an unusual text colour, so that a handler which leaves them alone can be told
// from one that sets its own.
ColourAnswer AskColour(HWND window, UINT message, HWND control) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetTextColor(dc, RGB(1, 2, 3));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    ColourAnswer answer{brush, GetCurrentObject(dc, OBJ_FONT), GetTextColor(dc), GetBkMode(dc)};
    // Puts the stock font back so that the handler's font is not left selected in the context.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
    return answer;
}

// Settings are cleared before the window exists, so it cannot start with those of an earlier test.
// A test that turns off m_createInSetUp can write settings first and then call CreateMainWindow.
void MainWindowTest::SetUp() {
    ClearSettings();
    if (m_createInSetUp) {
        CreateMainWindow();
    }
}

void MainWindowTest::CreateMainWindow() {
    ASSERT_TRUE(g_app.InitInstance());
    PumpMessages();
}

// A test may have closed the window itself or never created it, and TearDown still comes here,
// hence the checks.
void MainWindowTest::CloseMainWindow() {
    if (g_app.m_mainDialog && g_app.m_mainDialog->m_hWnd) {
        SendMessageW(g_app.m_mainDialog->m_hWnd, WM_CLOSE, 0, 0);
    }
    PumpMessages();
    g_app.ExitInstance();
}

void MainWindowTest::TearDown() {
    CloseMainWindow();
}

void MainWindowTest::Click(int id) {
    SendMessageW(Control(id), BM_CLICK, 0, 0);
    PumpMessages();
}

std::string MainWindowTest::Text(int id) {
    return Main().GetDlgItemText(id);
}

bool MainWindowTest::IsChecked(int id) {
    return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that build dialogs from template 102 without the application object.
    RegisterTextView(GetModuleHandleW(nullptr));
    LoadRichEdit(GetModuleHandleW(nullptr));
    // Must precede the tests, whose settings would otherwise be written to the real user's
    // registry.
    if (!IsolateUserRegistry()) {
        fprintf(stderr, "cannot give the test a registry of its own\n");
        EndIsolation();
        return 1;
    }
    int result = RUN_ALL_TESTS();
    EndIsolation();
    return result;
}

// Posts the key so that it passes through PreTranslateMessage as a real one would. Modifiers are
// set in the thread's keyboard state, where 0x80 marks a key as down, because a posted message
// does not carry them.
void PressKeyIn(HWND window, UINT key, bool control, bool shift) {
    SetFocus(window);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE saved[2] = {keys[VK_CONTROL], keys[VK_SHIFT]};
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    // The messages are handled here, so the modifiers may be restored only afterwards.
    PumpMessages();
    keys[VK_CONTROL] = saved[0];
    keys[VK_SHIFT] = saved[1];
    SetKeyboardState(keys);
}
