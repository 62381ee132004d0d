// The menu button, its menu, and the commands without clipboard or files:
// exit and help.
#include "app/menu_placement.h"
#include "harness.h"
#include "res/resource.h"
#include "win/controls.h"
#include "win/text.h"

namespace {

struct MenuItem {
    UINT id;  // 0 for a separator
    const char* label;
};

// Rows stand in menu order, since HasTheItemsInOrder compares row i with the item at position i.
const MenuItem kCommandMenu[] = {
    {ID_COPY_CODES, "复制编码(&C)"},
    {ID_PASTE_CHARACTERS, "粘贴字符(&P)"},
    {ID_CLEAR_CHARACTERS, "清空字符(&L)"},
    {0, ""},
    {ID_IMPORT_TEXT, "导入文本(&I)"},
    {ID_EXPORT_CODES, "导出编码(&E)"},
    {0, ""},
    {ID_COMMON_CHARACTERS, "常用字符(&S)..."},
    {0, ""},
    {57670, "帮助(&H)..."},
    {ID_APP_ABOUT_BOX, "关于(&A)..."},
    {0, ""},
    {IDCANCEL, "退出(&E)"},
};

TEST(CommandMenu, HasTheItemsInOrder) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_COMMAND_MENU));
    HMENU popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // The loop runs to the menu's own count and indexes the table with it, so a difference in
    // length has to stop the test here.
    ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(std::size(kCommandMenu)));
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        SCOPED_TRACE(i);
        const MenuItem& expected = kCommandMenu[i];
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE | MIIM_ID;
        ASSERT_TRUE(GetMenuItemInfoW(popup, i, TRUE, &item));
        if (expected.id == 0) {
            EXPECT_TRUE(item.fType & MFT_SEPARATOR);
            continue;
        }
        EXPECT_EQ(item.wID, expected.id);
        wchar_t label[64] = {};
        GetMenuStringW(popup, i, label, 64, MF_BYPOSITION);
        EXPECT_EQ(Narrow(label), Cp936(expected.label));
    }
}

struct PlacementCase {
    const char* name;
    POINT cursor;
    POINT menu;
};
// Google Test finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

// A button from (100, 200) to (181, 231): its centre is (140, 215).
constexpr RECT kButton{100, 200, 181, 231};
// The button's four edges count as inside, right and bottom included: x = 181 is kept, while 182
// falls back to the centre, 100 + 81 / 2 = 140. The centre's y is 200 + 31 / 2 = 215.
const PlacementCase kPlacementCases[] = {
    {"Inside", {120, 210}, {120, 210}},     {"LeftEdge", {100, 215}, {100, 215}},
    {"RightEdge", {181, 215}, {181, 215}},  {"TopEdge", {140, 200}, {140, 200}},
    {"BottomEdge", {140, 231}, {140, 231}}, {"Corner", {181, 231}, {181, 231}},
    {"LeftOfIt", {99, 215}, {140, 215}},    {"RightOfIt", {182, 215}, {140, 215}},
    {"AboveIt", {140, 199}, {140, 215}},    {"BelowIt", {140, 232}, {140, 215}},
    {"FarAway", {0, 0}, {140, 215}},
};

class MenuPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MenuPlacement, FollowsTheCursorOnlyWithinTheButton) {
    POINT at = MenuPosition(kButton, GetParam().cursor);
    EXPECT_EQ(at.x, GetParam().menu.x);
    EXPECT_EQ(at.y, GetParam().menu.y);
}

INSTANTIATE_TEST_SUITE_P(Cursor, MenuPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Half the size is truncated and then added to the left or top edge: -181 + 81 / 2 = -141 and -31
// + 31 / 2 = -16. Halving the sum of the edges instead would round toward zero and give -140 and
// -15.
TEST(MenuPlacementCentre, TruncatesOnScreensLeftOfTheMainOne) {
    POINT at = MenuPosition(RECT{-181, -31, -100, 0}, POINT{0, 100});
    EXPECT_EQ(at.x, -141);
    EXPECT_EQ(at.y, -16);
}

// What the open menu looked like, seen from a timer inside its modal loop.
struct OpenMenu {
    bool seen = false;
    RECT rect{};
    POINT cursor{};  // where the cursor was while the menu was open
    WPARAM key = 0;  // typed into the menu, or 0 to close it
};
// Shared with the timer callback, which gets no pointer of the caller's; PressWithCursorAt resets
// it before each press.
OpenMenu g_openMenu;

// Returning TRUE goes on to the next window and FALSE ends the search at the first visible menu.
// #32768 is the system's window class for menus; a class name cut off at 15 characters cannot
// equal it.
BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32768") != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK LookAtTheMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    // This thread's menu only: other test programs may have menus open.
    HWND menu = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindMenuWindow, reinterpret_cast<LPARAM>(&menu));
    if (!menu)
        return;
    KillTimer(nullptr, timer);
    g_openMenu.seen = true;
    GetWindowRect(menu, &g_openMenu.rect);
    GetCursorPos(&g_openMenu.cursor);
    // The menu's loop takes the posted character as an access key and picks the item. Without a
    // key the menu has to be ended here, or the click in PressWithCursorAt would not return.
    if (g_openMenu.key)
        PostMessageW(menu, WM_CHAR, g_openMenu.key, 0);
    else
        EndMenu();
}

class MenuButton : public MainWindowTest {
protected:
    // Presses the menu button with the cursor at `cursor` and returns where
    // the menu opened; types `key` into the menu when given. Test programs
    // running beside this one may move the cursor, so a press during which
    // it moved is made again.
    RECT PressWithCursorAt(POINT cursor, WPARAM key = 0) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            // The reset also clears the key, so the key is set after it.
            g_openMenu = OpenMenu{};
            g_openMenu.key = key;
            SetCursorPos(cursor.x, cursor.y);
            // The timer has to run before the click: SendMessageW does not return until the menu
            // has closed.
            UINT_PTR timer = SetTimer(nullptr, 0, 20, &LookAtTheMenu);
            SendMessageW(Control(IDC_MENU_BUTTON), BM_CLICK, 0, 0);
            // If no menu came up, the callback has not stopped the timer.
            KillTimer(nullptr, timer);
            PumpMessages();
            // The position seen while the menu was open decides whether this press counts; after
            // the fifth press the last result is returned as it is.
            if (g_openMenu.cursor.x == cursor.x && g_openMenu.cursor.y == cursor.y)
                break;
        }
        EXPECT_TRUE(g_openMenu.seen);
        return g_openMenu.rect;
    }
    RECT Button() {
        RECT button;
        GetWindowRect(Control(IDC_MENU_BUTTON), &button);
        return button;
    }
};

TEST_F(MenuButton, OpensAtTheCursorWithinTheButton) {
    RECT button = Button();
    // The second point is the window rectangle's right and bottom, one pixel past the last pixel
    // drawn, and still counts as within the button.
    for (POINT cursor :
         {POINT{button.left + 3, button.top + 2}, POINT{button.right, button.bottom}}) {
        RECT menu = PressWithCursorAt(cursor);
        EXPECT_EQ(menu.left, cursor.x);
        EXPECT_EQ(menu.top, cursor.y);
    }
}

TEST_F(MenuButton, OpensAtTheCentreOtherwise) {
    RECT button = Button();
    RECT menu = PressWithCursorAt(POINT{button.right + 1, button.top});
    EXPECT_EQ(menu.left, button.left + (button.right - button.left) / 2);
    EXPECT_EQ(menu.top, button.top + (button.bottom - button.top) / 2);
}

TEST_F(MenuButton, ChosenItemRunsItsCommand) {
    TypeText(Control(IDC_CHARACTERS), "abc");
    PumpMessages();
    ASSERT_NE(Text(IDC_CODES), "");

    PressWithCursorAt(POINT{0, 0}, 'l');  // 清空字符(&L)

    EXPECT_EQ(Text(IDC_CHARACTERS), "");
    EXPECT_EQ(Text(IDC_CODES), "");
}

class Commands : public MainWindowTest {
protected:
    void Command(int id) {
        SendMessageW(Main().m_hWnd, WM_COMMAND, id, 0);
        PumpMessages();
    }
};

TEST_F(Commands, ExitClosesAsTheCloseBoxDoes) {
    Click(IDC_TYPE_UTF8);
    Click(IDC_RADIX_OCTAL);

    // Sent directly, not through Command: PumpMessages there drops WM_QUIT, and the check below
    // would not find it.
    SendMessageW(Main().m_hWnd, WM_COMMAND, IDCANCEL, 0);

    MSG quit{};
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
    EXPECT_FALSE(IsWindow(Main().m_hWnd));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadSetting(L"type", type, data));
    // The value is four bytes with the low byte first, so data[0] holds the choice.
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[0], Utf8);
    ASSERT_TRUE(ReadSetting(L"sys", type, data));
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[0], Octal);
}

TEST_F(Commands, HelpShowsTheHelpTextFromTheMenuAndTheSystemMenu) {
    const std::string help = Cp936(
        "编码显示说明：\n"
        "\n"
        "１.  无对应编码者, 按原字符显示;\n"
        "２.  \" \" (空格,半角) 是对所转化的各字符的分隔, 对空格本身不使用;\n"
        "３.  \":\" (冒号,半角) 是对中文字符高低位的分隔, 常用编码格式中不使用;\n"
        "４.  英文, 数字, 半角符号(包括空格,回车,换行符)只计算其 ASCII,Unicode,UTF-8,UTF-16 码;");
    FakePrompts prompts;

    Command(ID_HELP_BOX);
    SendMessageW(Main().m_hWnd, WM_SYSCOMMAND, IDM_HELP_BOX, 0);
    PumpMessages();

    ASSERT_EQ(prompts.boxes.size(), 2u);
    for (const FakePrompts::Box& box : prompts.boxes) {
        EXPECT_EQ(box.text, help);
        EXPECT_EQ(box.caption, Cp936("帮助"));
        EXPECT_EQ(box.type, UINT{MB_OK | MB_ICONINFORMATION});
    }
}

}  // namespace
