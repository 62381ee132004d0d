#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "palette/win/common_chars_dialog.h"
#include "res/resource.h"
#include "tests/win/harness.h"
#include "win/text.h"

namespace {

// The palette deletes itself; to see that it is released exactly once, and
// that nothing writes to it afterwards, the test's deallocation keeps one
// watched block filled with a pattern instead of freeing it.
void* g_watched = nullptr;
int g_watchedDeletes = 0;
std::vector<unsigned char>* g_watchedFill = nullptr;
constexpr unsigned char kFreedPattern = 0xDD;

void Release(void* block, std::size_t size) {
    if (block && block == g_watched) {
        ++g_watchedDeletes;
        if (size && g_watchedDeletes == 1) {
            std::memset(block, kFreedPattern, size);
            g_watchedFill->assign(size, kFreedPattern);
            return;
        }
    }
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    Release(block, 0);
}
void operator delete(void* block, std::size_t size) noexcept {
    Release(block, size);
}

namespace {

std::string Bytes(unsigned char lead, unsigned char trail) {
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

const std::string kAlpha = Bytes(0xA6, 0xA1);

BOOL CALLBACK CountPalettes(HWND window, LPARAM count) {
    if (GetDlgItem(window, IDC_PALETTE_LIST))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// The radio groups' indices, as the main window keeps them.
std::string Rendered(const std::string& text, int codeType, int radix) {
    CodeText codes;
    RenderCodes(text, codes, *zentab::MakeForm(codeType, radix));
    return codes;
}

// Under Wine without a window manager every hide of a captioned window waits
// two seconds, so the tests share one main window and one palette and close
// them only where closing is what they test.
class Palette : public MainWindowTest {
protected:
    void SetUp() override {
        if (!TestApp().m_mainDialog || !TestApp().m_mainDialog->m_hWnd) {
            TestApp().ExitInstance();
            ClearSettings();
            CreateMainWindow();
        }
        ASSERT_TRUE(Open());
        ClearBoxes();
    }
    void TearDown() override {
        g_watched = nullptr;
        g_watchedDeletes = 0;
    }
    static void TearDownTestSuite() {
        if (TestApp().m_mainDialog && TestApp().m_mainDialog->m_hWnd)
            SendMessageW(TestApp().m_mainDialog->m_hWnd, WM_CLOSE, 0, 0);
        PumpMessages();
        TestApp().ExitInstance();
    }

    // Opens the palette, or activates the one that is open.
    CCommonCharsDialog* Open() {
        SendMessageW(Main().m_hWnd, WM_COMMAND, ID_COMMON_CHARACTERS, 0);
        PumpMessages();
        return Inside().Palette();
    }
    HWND PaletteWindow() { return Inside().Palette() ? Inside().Palette()->m_hWnd : nullptr; }
    HWND PaletteControl(int id) { return GetDlgItem(PaletteWindow(), id); }
    HWND List() { return PaletteControl(IDC_PALETTE_LIST); }

    void ClickPalette(int id) {
        SendMessageW(PaletteControl(id), BM_CLICK, 0, 0);
        PumpMessages();
    }
    bool PaletteChecked(int id) {
        return SendMessageW(PaletteControl(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    int Count() { return static_cast<int>(SendMessageW(List(), LB_GETCOUNT, 0, 0)); }
    int Selection() { return static_cast<int>(SendMessageW(List(), LB_GETCURSEL, 0, 0)); }
    int TopIndex() { return static_cast<int>(SendMessageW(List(), LB_GETTOPINDEX, 0, 0)); }
    std::wstring ItemUnits(int index) {
        wchar_t text[16] = {};
        SendMessageW(List(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // What the palette takes from an item: its text narrowed to code page 936.
    std::string Item(int index) { return Inside().Palette()->m_list.GetText(index); }
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        for (int i = 0; i < Count(); ++i) items.push_back(Item(i));
        return items;
    }

    // A double-click with the mouse on an item, as the list box receives it.
    void DoubleClickItem(int index) {
        HWND list = List();
        SendMessageW(list, LB_SETTOPINDEX, index, 0);
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
        SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
        PumpMessages();
    }
    // Both boxes emptied, as the Clear command does.
    void ClearBoxes() {
        Main().OnClearCharacters();
        PumpMessages();
    }
    void ChooseCodes(int typeButton, int radixButton) {
        Click(typeButton);
        Click(radixButton);
    }
};

struct CategoryCase {
    const char* name;
    int button;
    int count;
    std::string first;
    std::string last;
};

const CategoryCase kCategoryCases[] = {
    {"Punctuation", IDC_PALETTE_PUNCTUATION, 113, Bytes(0xA1, 0xA2), Bytes(0xA6, 0xF5)},
    {"NumberForms", IDC_PALETTE_NUMBER_FORMS, 82, Bytes(0xA2, 0xA1), Bytes(0xA2, 0xFC)},
    {"BoxDrawing", IDC_PALETTE_BOX_DRAWING, 76, Bytes(0xA9, 0xA4), Bytes(0xA9, 0xEF)},
    {"GreekLetters", IDC_PALETTE_GREEK, 48, Bytes(0xA6, 0xA1), Bytes(0xA6, 0xD8)},
};

TEST_F(Palette, IsAFixedWindowCaptionedWithItsNameThatTakesNoDrops) {
    HWND palette = PaletteWindow();
    EXPECT_EQ(CWnd::FromHandlePermanent(palette)->GetWindowText(), Cp936("常用字符"));
    LONG style = GetWindowLongW(palette, GWL_STYLE);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CHILD | WS_THICKFRAME |
                       WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(GetWindow(palette, GW_OWNER), Main().m_hWnd);
    EXPECT_FALSE(GetWindowLongW(palette, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(Palette, EachCategoryListsItsPairsInOrder) {
    // Twice round, so that every button is also clicked after another one.
    for (int pass = 0; pass < 2; ++pass) {
        for (const CategoryCase& c : kCategoryCases) {
            SCOPED_TRACE(c.name);
            ClickPalette(c.button);
            EXPECT_TRUE(PaletteChecked(c.button));
            ASSERT_EQ(Count(), c.count);
            std::vector<std::string> items = Items();
            EXPECT_EQ(items.front(), c.first);
            EXPECT_EQ(items.back(), c.last);
            // Each item's text is one character, and converts back to exactly its pair.
            for (int i = 0; i < c.count; ++i) EXPECT_EQ(ItemUnits(i).size(), 1u) << i;
            EXPECT_EQ(Selection(), LB_ERR);
            EXPECT_EQ(TopIndex(), 0);
        }
    }
}

TEST_F(Palette, SecondClickOnTheSelectedButtonRefills) {
    ClickPalette(IDC_PALETTE_BOX_DRAWING);
    SendMessageW(List(), LB_SETCURSEL, 60, 0);
    SendMessageW(List(), LB_SETTOPINDEX, 50, 0);
    ASSERT_GT(TopIndex(), 0);
    ClickPalette(IDC_PALETTE_BOX_DRAWING);
    EXPECT_EQ(Count(), 76);
    EXPECT_EQ(Selection(), LB_ERR);
    EXPECT_EQ(TopIndex(), 0);
}

struct EmptyBoxCase {
    int typeButton;
    int radixButton;
    const char* codes;  // of the Greek capital Alpha, U+0391
};

const EmptyBoxCase kEmptyBoxCases[] = {
    {IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, "0601 "},
    {IDC_TYPE_GBK, IDC_RADIX_HEX, "A6A1 "},
    {IDC_TYPE_ASCII, IDC_RADIX_HEX, "A6:A1 "},
    {IDC_TYPE_BIG5, IDC_RADIX_HEX, "A344 "},
    {IDC_TYPE_UNICODE, IDC_RADIX_BINARY, "00000011:10010001 "},
    {IDC_TYPE_UTF8, IDC_RADIX_HEX, "CE91 "},
    {IDC_TYPE_UTF16, IDC_RADIX_OCTAL, "221:003 "},
};

TEST_F(Palette, AlphaIntoEmptyBoxesIsExactlyItsOwnCodes) {
    ClickPalette(IDC_PALETTE_GREEK);
    for (const EmptyBoxCase& c : kEmptyBoxCases) {
        SCOPED_TRACE(c.codes);
        ClearBoxes();
        ChooseCodes(c.typeButton, c.radixButton);
        DoubleClickItem(0);
        EXPECT_EQ(Text(IDC_CHARACTERS), kAlpha);
        EXPECT_EQ(Text(IDC_CODES), c.codes);
        EXPECT_EQ(Text(IDC_CODES), Rendered(kAlpha, Inside().CodeType(), Inside().Radix()));
    }
}

struct JoinCase {
    const char* name;
    int typeButton;
    int radixButton;
    const char* typed;   // UTF-8, typed into the characters box first
    const char* before;  // the codes box before the insertion (code page 936 from UTF-8)
    const char* after;
};

// A code group ends in its own space; a copied character does not, so the
// palette puts one in front of the new codes.
const JoinCase kJoinCases[] = {
    {"after a code group", IDC_TYPE_GBK, IDC_RADIX_HEX, "中", "D6D0 ", "D6D0 A6A1 "},
    {"after an ASCII code", IDC_TYPE_ASCII, IDC_RADIX_DECIMAL, "A", "065 ", "065 166:161 "},
    {"after a copied letter", IDC_TYPE_GBK, IDC_RADIX_HEX, "A", "A", "A A6A1 "},
    {"after a copied letter, zone/position", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, "ab", "ab",
     "ab 0601 "},
    {"after a copied GBK character", IDC_TYPE_QUWEI, IDC_RADIX_HEX, "丂", "丂", "丂 0601 "},
    {"after a character missing in BIG-5", IDC_TYPE_BIG5, IDC_RADIX_HEX, "国", "国", "国 A344 "},
    {"after a copied space", IDC_TYPE_GB2312, IDC_RADIX_HEX, "中 ", "5650  ", "5650  2621 "},
};

TEST_F(Palette, NewCodesJoinTheCodeTextByTheSeparatorRule) {
    ClickPalette(IDC_PALETTE_GREEK);
    for (const JoinCase& c : kJoinCases) {
        SCOPED_TRACE(c.name);
        ClearBoxes();
        ChooseCodes(c.typeButton, c.radixButton);
        TypeText(Control(IDC_CHARACTERS), c.typed);
        PumpMessages();
        ASSERT_EQ(Text(IDC_CODES), Cp936(c.before));
        DoubleClickItem(0);
        EXPECT_EQ(Text(IDC_CHARACTERS), Cp936(c.typed) + kAlpha);
        EXPECT_EQ(Text(IDC_CODES), Cp936(c.after));
        // The same as rendering the whole new text afresh.
        EXPECT_EQ(Text(IDC_CODES),
                  Rendered(Cp936(c.typed) + kAlpha, Inside().CodeType(), Inside().Radix()));
    }
}

TEST_F(Palette, CharacterGoesToTheEndWhateverTheCaret) {
    ClickPalette(IDC_PALETTE_GREEK);
    ChooseCodes(IDC_TYPE_GBK, IDC_RADIX_HEX);
    TypeText(Control(IDC_CHARACTERS), "AB");
    SendMessageW(Control(IDC_CHARACTERS), EM_SETSEL, 0, 1);
    DoubleClickItem(1);  // Beta
    EXPECT_EQ(Text(IDC_CHARACTERS), "AB" + Bytes(0xA6, 0xA2));
    EXPECT_EQ(Text(IDC_CODES), "AB A6A2 ");
}

TEST_F(Palette, ThreeDoubleClicksAppendThreeTimes) {
    ClickPalette(IDC_PALETTE_GREEK);
    ChooseCodes(IDC_TYPE_UNICODE, IDC_RADIX_HEX);
    for (int i = 0; i < 3; ++i) DoubleClickItem(0);
    EXPECT_EQ(Text(IDC_CHARACTERS), kAlpha + kAlpha + kAlpha);
    EXPECT_EQ(Text(IDC_CODES), "0391 0391 0391 ");
    EXPECT_EQ(Main().Characters(), kAlpha + kAlpha + kAlpha);
    EXPECT_EQ(Main().Codes(), "0391 0391 0391 ");
    // The palette stays as it was.
    EXPECT_TRUE(IsWindow(PaletteWindow()));
    EXPECT_EQ(Selection(), 0);
}

// The whole code text always has one form: buttons checked without a click
// take effect for the text before the new character too.
TEST_F(Palette, CodesFollowTheButtonsAtTheMomentOfTheDoubleClick) {
    ClickPalette(IDC_PALETTE_GREEK);
    ChooseCodes(IDC_TYPE_GBK, IDC_RADIX_HEX);
    DoubleClickItem(0);
    ASSERT_EQ(Text(IDC_CODES), "A6A1 ");
    // Checked without a click, so the main window's fields still say GBK, hex.
    SendMessageW(Control(IDC_TYPE_GBK), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(Control(IDC_TYPE_UNICODE), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(Control(IDC_RADIX_HEX), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(Control(IDC_RADIX_BINARY), BM_SETCHECK, BST_CHECKED, 0);
    DoubleClickItem(1);  // Beta, U+0392
    EXPECT_EQ(Text(IDC_CODES), "00000011:10010001 00000011:10010010 ");
    EXPECT_EQ(Main().Codes(), Text(IDC_CODES));
    EXPECT_EQ(Inside().CodeType(), static_cast<int>(zentab::CodeType::Unicode));
    EXPECT_EQ(Inside().Radix(), static_cast<int>(zentab::Radix::Binary));
}

TEST_F(Palette, UnassignedPairIsInsertedAsItsTwoBytes) {
    ClickPalette(IDC_PALETTE_PUNCTUATION);
    ASSERT_EQ(Item(110), Bytes(0xA6, 0xF3));
    ChooseCodes(IDC_TYPE_GBK, IDC_RADIX_HEX);
    DoubleClickItem(110);
    EXPECT_EQ(Main().Characters(), Bytes(0xA6, 0xF3));
    EXPECT_EQ(Text(IDC_CHARACTERS), Bytes(0xA6, 0xF3));
    EXPECT_EQ(Text(IDC_CODES), "A6F3 ");
}

TEST_F(Palette, DoubleClickWithoutSelectionInsertsNothing) {
    ChooseCodes(IDC_TYPE_GBK, IDC_RADIX_HEX);
    TypeText(Control(IDC_CHARACTERS), "A");
    SendMessageW(List(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ASSERT_EQ(Selection(), LB_ERR);
    SendMessageW(PaletteWindow(), WM_COMMAND, MAKEWPARAM(IDC_PALETTE_LIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(List()));
    PumpMessages();
    EXPECT_EQ(Text(IDC_CHARACTERS), "A");
    EXPECT_EQ(Text(IDC_CODES), "A");
    EXPECT_EQ(Main().Characters(), "A");
}

TEST_F(Palette, EnterAndEscapeKeepItOpen) {
    HWND palette = PaletteWindow();
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        PostMessageW(List(), WM_KEYDOWN, key, 1);
        PostMessageW(List(), WM_KEYUP, key, 0xC0000001);
        PumpMessages();
    }
    SendMessageW(palette, WM_COMMAND, IDOK, 0);
    SendMessageW(palette, WM_COMMAND, IDCANCEL, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(palette));
    EXPECT_EQ(PaletteWindow(), palette);
}

// The arrow keys wrap around within the category buttons, as in any
// dialog, and never leave them for the list or a frame.
TEST_F(Palette, ArrowKeysWrapWithinTheCategories) {
    const struct {
        int from;
        UINT key;
        int to;
    } steps[] = {{IDC_PALETTE_GREEK, VK_DOWN, IDC_PALETTE_PUNCTUATION},
                 {IDC_PALETTE_PUNCTUATION, VK_UP, IDC_PALETTE_GREEK},
                 {IDC_PALETTE_PUNCTUATION, VK_DOWN, IDC_PALETTE_NUMBER_FORMS}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        ClickPalette(step.from);
        PressKeyIn(PaletteControl(step.from), step.key);
        EXPECT_EQ(GetFocus(), PaletteControl(step.to));
        EXPECT_TRUE(PaletteChecked(step.to));
    }
}

TEST_F(Palette, MenuCommandWhileOpenActivatesTheSamePalette) {
    CCommonCharsDialog* first = Open();
    ASSERT_TRUE(first);
    HWND palette = PaletteWindow();
    ClickPalette(IDC_PALETTE_NUMBER_FORMS);
    SendMessageW(List(), LB_SETCURSEL, 5, 0);
    SetActiveWindow(Main().m_hWnd);
    PumpMessages();
    bool mainActive = GetActiveWindow() == Main().m_hWnd;
    EXPECT_EQ(Open(), first);
    EXPECT_EQ(PaletteWindow(), palette);
    if (mainActive) {
        EXPECT_EQ(GetActiveWindow(), palette);
    }
    EXPECT_TRUE(PaletteChecked(IDC_PALETTE_NUMBER_FORMS));
    EXPECT_EQ(Count(), 82);
    EXPECT_EQ(Selection(), 5);
    int palettes = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountPalettes, reinterpret_cast<LPARAM>(&palettes));
    EXPECT_EQ(palettes, 1);
}

TEST_F(Palette, ClosingReleasesItOnceAndReopeningStartsAfresh) {
    CCommonCharsDialog* first = Open();
    ASSERT_TRUE(first);
    HWND palette = PaletteWindow();
    ClickPalette(IDC_PALETTE_GREEK);
    std::vector<unsigned char> fill;
    g_watchedFill = &fill;
    g_watched = first;
    SendMessageW(palette, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_FALSE(IsWindow(palette));
    EXPECT_EQ(Inside().Palette(), nullptr);
    EXPECT_EQ(g_watchedDeletes, 1);
    // Nothing wrote to the object after it was released.
    ASSERT_FALSE(fill.empty());
    EXPECT_EQ(std::memcmp(first, fill.data(), fill.size()), 0);
    g_watched = nullptr;
    std::free(first);

    // A new palette, just as the first opening makes it.
    ASSERT_TRUE(Open());
    EXPECT_NE(PaletteWindow(), palette);
    EXPECT_TRUE(IsWindowVisible(PaletteWindow()));
    EXPECT_EQ(GetWindow(PaletteWindow(), GW_OWNER), Main().m_hWnd);
    // Beside the main window, not over its boxes, where the screen has room.
    RECT mainRect{}, paletteRect{}, overlap{};
    GetWindowRect(Main().m_hWnd, &mainRect);
    GetWindowRect(PaletteWindow(), &paletteRect);
    EXPECT_FALSE(IntersectRect(&overlap, &mainRect, &paletteRect));
    EXPECT_EQ(Inside().Palette()->m_category, static_cast<int>(PaletteCategory::Punctuation));
    EXPECT_TRUE(PaletteChecked(IDC_PALETTE_PUNCTUATION));
    EXPECT_FALSE(PaletteChecked(IDC_PALETTE_GREEK));
    EXPECT_EQ(Count(), 113);
    EXPECT_EQ(Item(0), Bytes(0xA1, 0xA2));
    EXPECT_EQ(Selection(), LB_ERR);
    // The list is the one tab stop, so the dialog manager gives it the focus.
    // Activation itself depends on the Wine desktop that parallel tests share.
    EXPECT_EQ(GetNextDlgTabItem(PaletteWindow(), nullptr, FALSE), List());
    if (GetActiveWindow() == PaletteWindow()) {
        EXPECT_EQ(GetFocus(), List());
    }
}

TEST_F(Palette, ClosingTheMainWindowDestroysAndReleasesIt) {
    CCommonCharsDialog* palette = Open();
    ASSERT_TRUE(palette);
    HWND window = PaletteWindow();
    std::vector<unsigned char> fill;
    g_watchedFill = &fill;
    g_watched = palette;
    SendMessageW(Main().m_hWnd, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Inside().Palette(), nullptr);
    EXPECT_EQ(g_watchedDeletes, 1);
    g_watched = nullptr;
    if (!fill.empty())
        std::free(palette);
}

}  // namespace
