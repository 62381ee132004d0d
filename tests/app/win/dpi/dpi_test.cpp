// The windows at every display scale: the fonts and icons they make for their
// DPI, the codes view's lines within its client area, and a change of DPI as a
// move to a monitor of another scale brings it. The program runs once for each
// DPI of the table, in a copy of the Wine prefix set to that DPI
// (ZENTAB_EXPECTED_DPI names it); the changes of DPI run in each.

#include "win/dpi.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "about/win/about_dialog.h"
#include "app/win/box_font.h"
#include "details/win/character_details_dialog.h"
#include "palette/win/common_chars_dialog.h"
#include "res/resource.h"
#include "tests/win/harness.h"

namespace {

struct DpiCase {
    UINT dpi;
    LONG boxHeight;     // the boxes' cell height, 15 at 100 %
    LONG boxWidth;      // the raster face's width, 10 at 100 %
    LONG dialogHeight;  // the templates' 9-point font, as a character height
    LONG titleHeight;   // the About box's 16-point title
    int icon;
    int smallIcon;
};

const DpiCase kDpiCases[] = {
    {96, 15, 10, -12, -21, 32, 16},
    {120, 19, 13, -15, -27, 40, 20},
    {144, 23, 15, -18, -32, 48, 24},
    {192, 30, 20, -24, -43, 64, 32},
};

std::string CaseName(const ::testing::TestParamInfo<DpiCase>& info) {
    return "Dpi" + std::to_string(info.param.dpi);
}

const DpiCase* CaseOf(UINT dpi) {
    for (const DpiCase& c : kDpiCases) {
        if (c.dpi == dpi)
            return &c;
    }
    return nullptr;
}

HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

SIZE IconSizeOf(HICON icon) {
    ICONINFO info{};
    SIZE size{};
    if (icon && GetIconInfo(icon, &info)) {
        BITMAP bitmap{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
        size = {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    return size;
}

void ExpectIconSize(HICON icon, int size, const char* what) {
    SCOPED_TRACE(what);
    SIZE shown = IconSizeOf(icon);
    EXPECT_EQ(shown.cx, size);
    EXPECT_EQ(shown.cy, size);
}

// The boxes' font: its cell height as asked and as made, and the raster
// face's width where that face is the one taken.
void ExpectBoxFont(HWND box, const DpiCase& c) {
    HFONT font = FontOf(box);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, BoxFont(c.dpi).get());
    LOGFONTW info = FontInfo(font);
    EXPECT_EQ(info.lfHeight, c.boxHeight);
    EXPECT_EQ(info.lfWidth, wcscmp(info.lfFaceName, L"Fixedsys") == 0 ? c.boxWidth : 0);
    HDC dc = GetDC(box);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(box, dc);
    // Wine realises a cell height to the nearest whole size of the face.
    EXPECT_NEAR(metrics.tmHeight, c.boxHeight, 1);
}

// Every child lies inside the window's client area: nothing cut off at its
// right or bottom edge.
void ExpectChildrenInside(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        SCOPED_TRACE(GetDlgCtrlID(child));
        EXPECT_GE(rect.left, 0);
        EXPECT_GE(rect.top, 0);
        EXPECT_LE(rect.right, client.right);
        EXPECT_LE(rect.bottom, client.bottom);
    }
}

// Each line of the codes view ends inside the view's text rectangle, whose
// right edge is inside the client area; and every line starts at the same
// left edge, one line height below the one before.
void ExpectCodesLinesFit(HWND view) {
    RECT client{};
    RECT text{};
    GetClientRect(view, &client);
    SendMessageW(view, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_LE(text.right, client.right);
    EXPECT_GE(text.left, 0);

    std::wstring all(static_cast<size_t>(GetWindowTextLengthW(view)) + 1, L'\0');
    all.resize(static_cast<size_t>(GetWindowTextW(view, all.data(), static_cast<int>(all.size()))));
    int lines = static_cast<int>(SendMessageW(view, EM_GETLINECOUNT, 0, 0));
    ASSERT_GT(lines, 2);
    HDC dc = GetDC(view);
    HGDIOBJ previous = SelectObject(dc, FontOf(view));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    LONG firstLeft = 0;
    for (int line = 0; line < lines; ++line) {
        auto start = static_cast<int>(SendMessageW(view, EM_LINEINDEX, line, 0));
        auto length = static_cast<int>(SendMessageW(view, EM_LINELENGTH, start, 0));
        // A space at the end of a line may hang past the edge, as in an edit box.
        while (length > 0 && all[static_cast<size_t>(start + length - 1)] == L' ') --length;
        if (length == 0)
            continue;
        LRESULT first = SendMessageW(view, EM_POSFROMCHAR, start, 0);
        LRESULT last = SendMessageW(view, EM_POSFROMCHAR, start + length - 1, 0);
        // Only the lines on screen have positions.
        if (first == -1 || last == -1)
            continue;
        SIZE width{};
        GetTextExtentPoint32W(dc, &all[static_cast<size_t>(start + length - 1)], 1, &width);
        SCOPED_TRACE(line);
        if (line == 0)
            firstLeft = static_cast<short>(LOWORD(first));
        EXPECT_EQ(static_cast<short>(LOWORD(first)), firstLeft);
        EXPECT_LE(static_cast<short>(LOWORD(last)) + width.cx, text.right);
    }
    SelectObject(dc, previous);
    ReleaseDC(view, dc);
}

// A line longer than the characters box wraps inside its client area, before
// its scroll bar: the text's rectangle, and the first line's last character.
void ExpectCharactersWrapInside(HWND box) {
    SetWindowTextW(box, std::wstring(80, L'\u4E2D').c_str());
    PumpMessages();
    ExpectFullLineWrapsInside(box);
}

struct Selection {
    DWORD start = 0;
    DWORD end = 0;
    bool operator==(const Selection& other) const {
        return start == other.start && end == other.end;
    }
};

// Where the focused window shows its caret, and where a character starts.
std::pair<LONG, LONG> CaretPoint() {
    POINT caret{};
    GetCaretPos(&caret);
    return {caret.x, caret.y};
}

std::pair<LONG, LONG> PointOf(HWND box, int character) {
    auto point = SendMessageW(box, EM_POSFROMCHAR, character, 0);
    return {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
}

Selection SelectionOf(HWND box) {
    Selection selection;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
    return selection;
}

// What a move to a monitor of `dpi` brings: the client area grown or shrunk
// by the ratio of the scales, and the frame around it as Wine draws it, at
// the system's scale whatever the window's.
RECT SendDpiChange(HWND window, UINT fromDpi, UINT dpi) {
    RECT rect{};
    RECT client{};
    GetWindowRect(window, &rect);
    GetClientRect(window, &client);
    const int frameWidth = rect.right - rect.left - client.right;
    const int frameHeight = rect.bottom - rect.top - client.bottom;
    RECT suggested{rect.left + 10, rect.top + 20, 0, 0};
    suggested.right = suggested.left + MulDiv(client.right, dpi, fromDpi) + frameWidth;
    suggested.bottom = suggested.top + MulDiv(client.bottom, dpi, fromDpi) + frameHeight;
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    PumpMessages();
    return suggested;
}

void ExpectRect(HWND window, const RECT& expected) {
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(rect.bottom, expected.bottom);
}

// The prefix's DPI, which the program must have been started at.
const DpiCase& StartCase() {
    static const DpiCase* start = [] {
        const char* expected = std::getenv("ZENTAB_EXPECTED_DPI");
        UINT dpi = expected ? static_cast<UINT>(std::atoi(expected)) : SystemDpi();
        return CaseOf(dpi);
    }();
    return start ? *start : kDpiCases[0];
}

const char kChineseText[] =
    "中文和English混排的一段文字，看它在每种缩放下的编码。汉字编码查看器显示每个字符的编码。";

class DpiMainWindow : public MainWindowTest {
protected:
    HWND Window() { return Main().m_hWnd; }

    void FillBoxes() {
        Click(IDC_TYPE_UTF8);
        Click(IDC_RADIX_BINARY);
        TypeText(Control(IDC_CHARACTERS), kChineseText);
        PumpMessages();
    }
};

TEST(DpiStart, TheProgramRunsAtThePrefixDpi) {
    const char* expected = std::getenv("ZENTAB_EXPECTED_DPI");
    ASSERT_NE(CaseOf(SystemDpi()), nullptr) << SystemDpi();
    if (expected) {
        EXPECT_EQ(SystemDpi(), static_cast<UINT>(std::atoi(expected)));
    }
}

TEST(SharedFonts, OneFontForEachDescriptionAndDpi) {
    LOGFONTW font{};
    font.lfHeight = -12;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    LOGFONTW same = font;
    // What follows the name's end is no part of the description.
    same.lfFaceName[10] = L'x';
    EXPECT_EQ(FontForDpi(font, 144).get(), FontForDpi(same, 144).get());
    EXPECT_EQ(FontInfo(FontForDpi(font, 144)).lfHeight, -18);
    EXPECT_NE(FontForDpi(font, 144).get(), FontForDpi(font, 192).get());
    // A font described at 144 and made for 96 is the 96 one.
    LOGFONTW large = font;
    large.lfHeight = -18;
    EXPECT_EQ(FontForDpi(large, 96, 144).get(), FontForDpi(font, 96).get());
    EXPECT_EQ(BoxFont(120).get(), BoxFont(120).get());
}

TEST_F(DpiMainWindow, BoxesIconsAndLabelsAreMadeForTheStartDpi) {
    const DpiCase& c = StartCase();
    EXPECT_EQ(Main().Dpi(), c.dpi);
    ExpectBoxFont(Control(IDC_CHARACTERS), c);
    ExpectBoxFont(Control(IDC_CODES), c);
    EXPECT_EQ(FontInfo(FontOf(Control(IDC_TYPE_GBK))).lfHeight, c.dialogHeight);
    ExpectIconSize(reinterpret_cast<HICON>(SendMessageW(Window(), WM_GETICON, ICON_BIG, 0)), c.icon,
                   "large");
    ExpectIconSize(reinterpret_cast<HICON>(SendMessageW(Window(), WM_GETICON, ICON_SMALL, 0)),
                   c.smallIcon, "small");
    ExpectChildrenInside(Window());
    FillBoxes();
    ExpectCodesLinesFit(Control(IDC_CODES));
    ExpectCharactersWrapInside(Control(IDC_CHARACTERS));
}

// The details window fits the work area of a 1280 x 1024 screen at every
// scale, with a taskbar of 48 pixels at 100 % along its bottom, and its
// controls fit the window.
TEST_F(DpiMainWindow, DetailsWindowFitsTheWorkAreaOfA1280By1024Screen) {
    const DpiCase& c = StartCase();
    // A four-byte character, whose codes are the longest.
    TypeText(Control(IDC_CHARACTERS), "\U0001F600");
    PumpMessages();
    Command(ID_CHARACTER_DETAILS);
    CCharacterDetailsDialog* details = Inside().Details();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->Dpi(), c.dpi);
    RECT rect{};
    GetWindowRect(details->m_hWnd, &rect);
    EXPECT_LE(rect.right - rect.left, 1280);
    EXPECT_LE(rect.bottom - rect.top, 1024 - MulDiv(48, static_cast<int>(c.dpi), 96));
    ExpectChildrenInside(details->m_hWnd);
    ExpectGridInColumns(details->Panel());
}

// Opened from the keyboard, each box's context menu stands at the caret just
// below its line, which stays in sight at every scale.
TEST_F(DpiMainWindow, KeyboardContextMenusOpenBelowTheCaretsLine) {
    const DpiCase& c = StartCase();
    TypeText(Control(IDC_CHARACTERS), "ab");
    PumpMessages();
    for (int id : {IDC_CHARACTERS, IDC_CODES}) {
        SCOPED_TRACE(id);
        HWND box = Control(id);
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 1, 1);
        PumpMessages();
        POINT caret{};
        GetCaretPos(&caret);
        ClientToScreen(box, &caret);
        OpenMenu menu = ReadOpenMenu([&] {
            SendMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(-1, -1));
        });
        ASSERT_FALSE(menu.items.empty());
        EXPECT_EQ(menu.rect.left, caret.x);
        EXPECT_NEAR(menu.rect.top - caret.y, c.boxHeight, 1);
    }
}

RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::string Describe(const RECT& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

// Opened in either order, the palette and the details window stand inside
// the work area, apart from each other and clear of the characters box.
TEST_F(DpiMainWindow, HelperWindowsOpenApartAndClearOfTheCharactersBox) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(Window(), MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    const RECT box = WindowRectOf(Control(IDC_CHARACTERS));
    const UINT orders[2][2] = {{ID_CHARACTER_DETAILS, ID_COMMON_CHARACTERS},
                               {ID_COMMON_CHARACTERS, ID_CHARACTER_DETAILS}};
    for (const auto& order : orders) {
        for (UINT id : order) {
            Command(id);
            PumpMessages();
        }
        ASSERT_NE(Inside().Palette(), nullptr);
        ASSERT_NE(Inside().Details(), nullptr);
        HWND palette = Inside().Palette()->m_hWnd;
        HWND details = Inside().Details()->m_hWnd;
        const RECT paletteRect = WindowRectOf(palette);
        const RECT detailsRect = WindowRectOf(details);
        SCOPED_TRACE((order[0] == ID_CHARACTER_DETAILS ? "details first" : "palette first") +
                     std::string(": work area ") + Describe(work) + ", main window " +
                     Describe(WindowRectOf(Window())) + ", characters box " + Describe(box) +
                     ", palette " + Describe(paletteRect) + ", details " + Describe(detailsRect));
        EXPECT_FALSE(Overlap(paletteRect, detailsRect));
        for (const RECT& helper : {paletteRect, detailsRect}) {
            EXPECT_FALSE(Overlap(helper, box));
            EXPECT_GE(helper.left, work.left);
            EXPECT_GE(helper.top, work.top);
            EXPECT_LE(helper.right, work.right);
            EXPECT_LE(helper.bottom, work.bottom);
        }
        SendMessageW(palette, WM_CLOSE, 0, 0);
        SendMessageW(details, WM_CLOSE, 0, 0);
        PumpMessages();
    }
}

class DpiChange : public DpiMainWindow, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(DpiChange, MainWindowTakesTheRectangleAndTheFontsAndKeepsTheSelections) {
    const DpiCase& c = GetParam();
    FillBoxes();
    HWND characters = Control(IDC_CHARACTERS);
    HWND codes = Control(IDC_CODES);
    SendMessageW(characters, EM_SETSEL, 3, 9);
    PumpMessages();
    SetFocus(codes);
    SendMessageW(codes, EM_SETSEL, 40, 17);  // the caret at the start
    SendMessageW(codes, EM_SCROLLCARET, 0, 0);
    PumpMessages();
    EXPECT_EQ(CaretPoint(), PointOf(codes, 17));
    Selection charactersBefore = SelectionOf(characters);
    Selection codesBefore = SelectionOf(codes);

    RECT suggested = SendDpiChange(Window(), StartCase().dpi, c.dpi);

    ExpectRect(Window(), suggested);
    EXPECT_EQ(Main().Dpi(), c.dpi);
    ExpectBoxFont(characters, c);
    ExpectBoxFont(codes, c);
    EXPECT_EQ(FontInfo(FontOf(Control(IDC_RADIX_HEX))).lfHeight, c.dialogHeight);
    EXPECT_EQ(FontInfo(FontOf(Control(IDC_MENU_BUTTON))).lfHeight, c.dialogHeight);
    ExpectIconSize(reinterpret_cast<HICON>(SendMessageW(Window(), WM_GETICON, ICON_BIG, 0)), c.icon,
                   "large");
    ExpectIconSize(reinterpret_cast<HICON>(SendMessageW(Window(), WM_GETICON, ICON_SMALL, 0)),
                   c.smallIcon, "small");
    EXPECT_EQ(SelectionOf(characters), charactersBefore);
    EXPECT_EQ(SelectionOf(codes), codesBefore);
    EXPECT_EQ(CaretPoint(), PointOf(codes, 17));
    ExpectChildrenInside(Window());
    ExpectCodesLinesFit(codes);

    // And back: the layout of the start, not one that drifted on the way.
    RECT boxBefore{};
    GetWindowRect(codes, &boxBefore);
    SendDpiChange(Window(), c.dpi, StartCase().dpi);
    SendDpiChange(Window(), StartCase().dpi, c.dpi);
    RECT boxAfter{};
    GetWindowRect(codes, &boxAfter);
    EXPECT_EQ(boxAfter.right - boxAfter.left, boxBefore.right - boxBefore.left);
    EXPECT_EQ(boxAfter.bottom - boxAfter.top, boxBefore.bottom - boxBefore.top);
    ExpectCharactersWrapInside(characters);
}

// Before a move, Windows asks the size the window wants at the new DPI: its
// client area scaled, with a frame around it.
TEST_P(DpiChange, MainWindowAsksForItsClientAreaScaled) {
    const DpiCase& c = GetParam();
    constexpr UINT kGetDpiScaledSize = 0x02E4;
    RECT client{};
    GetClientRect(Window(), &client);
    SIZE size{};
    ASSERT_TRUE(SendMessageW(Window(), kGetDpiScaledSize, c.dpi, reinterpret_cast<LPARAM>(&size)));
    LONG frameWidth = size.cx - MulDiv(client.right, c.dpi, StartCase().dpi);
    LONG frameHeight = size.cy - MulDiv(client.bottom, c.dpi, StartCase().dpi);
    EXPECT_GE(frameWidth, 0);
    EXPECT_LT(frameWidth, 40);
    EXPECT_GE(frameHeight, 0);
    EXPECT_LT(frameHeight, 120);
}

TEST_P(DpiChange, PaletteTakesTheRectangleAndTheFontAndKeepsItsSelection) {
    const DpiCase& c = GetParam();
    Command(ID_COMMON_CHARACTERS);
    ASSERT_NE(Inside().Palette(), nullptr);
    HWND palette = Inside().Palette()->m_hWnd;
    HWND list = GetDlgItem(palette, IDC_PALETTE_LIST);
    EXPECT_EQ(FontInfo(FontOf(list)).lfHeight, StartCase().dialogHeight);
    SendMessageW(list, LB_SETCURSEL, 5, 0);

    RECT suggested = SendDpiChange(palette, StartCase().dpi, c.dpi);

    ExpectRect(palette, suggested);
    EXPECT_EQ(FontInfo(FontOf(list)).lfHeight, c.dialogHeight);
    EXPECT_EQ(FontInfo(FontOf(GetDlgItem(palette, IDC_PALETTE_GREEK))).lfHeight, c.dialogHeight);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 5);
    ExpectChildrenInside(palette);
    // The main window stays at its own scale.
    ExpectBoxFont(Control(IDC_CHARACTERS), StartCase());
}

// Moved to a monitor of another scale, the details window takes the
// rectangle, its panel the font of the new DPI, and it still fits the work
// area of a 1280 x 1024 screen at that scale.
TEST_P(DpiChange, DetailsWindowTakesTheRectangleAndItsPanelTheFont) {
    const DpiCase& c = GetParam();
    TypeText(Control(IDC_CHARACTERS), "\U0001F600");
    PumpMessages();
    Command(ID_CHARACTER_DETAILS);
    CCharacterDetailsDialog* details = Inside().Details();
    ASSERT_NE(details, nullptr);
    HWND window = details->m_hWnd;
    HWND panel = GetDlgItem(window, IDC_DETAIL_PANEL);
    EXPECT_EQ(FontInfo(FontOf(panel)).lfHeight, StartCase().dialogHeight);

    RECT suggested = SendDpiChange(window, StartCase().dpi, c.dpi);

    ExpectRect(window, suggested);
    EXPECT_EQ(FontInfo(FontOf(panel)).lfHeight, c.dialogHeight);
    EXPECT_EQ(FontInfo(FontOf(GetDlgItem(window, IDC_DETAIL_CODE))).lfHeight, c.dialogHeight);
    EXPECT_LE(suggested.right - suggested.left, 1280);
    EXPECT_LE(suggested.bottom - suggested.top, 1024 - MulDiv(48, static_cast<int>(c.dpi), 96));
    ExpectChildrenInside(window);
    // The grid's last row stays inside the panel, laid out in the new font,
    // and a four-byte code's values each in its column.
    const RECT cell = details->Panel().GridCellRect(zentab::CodeType::Gb18030, zentab::Radix::Hex);
    RECT client{};
    GetClientRect(panel, &client);
    EXPECT_LE(cell.bottom, client.bottom);
    ExpectGridInColumns(details->Panel());
}

// Runs `step` on the About box once its modal loop runs, then closes it.
class AboutBoxStep {
public:
    static void Run(const std::function<void(CAboutDialog&)>& step) {
        CAboutDialog about;
        s_step = &step;
        s_box = &about;
        UINT_PTR timer = SetTimer(nullptr, 0, 30, &Tick);
        about.DoModal();
        KillTimer(nullptr, timer);
        EXPECT_EQ(s_step, nullptr) << "the About box never ran";
        s_step = nullptr;
        s_box = nullptr;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (!s_step || !s_box || !s_box->m_hWnd)
            return;
        const auto* step = std::exchange(s_step, nullptr);
        (*step)(*s_box);
        s_box->EndDialog(IDOK);
    }

    static inline const std::function<void(CAboutDialog&)>* s_step = nullptr;
    static inline CAboutDialog* s_box = nullptr;
};

void ExpectAboutBoxAt(CAboutDialog& about, const DpiCase& c) {
    EXPECT_EQ(about.Dpi(), c.dpi);
    HWND title = about.GetDlgItem(IDC_ABOUT_TITLE);
    EXPECT_EQ(FontInfo(FontOf(title)).lfHeight, c.titleHeight);
    EXPECT_EQ(FontOf(title), PointFontForDpi(160, L"隶书", c.dpi).get());
    CLinkLabel& link = about.m_contactLink;
    EXPECT_EQ(FontInfo(link.m_fontPlain).lfHeight, c.dialogHeight);
    EXPECT_EQ(FontInfo(link.m_fontUnderlined).lfHeight, c.dialogHeight);
    EXPECT_TRUE(FontInfo(link.m_fontUnderlined).lfUnderline);
    EXPECT_EQ(FontInfo(FontOf(about.GetDlgItem(IDOK))).lfHeight, c.dialogHeight);
    auto icon =
        reinterpret_cast<HICON>(SendMessageW(about.GetDlgItem(IDC_ABOUT_ICON), STM_GETICON, 0, 0));
    ExpectIconSize(icon, c.icon, "About box");
    RECT iconRect = about.GetDlgItemRect(IDC_ABOUT_ICON);
    EXPECT_EQ(iconRect.right - iconRect.left, c.icon);

    // The link fits its text in the underlined font of this DPI.
    HWND label = link.m_hWnd;
    HDC dc = GetDC(label);
    HGDIOBJ previous = SelectObject(dc, link.m_fontUnderlined.get());
    SIZE text{};
    GetTextExtentPoint32W(dc, L"联系作者", 4, &text);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    RECT client{};
    GetClientRect(label, &client);
    EXPECT_EQ(client.right, text.cx);
    EXPECT_EQ(client.bottom, text.cy);
    ExpectChildrenInside(about.m_hWnd);
}

TEST(DpiAboutBox, TitleLinkAndIconAreMadeForTheStartDpi) {
    AboutBoxStep::Run([](CAboutDialog& about) { ExpectAboutBoxAt(about, StartCase()); });
}

TEST_P(DpiChange, AboutBoxTakesTheRectangleTheFontsAndTheIcon) {
    const DpiCase& c = GetParam();
    AboutBoxStep::Run([&](CAboutDialog& about) {
        RECT suggested = SendDpiChange(about.m_hWnd, StartCase().dpi, c.dpi);
        ExpectRect(about.m_hWnd, suggested);
        ExpectAboutBoxAt(about, c);
    });
}

INSTANTIATE_TEST_SUITE_P(Scales, DpiChange, ::testing::ValuesIn(kDpiCases), CaseName);

}  // namespace
