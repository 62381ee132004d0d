// The main window: live rendering, keys, system menu, topmost placement, icon
// and box font, on the real dialog from the real resources.
#include <algorithm>

#include "app/win/box_font.h"
#include "res/resource.h"
#include "tests/win/harness.h"

namespace {

class MainWindow : public MainWindowTest {
protected:
    HWND Window() { return Main().m_hWnd; }

    // Posts a key to the characters box and lets the program's loop take it,
    // with Ctrl held when asked.
    void PressKey(UINT key, bool control = false) {
        SetFocus(Control(IDC_CHARACTERS));
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        BYTE saved = keys[VK_CONTROL];
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageW(Control(IDC_CHARACTERS), WM_KEYDOWN, key, 1);
        PostMessageW(Control(IDC_CHARACTERS), WM_KEYUP, key, 0xC0000001);
        PumpMessages();
        keys[VK_CONTROL] = saved;
        SetKeyboardState(keys);
    }
};

struct TypingCase {
    const char* name;
    int typeButton;
    int radixButton;
    const char* typed;  // UTF-8
    const char* codes;
};

class Typing : public MainWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, ShowsTheCodesOfTheWholeText) {
    const TypingCase& c = GetParam();
    Click(c.typeButton);
    Click(c.radixButton);
    TypeText(Control(IDC_CHARACTERS), c.typed);
    PumpMessages();
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936(c.typed));
    EXPECT_EQ(Text(IDC_CODES), Cp936(c.codes));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Typing,
    ::testing::Values(
        TypingCase{"GbkHex", IDC_TYPE_GBK, IDC_RADIX_HEX, "A中", "A D6D0 "},
        TypingCase{"QuWeiDecimal", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, "A中", "A 5448 "},
        TypingCase{"Big5Octal", IDC_TYPE_BIG5, IDC_RADIX_OCTAL, "中A", "244:244 A"},
        TypingCase{"UnicodeHex", IDC_TYPE_UNICODE, IDC_RADIX_HEX, "A中", "0041 4E2D "},
        TypingCase{"Utf8Binary", IDC_TYPE_UTF8, IDC_RADIX_BINARY, "A中",
                   "01000001 11100100:10111000:10101101 "},
        TypingCase{"Utf16Decimal", IDC_TYPE_UTF16, IDC_RADIX_DECIMAL, "A中", "065000 045:078 "},
        TypingCase{"AsciiHex", IDC_TYPE_ASCII, IDC_RADIX_HEX, "中", "D6:D0 "},
        // The box holds the euro sign as the single byte 0x80 and U+F8F5 as
        // 0xFF; their codes are those of their characters, with no separator.
        TypingCase{"EuroUnicodeHex", IDC_TYPE_UNICODE, IDC_RADIX_HEX, "A€\uF8F5中",
                   "0041 20AC F8F5 4E2D "},
        TypingCase{"EuroUtf8Hex", IDC_TYPE_UTF8, IDC_RADIX_HEX, "€", "E282AC "},
        TypingCase{"EuroAsciiHex", IDC_TYPE_ASCII, IDC_RADIX_HEX, "€", "80 "},
        // Characters that code page 936 lacks, each unit a WM_CHAR as an input
        // method sends them: nothing becomes "?" or a look-alike.
        TypingCase{"BeyondTheCodePage", IDC_TYPE_UNICODE, IDC_RADIX_HEX, "A中한ẞ䶮😀",
                   "0041 4E2D D55C 1E9E 4DAE 01F600 "},
        TypingCase{"ExtensionB", IDC_TYPE_UNICODE, IDC_RADIX_HEX, "𠮷", "020BB7 "},
        TypingCase{"ACompatibilityIdeograph", IDC_TYPE_UNICODE, IDC_RADIX_HEX, "\uF900", "F900 "},
        TypingCase{"ACombiningAccent", IDC_TYPE_UNICODE, IDC_RADIX_HEX, "e\u0301", "0065 0301 "},
        TypingCase{"TheReplacementCharacter", IDC_TYPE_UNICODE, IDC_RADIX_HEX, "\uFFFD", "FFFD "},
        TypingCase{"AnEmojiInUtf8", IDC_TYPE_UTF8, IDC_RADIX_BINARY, "😀",
                   "11110000:10011111:10011000:10000000 "},
        TypingCase{"AnEmojiInUtf16", IDC_TYPE_UTF16, IDC_RADIX_HEX, "😀", "3DD800DE "},
        TypingCase{"AnEmojiInUnicodeOctal", IDC_TYPE_UNICODE, IDC_RADIX_OCTAL, "😀", "001:366:000 "},
        TypingCase{"AnEmojiInGb18030", IDC_TYPE_GB18030, IDC_RADIX_HEX, "A😀中", "A 9439FC36 D6D0 "},
        TypingCase{"AnEmojiCopiedInGbk", IDC_TYPE_GBK, IDC_RADIX_HEX, "A😀中", "A 😀 D6D0 "}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

TEST_F(MainWindow, EveryEditAndEveryRadioClickRendersAfresh) {
    TypeText(Control(IDC_CHARACTERS), "中");
    PumpMessages();
    EXPECT_EQ(Text(IDC_CODES), "5448 ");

    Click(IDC_TYPE_GBK);
    EXPECT_EQ(Text(IDC_CODES), "214:208 ");
    Click(IDC_RADIX_HEX);
    EXPECT_EQ(Text(IDC_CODES), "D6D0 ");

    // The button already checked renders again: the spoiled box is put right.
    SetDlgItemTextW(Window(), IDC_CODES, L"spoiled");
    Click(IDC_RADIX_HEX);
    EXPECT_EQ(Text(IDC_CODES), "D6D0 ");

    PressKey(VK_BACK);
    EXPECT_EQ(Text(IDC_CHARACTERS), "");
    EXPECT_EQ(Text(IDC_CODES), "");
}

// The arrow keys move through each group of buttons and wrap around within
// it, as in any dialog: the last code type's Down goes to the first, and no
// group box between the groups takes the focus on the way.
TEST_F(MainWindow, ArrowKeysWrapWithinEachGroupOfButtons) {
    TypeText(Control(IDC_CHARACTERS), "中");
    PumpMessages();
    const struct {
        int from;
        UINT key;
        int to;
    } steps[] = {{IDC_TYPE_GB18030, VK_DOWN, IDC_TYPE_ASCII},
                 {IDC_TYPE_ASCII, VK_UP, IDC_TYPE_GB18030},
                 {IDC_TYPE_UTF16, VK_DOWN, IDC_TYPE_GB18030},
                 {IDC_RADIX_HEX, VK_DOWN, IDC_RADIX_BINARY},
                 {IDC_RADIX_BINARY, VK_UP, IDC_RADIX_HEX}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        Click(step.from);
        PressKeyIn(Control(step.from), step.key);
        EXPECT_EQ(GetFocus(), Control(step.to));
        EXPECT_TRUE(IsChecked(step.to));
    }
    // The codes follow the button the keys checked.
    Click(IDC_TYPE_GB18030);
    PressKeyIn(Control(IDC_TYPE_GB18030), VK_DOWN);
    EXPECT_EQ(Text(IDC_CODES), "D6:D0 ");
    // The menu button is a group of its own: the keys leave the focus on it.
    for (UINT key : {VK_DOWN, VK_UP}) {
        PressKeyIn(Control(IDC_MENU_BUTTON), key);
        EXPECT_EQ(GetFocus(), Control(IDC_MENU_BUTTON));
    }
}

// Refused, the form stays what the codes are in: the buttons, the owner and
// the codes box agree, and the next switch that fits is taken.
TEST_F(MainWindow, ASwitchWhoseCodesAreTooLargeKeepsTheFormAndTheCodes) {
    FakePrompts prompts;
    TypeText(Control(IDC_CHARACTERS), "中中中");
    PumpMessages();
    ASSERT_EQ(Text(IDC_CODES), "5448 5448 5448 ");
    // UTF-8 decimal would take 36 bytes, zone/position binary 54.
    Inside().SetMaxCodes(30);
    for (int button : {IDC_TYPE_UTF8, IDC_RADIX_BINARY}) {
        SCOPED_TRACE(button);
        Click(button);
        EXPECT_EQ(prompts.boxes.size(), 1u);
        prompts.boxes.clear();
        EXPECT_TRUE(IsChecked(IDC_TYPE_QUWEI));
        EXPECT_TRUE(IsChecked(IDC_RADIX_DECIMAL));
        EXPECT_FALSE(IsChecked(button));
        EXPECT_EQ(Inside().CodeType(), static_cast<int>(zentab::CodeType::QuWei));
        EXPECT_EQ(Inside().Radix(), static_cast<int>(zentab::Radix::Decimal));
        EXPECT_EQ(Text(IDC_CODES), "5448 5448 5448 ");
        EXPECT_EQ(Main().Codes(), "5448 5448 5448 ");
    }
    Click(IDC_TYPE_GBK);  // 24 bytes
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(Text(IDC_CODES), "214:208 214:208 214:208 ");
    EXPECT_EQ(Main().Codes(), Text(IDC_CODES));
}

// A keystroke, or a palette character, that would take the codes past what
// the window holds is taken back.
TEST_F(MainWindow, AnEditPastTheLimitIsTakenBack) {
    FakePrompts prompts;
    Inside().SetMaxCodes(10);
    TypeText(Control(IDC_CHARACTERS), "中中");
    PumpMessages();
    ASSERT_EQ(Text(IDC_CODES), "5448 5448 ");
    TypeText(Control(IDC_CHARACTERS), "中");
    PumpMessages();
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中中"));
    EXPECT_EQ(Text(IDC_CODES), "5448 5448 ");
    EXPECT_EQ(Main().Characters(), Cp936("中中"));

    Main().AppendCharacter(Cp936("中"));
    EXPECT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中中"));
    EXPECT_EQ(Text(IDC_CODES), "5448 5448 ");
    EXPECT_EQ(Main().Codes(), "5448 5448 ");
}

// Each keystroke replaces only its own codes, and the result is what the
// whole text gives, wherever the caret is.
TEST_F(MainWindow, KeystrokesAnywhereGiveTheCodesOfTheWholeText) {
    Click(IDC_TYPE_QUWEI);
    Click(IDC_RADIX_DECIMAL);
    TypeText(Control(IDC_CHARACTERS), "中A国");
    PumpMessages();
    struct {
        DWORD start, end;
        const char* typed;
        const char* text;
    } steps[] = {{1, 2, "\b", "中国"},
                 {1, 1, "丂", "中丂国"},
                 {0, 0, "b", "b中丂国"},
                 {4, 4, " ", "b中丂国 "},
                 {2, 3, "x", "b中x国 "}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        SendMessageW(Control(IDC_CHARACTERS), EM_SETSEL, step.start, step.end);
        // Backspace as the keyboard gives it: the key, then its character.
        if (step.typed[0] == '\b')
            SendMessageW(Control(IDC_CHARACTERS), WM_KEYDOWN, VK_BACK, 1);
        TypeText(Control(IDC_CHARACTERS), step.typed);
        PumpMessages();
        ASSERT_EQ(Text(IDC_CHARACTERS), Cp936(step.text));
        CodeText codes;
        RenderCodes(Cp936(step.text), codes, {zentab::CodeType::QuWei, zentab::Radix::Decimal});
        EXPECT_EQ(Text(IDC_CODES), codes);
        EXPECT_EQ(Main().Codes(), codes);
    }
}

// Wine's rich edit moves and deletes by UTF-16 unit, so a key can take one
// half of a pair and leave the other alone in the box. The codes are then
// those of what the box holds, the lone half included, not of a text
// without the whole pair.
TEST_F(MainWindow, AnEditOfOneHalfOfAPairKeepsTheCodesWithTheBox) {
    Click(IDC_TYPE_UNICODE);
    Click(IDC_RADIX_HEX);
    struct {
        DWORD start, end;
        UINT key;  // or typed, when 0
        const char* typed;
    } steps[] = {{3, 3, VK_BACK, "\b"},  // the low half, before the caret
                 {1, 1, VK_DELETE, ""},  // the high half, after the caret
                 {1, 2, 0, "x"},         // the high half, selected, typed over
                 {2, 3, 0, "y"}};        // the low half, selected, typed over
    for (const auto& step : steps) {
        SCOPED_TRACE(step.start);
        SendMessageW(Control(IDC_CHARACTERS), WM_SETTEXT, 0, 0);
        TypeText(Control(IDC_CHARACTERS),
                 "A\xF0\x9F\x98\x80"
                 "B");
        PumpMessages();
        ASSERT_EQ(Text(IDC_CODES), "0041 01F600 0042 ");
        SendMessageW(Control(IDC_CHARACTERS), EM_SETSEL, step.start, step.end);
        if (step.key) {
            SendMessageW(Control(IDC_CHARACTERS), WM_KEYDOWN, step.key, 1);
        }
        TypeText(Control(IDC_CHARACTERS), step.typed);
        PumpMessages();
        const std::string characters = Text(IDC_CHARACTERS);
        EXPECT_EQ(Main().Characters(), characters);
        CodeText codes;
        RenderCodes(characters, codes, {zentab::CodeType::Unicode, zentab::Radix::Hex});
        EXPECT_EQ(Text(IDC_CODES), codes);
        EXPECT_EQ(Main().Codes(), codes);
    }
}

TEST_F(MainWindow, EnterNeitherClosesNorBreaksTheLine) {
    TypeText(Control(IDC_CHARACTERS), "A");
    PumpMessages();
    PressKey(VK_RETURN);
    ASSERT_TRUE(IsWindow(Window()));
    EXPECT_EQ(Text(IDC_CHARACTERS), "A");
    // The dialog's own command for Enter does nothing either.
    SendMessageW(Window(), WM_COMMAND, IDOK, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(MainWindow, ControlEnterBreaksTheLineAndRenders) {
    Click(IDC_TYPE_UNICODE);
    Click(IDC_RADIX_HEX);
    TypeText(Control(IDC_CHARACTERS), "A");
    PumpMessages();
    PressKey(VK_RETURN, true);
    TypeText(Control(IDC_CHARACTERS), "中");
    PumpMessages();
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("A\r\n中"));
    EXPECT_EQ(Text(IDC_CODES), "0041 000D 000A 4E2D ");
}

// A stray Escape (after an input method, say) must never throw the text
// away, wherever the focus is.
TEST_F(MainWindow, EscapeKeepsTheWindowAndItsText) {
    TypeText(Control(IDC_CHARACTERS), "A中");
    PumpMessages();
    std::string codes = Text(IDC_CODES);
    for (int focus : {IDC_CHARACTERS, IDC_CODES, IDC_TYPE_GBK, IDC_MENU_BUTTON}) {
        SCOPED_TRACE(focus);
        SetFocus(Control(focus));
        PostMessageW(Control(focus), WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(Control(focus), WM_KEYUP, VK_ESCAPE, 0xC0000001);
        PumpMessages(50);
        ASSERT_TRUE(IsWindow(Window()));
        EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("A中"));
        EXPECT_EQ(Text(IDC_CODES), codes);
    }
}

// The menu's exit item (IDCANCEL) and the close box both end the program:
// settings saved, loop ended with code 0.
struct ClosingCase {
    const char* name;
    void (*close)(HWND window, HWND characters);
};

class Closing : public MainWindow, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(Closing, SavesTheSettingsAndEndsTheProgram) {
    Click(IDC_TYPE_UTF8);
    Click(IDC_RADIX_OCTAL);
    HWND window = Window();
    SetFocus(Control(IDC_CHARACTERS));
    GetParam().close(window, Control(IDC_CHARACTERS));

    bool quit = false;
    WPARAM exitCode = 99;
    for (DWORD start = GetTickCount(); !quit && GetTickCount() - start < 2000;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                exitCode = message.wParam;
            } else if (!TestApp().PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        Sleep(5);
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(quit);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(TestApp().m_pMainWnd, nullptr);

    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadSetting(L"type", type, data));
    EXPECT_EQ(data, (std::vector<BYTE>{6, 0, 0, 0}));
    ASSERT_TRUE(ReadSetting(L"sys", type, data));
    EXPECT_EQ(data, (std::vector<BYTE>{1, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Closing,
    ::testing::Values(
        ClosingCase{"ExitCommand",
                    [](HWND window, HWND) { PostMessageW(window, WM_COMMAND, IDCANCEL, 0); }},
        ClosingCase{"CloseBox",
                    [](HWND window, HWND) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return info.param.name; });

TEST_F(MainWindow, SystemMenuLosesMaximizeAndSizeAndEndsWithOurItems) {
    HMENU menu = GetSystemMenu(Window(), FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    for (UINT kept : {SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_CLOSE})
        EXPECT_NE(GetMenuState(menu, kept, MF_BYCOMMAND), static_cast<UINT>(-1)) << kept;

    std::vector<MenuItem> items = MenuItems(menu);
    ASSERT_GE(items.size(), 5u);
    std::vector<MenuItem> ours(items.end() - 5, items.end());
    EXPECT_EQ(ours[0].id, 0u);
    EXPECT_EQ(ours[1].id, static_cast<UINT>(IDM_HELP_BOX));
    EXPECT_EQ(ours[1].text, L"&Help...");
    EXPECT_EQ(ours[2].id, static_cast<UINT>(IDM_ABOUT_BOX));
    EXPECT_EQ(ours[2].text, L"&About...");
    EXPECT_EQ(ours[3].id, 0u);
    EXPECT_EQ(ours[4].id, static_cast<UINT>(IDM_ALWAYS_ON_TOP));
    EXPECT_EQ(ours[4].text, L"Always on &top");
    EXPECT_TRUE(ours[4].checked);
    // The standard items come before ours, Close among them (Wine adds an
    // item of its own after Close).
    auto close = std::find_if(items.begin(), items.end(),
                              [](const MenuItem& item) { return item.id == SC_CLOSE; });
    EXPECT_LT(close - items.begin(), static_cast<std::ptrdiff_t>(items.size() - 5));
    EXPECT_NE(GetWindowLongW(Window(), GWL_STYLE) & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(GetWindowLongW(Window(), GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
}

TEST_F(MainWindow, AlwaysOnTopTogglesPlacementAndCheckMark) {
    HMENU menu = GetSystemMenu(Window(), FALSE);
    auto topmost = [&] { return (GetWindowLongW(Window(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    auto checked = [&] {
        return (GetMenuState(menu, IDM_ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_TRUE(topmost());
    EXPECT_TRUE(checked());
    EXPECT_TRUE(Inside().AlwaysOnTop());

    SendMessageW(Window(), WM_SYSCOMMAND, IDM_ALWAYS_ON_TOP, 0);
    EXPECT_FALSE(topmost());
    EXPECT_FALSE(checked());
    EXPECT_FALSE(Inside().AlwaysOnTop());

    SendMessageW(Window(), WM_SYSCOMMAND, IDM_ALWAYS_ON_TOP, 0);
    EXPECT_TRUE(topmost());
    EXPECT_TRUE(checked());
    EXPECT_TRUE(Inside().AlwaysOnTop());
}

TEST_F(MainWindow, EveryStartIsTopmostWhateverTheLastState) {
    SendMessageW(Window(), WM_SYSCOMMAND, IDM_ALWAYS_ON_TOP, 0);
    CloseMainWindow();
    CreateMainWindow();
    EXPECT_NE(GetWindowLongW(Window(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    HMENU menu = GetSystemMenu(Window(), FALSE);
    EXPECT_NE(GetMenuState(menu, IDM_ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(MainWindow, IconIsSetAndServesTheMinimisedDrag) {
    ASSERT_NE(Inside().Icon(), nullptr);
    auto icon = reinterpret_cast<LRESULT>(Inside().Icon());
    // Their sizes follow the display's scale (dpi_test).
    EXPECT_NE(SendMessageW(Window(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(Window(), WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(SendMessageW(Window(), WM_QUERYDRAGICON, 0, 0), icon);

    // Minimised, the window paints the icon itself.
    ShowWindow(Window(), SW_MINIMIZE);
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
    EXPECT_TRUE(IsIconic(Window()));
    ShowWindow(Window(), SW_RESTORE);
}

TEST_F(MainWindow, BothBoxesShareAFontWithChineseGlyphs) {
    HFONT font = BoxFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Control(IDC_CHARACTERS), WM_GETFONT, 0, 0)),
              font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Control(IDC_CODES), WM_GETFONT, 0, 0)), font);

    HDC dc = GetDC(Control(IDC_CODES));
    HGDIOBJ previous = SelectObject(dc, font);
    WORD glyphs[2] = {};
    GetGlyphIndicesW(dc, L"\u4E2D\u7801", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
    // Fixed pitch where it matters: every digit and letter takes one cell.
    SIZE narrow{}, wide{};
    GetTextExtentPoint32W(dc, L"iiii1111", 8, &narrow);
    GetTextExtentPoint32W(dc, L"WWWW0000", 8, &wide);
    SelectObject(dc, previous);
    ReleaseDC(Control(IDC_CODES), dc);
    EXPECT_NE(glyphs[0], 0xFFFF);
    EXPECT_NE(glyphs[1], 0xFFFF);
    EXPECT_EQ(narrow.cx, wide.cx);
}

}  // namespace
