// The menu button, its menu, and the commands without clipboard or files:
// clear and help.
#include "res/resource.h"
#include "tests/win/harness.h"
#include "win/controls.h"
#include "win/text.h"

namespace {

// The menu as the user sees it: its labels, in order, each running its command.
TEST(CommandMenu, HasTheItemsInOrder) {
    const MenuItem expected[] = {
        {ID_COPY_CODES, L"复制编码(&C)", false},
        {ID_PASTE_CHARACTERS, L"粘贴字符(&P)", false},
        {ID_CLEAR_CHARACTERS, L"清空字符(&L)", false},
        {0, L"", false},
        {ID_IMPORT_TEXT, L"导入文本(&I)", false},
        {ID_EXPORT_CODES, L"导出编码(&E)", false},
        {0, L"", false},
        {ID_COMMON_CHARACTERS, L"常用字符(&S)...", false},
        {ID_CHARACTER_DETAILS, L"字符详情(&D)...", false},
        {0, L"", false},
        {ID_HELP_BOX, L"帮助(&H)...", false},
        {ID_APP_ABOUT_BOX, L"关于(&A)...", false},
        {0, L"", false},
        {IDCANCEL, L"退出(&E)", false},
    };
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_COMMAND_MENU));
    std::vector<MenuItem> items = MenuItems(menu.GetSubMenu(0).get());
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].id, expected[i].id);
        EXPECT_EQ(items[i].text, expected[i].text);
    }
}

// What the open menu looked like, seen from a timer inside its modal loop.
struct OpenMenu {
    bool seen = false;
    RECT rect{};
    POINT cursor{};  // where the cursor was while the menu was open
    WPARAM key = 0;  // typed into the menu, or 0 to close it
};
OpenMenu g_openMenu;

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
            g_openMenu = OpenMenu{};
            g_openMenu.key = key;
            SetCursorPos(cursor.x, cursor.y);
            UINT_PTR timer = SetTimer(nullptr, 0, 20, &LookAtTheMenu);
            SendMessageW(Control(IDC_MENU_BUTTON), BM_CLICK, 0, 0);
            KillTimer(nullptr, timer);
            PumpMessages();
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

using Commands = MainWindowTest;

TEST_F(Commands, ClearEmptiesBothBoxesWithoutConverting) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    TypeText(Control(IDC_CHARACTERS), "a中");
    PumpMessages();
    ASSERT_NE(Text(IDC_CODES), "");

    Command(ID_CLEAR_CHARACTERS);
    EXPECT_EQ(Text(IDC_CHARACTERS), "");
    EXPECT_EQ(Text(IDC_CODES), "");
    EXPECT_TRUE(IsChecked(IDC_TYPE_GBK));
    EXPECT_TRUE(IsChecked(IDC_RADIX_HEX));

    Click(IDC_RADIX_DECIMAL);
    EXPECT_EQ(Text(IDC_CODES), "");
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
