// The read-only text view on its own, in a window of the test's: wrapping,
// caret keys, copy, the edit-box messages, mouse, colours and accessibility.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <oleacc.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/win/box_font.h"
#include "tests/win/harness.h"
#include "textview/win/codes_box.h"
#include "textview/win/text_view.h"
#include "win/handles.h"
#include "win/text.h"

namespace {

// The id is passed as the child's menu handle and travels in the low word of WM_COMMAND's wParam,
// so it must fit in 16 bits. ParentProc and OnWinEvent both use it to tell the view's messages
// from those of the other children.
constexpr int kViewId = 1013;
const wchar_t kParentClass[] = L"ZentabTextViewTestParent";

// What the parent window heard from the view, and the colours it answers with.
struct ParentLog {
    std::vector<WORD> commands;  // notification codes of WM_COMMAND
    // The codes of WM_NOTIFY from whatever control sent them, in order of arrival. There is no
    // filter by id here, unlike for the commands.
    std::vector<UINT> notifications;
    // Counted in UTF-16 units, while clickedByte counts bytes of the code page 936 text. The two
    // differ as soon as a two-byte character stands before the click.
    DWORD_PTR clickedCharacter = 0;  // of the last NM_DBLCLK
    LPARAM clickedByte = 0;
    // Null leaves the colours to the system. A test that wants its own creates the brush here, and
    // TearDown deletes it.
    HBRUSH brush = nullptr;
    COLORREF textColour = 0;
    int colourQueries = 0;
};
// A global, because the window procedure is a plain function with no way to the fixture. SetUp
// empties it, so nothing carries over from one test to the next.
ParentLog g_log;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kViewId)
                g_log.commands.push_back(HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            g_log.notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
            // The cast below to NMMOUSE holds for this code. Other notifications may carry a
            // different structure after the NMHDR, so their lParam is read no further than the
            // code.
            if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_DBLCLK)) {
                g_log.clickedCharacter = reinterpret_cast<NMMOUSE*>(lParam)->dwItemSpec;
                g_log.clickedByte = reinterpret_cast<NMMOUSE*>(lParam)->dwHitInfo;
            }
            return 0;
        // The view asks for its colours with the message of a static control. The question is
        // counted even when no brush is set; the message then falls through to DefWindowProcW,
        // which answers with the system's colours.
        case WM_CTLCOLORSTATIC:
            ++g_log.colourQueries;
            if (g_log.brush) {
                SetTextColor(reinterpret_cast<HDC>(wParam), g_log.textColour);
                SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
                return reinterpret_cast<LRESULT>(g_log.brush);
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Builds a popup parent with three children: a group box as label, the view under test and an edit
// box to take the focus away. The helpers talk to the view through window messages, which
// SendMessageW completes before it returns, so a test can check the result on the next line
// without pumping.
class TextView : public ::testing::Test {
protected:
    void SetUp() override {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(RegisterTextView(instance));
        WNDCLASSW parentClass{};
        parentClass.lpfnWndProc = &ParentProc;
        parentClass.hInstance = instance;
        parentClass.lpszClassName = kParentClass;
        parentClass.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        // The result goes unchecked: the class lasts until the process ends, so from the second
        // test on this call fails and the class registered by the first one serves.
        RegisterClassW(&parentClass);
        // Emptied before the windows are made, since creating them already sends messages to
        // ParentProc.
        g_log = ParentLog{};
        m_parent = CreateWindowExW(0, kParentClass, L"view test", WS_POPUP | WS_VISIBLE, 0, 0, 500,
                                   400, nullptr, nullptr, instance, nullptr);
        ASSERT_TRUE(m_parent);
        // A label before the view names it, as the group box does in the main window.
        m_label =
            CreateWindowExW(0, L"Button", L"\u7F16\u7801", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5,
                            5, 480, 380, m_parent, nullptr, instance, nullptr);
        m_view = CreateWindowExW(WS_EX_STATICEDGE, kTextViewClass, L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 10, 20, 324, 132,
                                 m_parent, reinterpret_cast<HMENU>(kViewId), instance, nullptr);
        ASSERT_TRUE(m_view);
        // Has no id of its own, so its focus notifications do not match kViewId and stay out of
        // the log.
        m_other = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 200, 100,
                                  20, m_parent, nullptr, instance, nullptr);
        // WidthOf and LineHeight measure with this same font. If the view had another, the widths
        // given by FitTo would no longer match its lines.
        Send(WM_SETFONT, reinterpret_cast<WPARAM>(BoxFont().get()), TRUE);
        PumpMessages();
    }
    void TearDown() override {
        // Destroying the parent destroys its children too. The brush is deleted after that, when
        // no window is left that could still paint with it.
        DestroyWindow(m_parent);
        PumpMessages();
        if (g_log.brush)
            DeleteObject(g_log.brush);
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(m_view, message, wParam, lParam);
    }
    void SetText(const std::wstring& text) {
        Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    std::wstring Text() {
        // One more than the length, because WM_GETTEXT counts the terminating zero in the room it
        // is given but not in what it returns. For "abcd" the buffer is 5, the answer 4, and the
        // resize cuts the zero off.
        std::wstring text(static_cast<size_t>(Send(WM_GETTEXTLENGTH)) + 1, L'\0');
        text.resize(static_cast<size_t>(
            Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }

    // The width of `sample` in the view's font.
    int WidthOf(const std::wstring& sample) {
        ClientDC dc(m_view);
        SelectedObject font(dc.get(), BoxFont().get());
        int width = 0;
        // Adds up the advance of each UTF-16 unit. A surrogate pair would be measured as two
        // separate units, so samples should stay within the basic plane.
        for (wchar_t c : sample) {
            INT advance = 0;
            GetCharWidth32W(dc.get(), c, c, &advance);
            width += advance;
        }
        return width;
    }
    int LineHeight() {
        ClientDC dc(m_view);
        SelectedObject font(dc.get(), BoxFont().get());
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.get(), &metrics);
        return metrics.tmHeight;
    }
    // Lines exactly as wide as `sample`, and `rows` of them on screen.
    void FitTo(const std::wstring& sample, int rows = 8) {
        // The left edge is 2 and the right edge is moved by the same 2, so the room for text is
        // exactly the sample's width. FitTo(L"one two ", 2) thus gives lines eight characters of
        // that text wide and two rows high.
        RECT format{2, 0, 2 + WidthOf(sample), rows * LineHeight()};
        Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
    }

    // The text of each line, as EM_LINEINDEX and EM_LINELENGTH give them.
    std::vector<std::wstring> Lines() {
        std::vector<std::wstring> lines;
        std::wstring text = Text();
        LRESULT count = Send(EM_GETLINECOUNT);
        for (LRESULT line = 0; line < count; ++line) {
            LRESULT start = Send(EM_LINEINDEX, static_cast<WPARAM>(line));
            // EM_LINELENGTH takes a character position, not a line number, hence the line's start.
            // The length leaves out the CR LF, so the strings collected here hold no line breaks,
            // while spaces at a wrapped line's end are kept.
            LRESULT length = Send(EM_LINELENGTH, static_cast<WPARAM>(start));
            lines.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
        }
        return lines;
    }
    std::vector<LRESULT> LineStarts() {
        std::vector<LRESULT> starts;
        LRESULT count = Send(EM_GETLINECOUNT);
        for (LRESULT line = 0; line < count; ++line)
            starts.push_back(Send(EM_LINEINDEX, static_cast<WPARAM>(line)));
        return starts;
    }

    std::pair<DWORD, DWORD> Selection() {
        // Read through the pointers, since the return value has just 16 bits for each end. The
        // pair comes back in ascending order and so does not tell which end is the caret.
        DWORD start = 0;
        DWORD end = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    void Select(size_t anchor, size_t caret) {
        // The caret may come before the anchor; Select(7, 3) selects 3 to 7 with the caret at 3.
        Send(EM_SETSEL, anchor, static_cast<LPARAM>(caret));
    }

    // A key as the loop would deliver it, with Shift and Ctrl held as asked.
    void Press(UINT key, bool shift = false, bool control = false) {
        // Shift and Ctrl are not sent as keys. They are set in the thread's keyboard state, where
        // the high bit, 0x80, means held down, and the old values are put back afterwards so that
        // later presses and tests don't see them.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        BYTE savedShift = keys[VK_SHIFT];
        BYTE savedControl = keys[VK_CONTROL];
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        Send(WM_KEYDOWN, key, 1);
        // As for a real key release: a repeat count of 1, with the two top bits saying that the
        // key was down and is now going up.
        Send(WM_KEYUP, key, 0xC0000001);
        keys[VK_SHIFT] = savedShift;
        keys[VK_CONTROL] = savedControl;
        SetKeyboardState(keys);
    }

    POINT PointOf(size_t position) {
        LRESULT at = Send(EM_POSFROMCHAR, position);
        // Through short, so that the sign survives: a line scrolled off the top has a negative y.
        // At the end of the text EM_POSFROMCHAR answers -1, which becomes the point (-1, -1) here,
        // so a test should ask for a position before the end.
        return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    }
    // The point is in client coordinates, and `keys` are the MK_ flags of the message. Shift for a
    // click is given there, not through the keyboard state that Press sets.
    void MouseAt(UINT message, POINT at, WPARAM keys = 0) {
        Send(message, keys, MAKELPARAM(at.x, at.y));
    }

    HWND m_parent = nullptr;
    HWND m_label = nullptr;
    HWND m_view = nullptr;
    HWND m_other = nullptr;
};

// --- Wrapping ---------------------------------------------------------------

struct WrapCase {
    const char* name;
    const wchar_t* text;
    const wchar_t* lineWidth;  // a line is exactly as wide as this
    std::vector<std::wstring> lines;
};

class Wrapping : public TextView, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, BreaksWhereAnEditBoxWould) {
    const WrapCase& c = GetParam();
    FitTo(c.lineWidth);
    SetText(c.text);
    EXPECT_EQ(Lines(), c.lines);
    // Wrapping is a matter of display: the text read back has no breaks added where its lines
    // wrap.
    EXPECT_EQ(Text(), c.text);
}

// Each line list follows from the width sample. In AfterSpaces the line fits "aaa bbb" and the
// space after it hangs over the edge, so "aaa bbb " stays together. In
// ClosingPunctuationNeverStartsALine two characters fit, but the full stop may not begin the
// second line, so the character before it moves down with it and the first line keeps one.
INSTANTIATE_TEST_SUITE_P(
    Texts, Wrapping,
    ::testing::Values(
        WrapCase{"AfterSpaces", L"aaa bbb ccc", L"aaa bbb", {L"aaa bbb ", L"ccc"}},
        WrapCase{"ExactFit", L"aaaa", L"aaaa", {L"aaaa"}},
        WrapCase{"LongWordAtTheEdge", L"abcdefghij", L"abcd", {L"abcd", L"efgh", L"ij"}},
        WrapCase{"WordAfterSpaceToNextLine", L"ab cdefgh", L"abcd", {L"ab ", L"cdef", L"gh"}},
        WrapCase{"TrailingSpacesHang", L"ab        cd", L"abc", {L"ab        ", L"cd"}},
        WrapCase{"BetweenChineseCharacters",
                 L"\u4E2D\u6587\u5B57\u7B26",
                 L"\u4E2D\u6587",
                 {L"\u4E2D\u6587", L"\u5B57\u7B26"}},
        WrapCase{
            "BetweenLatinAndChinese", L"ab\u4E2D\u6587", L"ab\u4E2D", {L"ab\u4E2D", L"\u6587"}},
        WrapCase{"ClosingPunctuationNeverStartsALine",
                 L"\u4E2D\u6587\u3002\u5B57",
                 L"\u4E2D\u6587",
                 {L"\u4E2D", L"\u6587\u3002", L"\u5B57"}},
        WrapCase{"CarriageReturnLineFeedAndLoneLineFeed",
                 L"ab\r\ncd\nef",
                 L"abcdefgh",
                 {L"ab", L"cd", L"ef"}},
        WrapCase{"LineBreakAtTheEndOpensALine", L"ab\r\n", L"abcdefgh", {L"ab", L""}},
        WrapCase{"EmptyLines", L"\r\n\r\n", L"abcd", {L"", L"", L""}},
        WrapCase{"Empty", L"", L"abcd", {L""}},
        WrapCase{"CodeGroupsStayWhole",
                 L"11100100:10111000:10101101 01000001 ",
                 L"11100100:10111000:10101101 0100",
                 {L"11100100:10111000:10101101 ", L"01000001 "}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST_F(TextView, ResizingAndAFontChangeWrapAgain) {
    SetText(L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn");
    LRESULT wide = Send(EM_GETLINECOUNT);
    // The width goes from 324 to 120 with the height unchanged, so any rise in the line count
    // comes from wrapping to the narrower width.
    SetWindowPos(m_view, nullptr, 0, 0, 120, 132, SWP_NOMOVE | SWP_NOZORDER);
    LRESULT narrow = Send(EM_GETLINECOUNT);
    EXPECT_GT(narrow, wide);

    LOGFONTW large{};
    GetObjectW(BoxFont().get(), sizeof(large), &large);
    large.lfHeight *= 2;
    large.lfWidth *= 2;
    OwnedFont font(CreateFontIndirectW(&large));
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    EXPECT_EQ(Send(WM_GETFONT), reinterpret_cast<LRESULT>(font.get()));
    EXPECT_GT(Send(EM_GETLINECOUNT), narrow);
    // The view is given the shared font back before `font` goes out of scope. WM_SETFONT does not
    // hand over ownership, so the view would otherwise hold a deleted handle until TearDown.
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(BoxFont().get()), FALSE);
}

// --- Caret and selection keys ---------------------------------------------

// "one two " | "three" CR LF | "four " | "five", lines as wide as "one two ".
const wchar_t kKeysText[] = L"one two three\r\nfour five";

struct Key {
    UINT key;
    bool shift;
    bool control;
};
struct KeyCase {
    const char* name;
    size_t anchor;
    size_t caret;
    std::vector<Key> keys;
    size_t expectedAnchor;
    size_t expectedCaret;
    LRESULT caretLine;  // EM_LINEFROMCHAR(-1) after, without a selection
};

class CaretKeys : public TextView, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CaretKeys, MoveAndExtendAsInAnEditBox) {
    const KeyCase& c = GetParam();
    FitTo(L"one two ", 2);
    SetText(kKeysText);
    // The key cases are written for these starts, so a wrong wrap stops the test here instead of
    // failing later with puzzling positions. The break takes 13 and 14, and 24 is the end of the
    // text.
    ASSERT_EQ(LineStarts(), (std::vector<LRESULT>{0, 8, 15, 20}));
    Select(c.anchor, c.caret);
    for (const Key& key : c.keys) Press(key.key, key.shift, key.control);
    DWORD start = static_cast<DWORD>(std::min(c.expectedAnchor, c.expectedCaret));
    DWORD end = static_cast<DWORD>(std::max(c.expectedAnchor, c.expectedCaret));
    EXPECT_EQ(Selection(), std::make_pair(start, end));
    if (c.caretLine >= 0) {
        EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), c.caretLine);
    }
    // The caret end is the one that moves on.
    Press(VK_RIGHT, true);
    DWORD movedEnd = Selection().second;
    // With the caret at the selection's end, Shift+Right moves that end on: 16 to 20 becomes 16 to
    // 21. With the caret at the start, the end would stay at 20. Cases with the caret before the
    // anchor or at the end of the text are left out, as the end has no reason to move there.
    if (c.expectedCaret >= c.expectedAnchor && c.expectedCaret < wcslen(kKeysText)) {
        EXPECT_GT(movedEnd, end) << "the caret was not at the selection's end";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CaretKeys,
    ::testing::Values(
        KeyCase{"Right", 0, 0, {{VK_RIGHT, false, false}}, 1, 1, 0},
        KeyCase{"ShiftRightExtends",
                0,
                0,
                {{VK_RIGHT, true, false}, {VK_RIGHT, true, false}},
                0,
                2,
                -1},
        KeyCase{"RightCollapsesToTheEnd", 2, 5, {{VK_RIGHT, false, false}}, 5, 5, 0},
        KeyCase{"LeftCollapsesToTheStart", 2, 5, {{VK_LEFT, false, false}}, 2, 2, 0},
        KeyCase{"LeftStepsOverTheLineBreak", 15, 15, {{VK_LEFT, false, false}}, 13, 13, 1},
        KeyCase{"RightStepsOverTheLineBreak", 13, 13, {{VK_RIGHT, false, false}}, 15, 15, 2},
        KeyCase{"CtrlRightToTheNextWord",
                0,
                0,
                {{VK_RIGHT, false, true}, {VK_RIGHT, false, true}},
                8,
                8,
                1},
        KeyCase{"CtrlRightOverTheLineBreak", 8, 8, {{VK_RIGHT, false, true}}, 15, 15, 2},
        KeyCase{"CtrlLeftToTheWordBefore", 15, 15, {{VK_LEFT, false, true}}, 8, 8, 1},
        KeyCase{"CtrlShiftLeftExtends", 24, 24, {{VK_LEFT, true, true}}, 24, 20, -1},
        KeyCase{"Home", 10, 10, {{VK_HOME, false, false}}, 8, 8, 1},
        KeyCase{"EndOfAHardLine", 10, 10, {{VK_END, false, false}}, 13, 13, 1},
        KeyCase{"EndOfAWrappedLineStaysOnIt", 2, 2, {{VK_END, false, false}}, 8, 8, 0},
        KeyCase{"ShiftEndSelectsToTheLineEnd", 16, 16, {{VK_END, true, false}}, 16, 20, -1},
        KeyCase{"CtrlHome", 17, 17, {{VK_HOME, false, true}}, 0, 0, 0},
        KeyCase{"CtrlEnd", 3, 3, {{VK_END, false, true}}, 24, 24, 3},
        KeyCase{"CtrlShiftEnd", 5, 5, {{VK_END, true, true}}, 5, 24, -1},
        KeyCase{"Down", 2, 2, {{VK_DOWN, false, false}}, 10, 10, 1},
        KeyCase{"Up", 10, 10, {{VK_UP, false, false}}, 2, 2, 0},
        KeyCase{"UpAndDownKeepTheColumnOverShortLines",
                6,
                6,
                {{VK_DOWN, false, false},
                 {VK_DOWN, false, false},
                 {VK_UP, false, false},
                 {VK_UP, false, false}},
                6,
                6,
                0},
        KeyCase{"DownOnTheLastLineStays", 22, 22, {{VK_DOWN, false, false}}, 22, 22, 3},
        KeyCase{"ShiftDownExtends", 1, 1, {{VK_DOWN, true, false}}, 1, 9, -1},
        KeyCase{"PageDown", 0, 0, {{VK_NEXT, false, false}}, 15, 15, 2},
        KeyCase{"PageUp", 21, 21, {{VK_PRIOR, false, false}}, 9, 9, 1},
        KeyCase{"CtrlASelectsAll", 3, 3, {{'A', false, true}}, 0, 24, -1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(TextView, PageDownScrollsAPage) {
    FitTo(L"one two ", 2);
    SetText(kKeysText);
    Press(VK_NEXT);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 2);
    Press(VK_HOME, false, true);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

TEST_F(TextView, AsksTheDialogForNoTabNorEnterAndSelectsNothingOnTab) {
    LRESULT code = Send(WM_GETDLGCODE);
    EXPECT_EQ(code & (DLGC_WANTARROWS | DLGC_WANTCHARS), DLGC_WANTARROWS | DLGC_WANTCHARS);
    // Without DLGC_WANTTAB, Tab stays the dialog's key for moving on. DLGC_HASSETSEL would make
    // the dialog manager select the whole text whenever Tab brings the focus here.
    EXPECT_EQ(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_HASSETSEL), 0);
}

// --- Copy ----------------------------------------------------------------

std::wstring ClipboardUnicode() {
    // Failures come back as marker texts, so they show up in the comparison of the calling test.
    // The clipboard keeps owning the handle from GetClipboardData, so it is locked and read but
    // not freed, and the string is built before the lock is released.
    ClipboardSession clipboard(nullptr);
    if (!clipboard.IsOpen())
        return L"<not opened>";
    GlobalLockGuard lock(GetClipboardData(CF_UNICODETEXT));
    return lock.data() ? static_cast<const wchar_t*>(lock.data()) : L"<none>";
}
void PutOnClipboard(const std::wstring& text) {
    ClipboardSession clipboard(nullptr);
    ASSERT_TRUE(clipboard.IsOpen());
    EmptyClipboard();
    // The clipboard needs a movable block, and the size counts the terminating zero. Once
    // SetClipboardData succeeds, the block belongs to the system, which is why it is not freed
    // here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    ASSERT_TRUE(SetClipboardData(CF_UNICODETEXT, block));
}

struct CopyCase {
    const char* name;
    UINT message;  // WM_COPY, or 0 for a key
    UINT key;
};

class Copying : public TextView, public ::testing::WithParamInterface<CopyCase> {
protected:
    void Copy() {
        // A case with a message sends it; one with message 0 presses its key with Ctrl held. All
        // ways must leave the same result on the clipboard.
        const CopyCase& c = GetParam();
        if (c.message)
            Send(c.message);
        else
            Press(c.key, false, true);
    }
};

TEST_P(Copying, PutsTheSelectionOnTheClipboardAsUnicode) {
    SetText(L"A \u4E2D\u6587 D6D0\r\nCEC4 ");
    // Units 2 to 13 start at the first Chinese character and end after "CE". The line break lies
    // inside, at 9 and 10, and must be copied as CR LF.
    Select(2, 13);
    Copy();
    EXPECT_EQ(ClipboardUnicode(), L"\u4E2D\u6587 D6D0\r\nCE");
}

TEST_P(Copying, LeavesTheClipboardAloneWithoutASelection) {
    SetText(L"A D6D0 ");
    // A known text goes in first, so that a copy which merely emptied the clipboard would be
    // noticed as well.
    PutOnClipboard(L"kept");
    Select(3, 3);
    Copy();
    EXPECT_EQ(ClipboardUnicode(), L"kept");
}

INSTANTIATE_TEST_SUITE_P(Ways, Copying,
                         ::testing::Values(CopyCase{"WmCopy", WM_COPY, 0},
                                           CopyCase{"CtrlC", 0, 'C'},
                                           CopyCase{"CtrlInsert", 0, VK_INSERT}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             return info.param.name;
                         });

// --- Messages of an edit box ------------------------------------------------

class Messages : public TextView {
protected:
    void SetUp() override {
        // The base comes first: FitTo and SetText send to the view that it creates.
        TextView::SetUp();
        FitTo(L"one two ", 2);
        SetText(kKeysText);
    }
};

TEST_F(Messages, TextComesBackExactly) {
    std::wstring text = L"\u4E2D A\r\nB\n\tC  ";
    // The text doubles on each round: 11 characters times 4096 make 45056.
    for (int i = 0; i < 12; ++i) text += text;  // 45 K characters
    SetText(text);
    EXPECT_EQ(Send(WM_GETTEXTLENGTH), static_cast<LRESULT>(text.size()));
    EXPECT_EQ(Text(), text);

    // A short buffer takes what fits and a terminating zero.
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    // The 4 counts the zero, so three characters fit and the answer, 3, leaves the zero out.
    EXPECT_EQ(Send(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::wstring(buffer), text.substr(0, 3));
}

TEST_F(Messages, SettingTheTextResetsCaretAndView) {
    // The selection and the scroll position are moved away from 0 first; otherwise the checks
    // below would hold even if nothing were reset.
    Select(3, 9);
    Send(EM_LINESCROLL, 0, 1);
    SetText(L"one two three\r\nfour five six");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

struct LineQuery {
    UINT message;
    WPARAM argument;
    LRESULT expected;
};

TEST_F(Messages, LinesAsAnEditBoxCountsThem) {
    // EM_LINEINDEX takes a line, while EM_LINELENGTH and EM_LINEFROMCHAR take a character.
    // Position 14, between CR and LF, still belongs to "three" with its length of 5. A line past
    // the last gives -1, but a character past the end, 99, counts as being on the last line.
    const LineQuery queries[] = {
        {EM_GETLINECOUNT, 0, 4},  {EM_LINEINDEX, 0, 0},     {EM_LINEINDEX, 1, 8},
        {EM_LINEINDEX, 2, 15},    {EM_LINEINDEX, 3, 20},    {EM_LINEINDEX, 4, -1},
        {EM_LINELENGTH, 0, 8},    {EM_LINELENGTH, 10, 5},   {EM_LINELENGTH, 14, 5},
        {EM_LINELENGTH, 24, 4},   {EM_LINEFROMCHAR, 0, 0},  {EM_LINEFROMCHAR, 8, 1},
        {EM_LINEFROMCHAR, 13, 1}, {EM_LINEFROMCHAR, 24, 3}, {EM_LINEFROMCHAR, 99, 3},
    };
    for (const LineQuery& q : queries)
        EXPECT_EQ(Send(q.message, q.argument), q.expected)
            << "message " << std::hex << q.message << std::dec << " with " << q.argument;
}

TEST_F(Messages, MinusOneMeansTheSelection) {
    Select(10, 16);
    EXPECT_EQ(Send(EM_LINEINDEX, static_cast<WPARAM>(-1)), 15);      // the caret's line
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 1);    // the selection's start
    EXPECT_EQ(Send(EM_LINELENGTH, static_cast<WPARAM>(-1)), 2 + 4);  // "th" and "our "
}

struct SelCase {
    const char* name;
    LPARAM start;
    LPARAM end;
    DWORD expectedStart;
    DWORD expectedEnd;
};

TEST_F(Messages, SetSelAsAnEditBoxTakesIt) {
    const SelCase cases[] = {
        {"Forward", 3, 7, 3, 7},       {"Backward", 7, 3, 3, 7}, {"All", 0, -1, 0, 24},
        {"PastTheEnd", 5, 100, 5, 24}, {"Empty", 9, 9, 9, 9},
    };
    for (const SelCase& c : cases) {
        Send(EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(Selection(), std::make_pair(c.expectedStart, c.expectedEnd)) << c.name;
        // The return value packs both ends into 16 bits each. It can be compared here because this
        // text ends at 24.
        EXPECT_EQ(Send(EM_GETSEL), MAKELRESULT(c.expectedStart, c.expectedEnd)) << c.name;
    }
    // -1 drops the selection and leaves the caret where it was.
    Select(2, 6);
    Send(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{6}, DWORD{6}));
}

TEST_F(Messages, GetSelBeyond65535AnswersThroughThePointersOnly) {
    SetText(std::wstring(70000, L'a'));
    // The start would still fit in 16 bits, but the end, 70000, does not, and one end out of range
    // is enough for the answer -1.
    Select(65000, 70000);
    EXPECT_EQ(Send(EM_GETSEL), -1);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{65000}, DWORD{70000}));
}

TEST_F(Messages, PositionsAndCharactersMeet) {
    int height = LineHeight();
    POINT start = PointOf(0);
    POINT second = PointOf(8);
    EXPECT_EQ(second.x, start.x);
    EXPECT_EQ(second.y, start.y + height);
    EXPECT_EQ(PointOf(4).x, start.x + WidthOf(L"one "));
    // 24 is the length of the text, and no character stands there.
    EXPECT_EQ(Send(EM_POSFROMCHAR, 24), -1);
    for (size_t position : {size_t{0}, size_t{5}, size_t{9}, size_t{12}}) {
        POINT at = PointOf(position);
        // One pixel in from the character's top left corner, so the point lies in its left half
        // and the nearest position is the character's own. The low word of the answer is the
        // position, the high word the line.
        LRESULT found = Send(EM_CHARFROMPOS, 0, MAKELPARAM(at.x + 1, at.y + 1));
        EXPECT_EQ(LOWORD(found), position);
        EXPECT_EQ(HIWORD(found), Send(EM_LINEFROMCHAR, position));
    }
    // Beyond a line's end, the end of that line.
    LRESULT beyond = Send(EM_CHARFROMPOS, 0, MAKELPARAM(start.x + 300, second.y + 1));
    EXPECT_EQ(LOWORD(beyond), 13);
}

TEST_F(Messages, LineScrollAndTheFirstVisibleLine) {
    EXPECT_EQ(Send(EM_LINESCROLL, 0, 1), TRUE);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 1);
    // Position 0 is now above the view. The sum comes out because PointOf keeps its y negative.
    EXPECT_EQ(PointOf(8).y, PointOf(0).y + LineHeight());
    // The scroll is held within the text: with four lines and two rows, 100 more lines stop at 4 -
    // 2 = 2, and -100 stops at 0.
    Send(EM_LINESCROLL, 0, 100);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 2);  // the last line at the bottom
    Send(EM_LINESCROLL, 0, -100);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

TEST_F(Messages, ScrollCaretBringsTheCaretIntoView) {
    Select(22, 22);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);  // EM_SETSEL alone does not scroll
    Send(EM_SCROLLCARET);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 2);
    Select(1, 1);
    Send(EM_SCROLLCARET);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

TEST_F(Messages, ScrollsPast65535LinesWithA32BitRange) {
    std::wstring text;
    for (int i = 0; i < 100000; ++i) text += L"x\r\n";
    SetText(text);
    // The last CR LF opens an empty line, hence one more than the loop count. The bar's nMax is
    // the index of the last line, 100000, and SB_BOTTOM leaves the last two lines on screen.
    EXPECT_EQ(Send(EM_GETLINECOUNT), 100001);
    Send(EM_LINESCROLL, 0, 90000);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 90000);
    UpdateWindow(m_view);  // the scroll bar is given its range as the view paints
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(m_view, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 90000);
    EXPECT_EQ(info.nMax, 100000);
    Send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 100001 - 2);
}

TEST_F(Messages, ReadOnlyAnswersOfAnEditBox) {
    EXPECT_EQ(Send(EM_CANUNDO), FALSE);
    // The limit of 5 has no effect on the 40000 characters set next. Cut, clear and a typed
    // character leave the length as it was too.
    Send(EM_SETLIMITTEXT, 5);
    SetText(std::wstring(40000, L'b'));
    EXPECT_EQ(Send(WM_GETTEXTLENGTH), 40000);  // no limit
    Select(0, 3);
    Send(WM_CUT);
    Send(WM_CLEAR);
    Send(WM_CHAR, 'x', 1);
    EXPECT_EQ(Send(WM_GETTEXTLENGTH), 40000);
}

TEST_F(Messages, ReplaceSelPutsTheCaretAfterTheNewText) {
    Select(4, 7);
    // Unlike cut and clear, this message does change the read-only text. "two" at 4 to 7 becomes
    // one character, so the caret lands at 4 + 1 = 5.
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"2"));
    EXPECT_EQ(Text(), L"one 2 three\r\nfour five");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{5}, DWORD{5}));
}

TEST_F(Messages, NotifiesFocusAndScrolling) {
    SetFocus(m_view);
    SetFocus(m_other);
    Send(WM_VSCROLL, SB_LINEDOWN);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    // The whole list is compared, so a missing, doubled or reordered notification fails. m_other's
    // own focus notice is absent, as ParentProc drops ids other than the view's.
    EXPECT_EQ(g_log.commands,
              (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS, EN_VSCROLL, EN_VSCROLL}));
}

// --- Mouse ---------------------------------------------------------------

class Mouse : public Messages {};

TEST_F(Mouse, AClickPlacesTheCaretAndShiftClickExtends) {
    MouseAt(WM_LBUTTONDOWN, PointOf(4), MK_LBUTTON);
    MouseAt(WM_LBUTTONUP, PointOf(4));
    EXPECT_EQ(Selection(), std::make_pair(DWORD{4}, DWORD{4}));
    EXPECT_EQ(GetFocus(), m_view);
    MouseAt(WM_LBUTTONDOWN, PointOf(10), MK_LBUTTON | MK_SHIFT);
    MouseAt(WM_LBUTTONUP, PointOf(10));
    EXPECT_EQ(Selection(), std::make_pair(DWORD{4}, DWORD{10}));
}

TEST_F(Mouse, ADragSelectsWithTheMouseCaptured) {
    MouseAt(WM_LBUTTONDOWN, PointOf(1), MK_LBUTTON);
    // The capture is what keeps a drag coming to the view when the mouse leaves it; releasing the
    // button must give it up again.
    EXPECT_EQ(GetCapture(), m_view);
    MouseAt(WM_MOUSEMOVE, PointOf(11), MK_LBUTTON);
    MouseAt(WM_LBUTTONUP, PointOf(11));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{11}));
    // After the button is up, moving selects nothing more.
    MouseAt(WM_MOUSEMOVE, PointOf(3));
    EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{11}));
}

TEST_F(Mouse, ADoubleClickSelectsTheWordAndTellsTheParent) {
    POINT at = PointOf(5);
    // Rounding to the nearest caret position would give 6 here. The notification must name the
    // character under the mouse, which is 5, and the word around it runs from 4 to 7 without its
    // spaces.
    at.x += WidthOf(L"w") - 1;  // the right half of the character still names it
    MouseAt(WM_LBUTTONDOWN, at, MK_LBUTTON);
    MouseAt(WM_LBUTTONUP, at);
    MouseAt(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    MouseAt(WM_LBUTTONUP, at);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{4}, DWORD{7}));
    EXPECT_EQ(g_log.notifications, std::vector<UINT>{static_cast<UINT>(NM_DBLCLK)});
    EXPECT_EQ(g_log.clickedCharacter, 5u);
}

TEST_F(Mouse, ADoubleClickPastALinesEndNamesItsLastCharacter) {
    POINT at = PointOf(8);  // "three" on the second line
    at.x += 200;
    // Sent without a click before it, so the double-click must also place the selection by itself.
    // "three" covers 8 to 13, which makes 12 its last character.
    MouseAt(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    MouseAt(WM_LBUTTONUP, at);
    EXPECT_EQ(g_log.clickedCharacter, 12u);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{8}, DWORD{13}));
}

TEST_F(Mouse, TheWheelScrollsByTheSystemsLineCount) {
    std::wstring text;
    for (int i = 0; i < 50; ++i) text += L"line\r\n";
    SetText(text);
    UINT lines = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    ASSERT_GT(lines, 0u);
    ASSERT_LT(lines, 20u);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), static_cast<LRESULT>(lines));
    // Half notches add up: the first one moves nothing, and the second completes a notch and
    // scrolls by the full line count.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), static_cast<LRESULT>(lines));  // half a notch waits
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), static_cast<LRESULT>(2 * lines));
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(2 * WHEEL_DELTA)), 0);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

TEST_F(Mouse, TheCursorIsAnIBeam) {
    // The cursor starts as an arrow, so that an I-beam afterwards can only come from the message.
    // The answer TRUE tells the system that the cursor has been set.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(
        Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_view), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
        TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
}

TEST_F(Mouse, TheContextMenuOffersCopyAndSelectAll) {
    Select(2, 6);
    POINT at = PointOf(3);
    // WM_CONTEXTMENU carries screen coordinates, and the menu's rectangle is compared in them too.
    ClientToScreen(m_view, &at);
    OpenMenu menu = ReadOpenMenu(
        [&] { Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_view), MAKELPARAM(at.x, at.y)); });
    ASSERT_FALSE(menu.items.empty());
    EXPECT_EQ(menu.rect.left, at.x);
    EXPECT_EQ(menu.rect.top, at.y);
    // The menu's items use message numbers as ids. Counting the enabled ones makes sure that both
    // Copy and Select All were found; the loop alone would also pass on a menu that lacked them.
    int enabled = 0;
    for (auto [id, on] : menu.items) {
        if (id == WM_COPY || id == EM_SETSEL)
            EXPECT_TRUE(on) << "item " << id;
        else
            EXPECT_FALSE(on) << "item " << id;
        enabled += on;
    }
    EXPECT_EQ(enabled, 2);
}

// From the keyboard the menu opens at the caret, just below its line, so
// the line stays in sight; its items do what they say.
TEST_F(Mouse, TheKeyboardsContextMenuOpensBelowTheCaretsLine) {
    Select(10, 10);  // on the second line
    POINT caret = PointOf(10);
    ClientToScreen(m_view, &caret);
    // The position (-1, -1) is how Windows marks a menu asked for by key. EM_SETSEL names the item
    // to carry out, and its effect, the whole text selected, is checked at the end.
    OpenMenu menu = ReadOpenMenu(
        [&] { Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_view), MAKELPARAM(-1, -1)); },
        EM_SETSEL);
    ASSERT_TRUE(menu.Enabled(EM_SETSEL));
    EXPECT_EQ(menu.rect.left, caret.x);
    EXPECT_EQ(menu.rect.top, caret.y + LineHeight());
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, static_cast<DWORD>(Text().size())));
}

// --- Colours ---------------------------------------------------------------

// The view painted into a bitmap, pixel by pixel.
class Picture {
public:
    explicit Picture(HWND view) {
        GetClientRect(view, &m_client);
        ClientDC screen(view);
        m_dc.reset(CreateCompatibleDC(screen.get()));
        // Made from the screen's context, not the memory one: a new memory context holds a
        // monochrome bitmap, and a bitmap compatible with it would lose the colours the tests
        // count.
        m_bitmap.reset(CreateCompatibleBitmap(screen.get(), m_client.right, m_client.bottom));
        // An optional, because the bitmap can be selected only after the constructor's body has
        // created both handles.
        m_selected.emplace(m_dc.get(), m_bitmap.get());
        SendMessageW(view, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc.get()), PRF_CLIENT);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc.get(), x, y); }
    int Count(COLORREF colour, const RECT& area) const {
        // Counts exact matches. The smoothed edges of glyphs have mixed colours and are left out,
        // which is why the tests compare with loose lower bounds.
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += At(x, y) == colour;
        return count;
    }
    RECT Client() const { return m_client; }

private:
    RECT m_client{};
    // Released in the reverse order: the bitmap out of the context, the
    // context, then the bitmap.
    OwnedBitmap m_bitmap;
    OwnedMemoryDC m_dc;
    std::optional<SelectedObject> m_selected;
};

class Colours : public Messages {
protected:
    RECT FirstLine() {
        POINT start = PointOf(0);
        // Client coordinates around "one two", without the space that follows. They fit the
        // picture because both start from the view's client corner.
        return RECT{start.x, start.y, start.x + WidthOf(L"one two"), start.y + LineHeight()};
    }
};

TEST_F(Colours, TheParentChoosesThemAsForAStaticControl) {
    g_log.brush = CreateSolidBrush(RGB(200, 10, 10));
    g_log.textColour = RGB(0, 0, 255);
    Picture picture(m_view);
    EXPECT_GT(g_log.colourQueries, 0);
    RECT client = picture.Client();
    // Close to the bottom right corner, away from the text, so this pixel shows the brush that
    // fills the background.
    EXPECT_EQ(picture.At(client.right - 3, client.bottom - 3), RGB(200, 10, 10));
    EXPECT_GT(picture.Count(RGB(0, 0, 255), FirstLine()), 10);
}

TEST_F(Colours, DisabledTextIsGrey) {
    g_log.brush = CreateSolidBrush(RGB(200, 10, 10));
    g_log.textColour = RGB(0, 0, 255);
    EnableWindow(m_view, FALSE);
    Picture picture(m_view);
    // The parent still answers with blue, and the view must not use it for the text while
    // disabled.
    EXPECT_EQ(picture.Count(RGB(0, 0, 255), FirstLine()), 0);
    EXPECT_GT(picture.Count(GetSysColor(COLOR_GRAYTEXT), FirstLine()), 10);
}

TEST_F(Colours, TheSelectionShowsWithAndWithoutTheFocus) {
    Select(0, 7);
    SetFocus(m_view);
    COLORREF active = GetSysColor(COLOR_HIGHLIGHT);
    int focused = Picture(m_view).Count(active, FirstLine());
    // The glyphs are drawn over the highlight in another colour, so half of the area is asked for
    // and not all of it.
    EXPECT_GT(focused, WidthOf(L"one two") * LineHeight() / 2);

    SetFocus(m_other);
    Picture unfocused(m_view);
    EXPECT_EQ(unfocused.Count(active, FirstLine()), 0);
    POINT inside = PointOf(0);
    // The pixel just inside the first character's corner is taken as the fill colour without
    // focus. It must differ from both the active highlight and the plain background, and then
    // cover most of the selection.
    COLORREF inactive = unfocused.At(inside.x + 1, inside.y + 1);
    EXPECT_NE(inactive, active);
    EXPECT_NE(inactive, GetSysColor(COLOR_3DFACE));
    EXPECT_GT(unfocused.Count(inactive, FirstLine()), WidthOf(L"one two") * LineHeight() / 2);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{7}));
}

// --- Code page 936 text and byte offsets ----------------------------------

// The box reads its codes from a source, as the main window's owner of the
// texts is one; the view's own text is given by message.
class CodesBox : public TextView {
protected:
    void SetUp() override {
        TextView::SetUp();
        // Subclassing needs the window, so the base SetUp runs first. TearDown destroys the window
        // before the fixture's members, this box among them, are destroyed.
        ASSERT_TRUE(m_box.SubclassWindow(m_view));
    }
    bool SetCodes(std::string_view codes) {
        m_codes.Text() = codes;
        return m_box.Attach(m_codes);
    }
    // Changed as an owner changes its codes: first the bytes, then the box.
    bool ReplaceCodes(size_t begin, size_t end, std::string_view with) {
        m_codes.Text().replace(begin, end - begin, with);
        // The span is in bytes of the text before the change, and the last argument is the number
        // of bytes that took its place. Replacing "41 " by "43 " in kCodes gives 5, 8 and 3.
        return m_box.CodesReplaced(begin, end, with.size());
    }
    // The view's own text, by its messages.
    bool SetOwnCodes(std::string_view codes) {
        // The length goes in wParam, so the bytes need no terminating zero.
        return Send(TVM_SETCODES, codes.size(), reinterpret_cast<LPARAM>(codes.data())) != FALSE;
    }
    bool ReplaceOwnCodes(size_t begin, size_t end, std::string_view with) {
        // A local structure is enough, as SendMessageW returns after the view has dealt with it.
        TextViewReplacement replacement{begin, end, with.data(), with.size()};
        return Send(TVM_REPLACECODES, 0, reinterpret_cast<LPARAM>(&replacement)) != FALSE;
    }
    CCodesBox m_box;
    StringSource m_codes;
};

// Two-byte characters before the span, so byte offsets and units differ.
const char kCodes[] = "\xD6\xD0\xCE\xC4 41 42 ";  // 中文 41 42

TEST_F(CodesBox, TakesBytesAndAnswersInUnits) {
    EXPECT_TRUE(SetCodes(kCodes));
    EXPECT_EQ(Text(), L"\u4E2D\u6587 41 42 ");
    // The text is 11 bytes long, and each of the two Chinese characters takes two bytes for one
    // unit: 11 - 2 = 9.
    EXPECT_EQ(Send(WM_GETTEXTLENGTH), 9);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(CodesBox, ReplacesASpanGivenInBytes) {
    // Spans are in bytes, carets in units after the new text. Byte 5 is unit 3, and three
    // characters put in there leave the caret at 6. Byte 11, the end, is unit 9, and the one
    // character added there from two bytes gives 10.
    struct {
        size_t begin, end;
        const char* with;
        const wchar_t* expected;
        DWORD caret;
    } cases[] = {
        {5, 8, "43 ", L"\u4E2D\u6587 43 42 ", 6},
        {0, 2, "X", L"X\u6587 41 42 ", 1},
        {11, 11, "\xB0\xA1", L"\u4E2D\u6587 41 42 \u554A", 10},
        {2, 11, "", L"\u4E2D", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begin);
        ASSERT_TRUE(SetCodes(kCodes));
        EXPECT_TRUE(ReplaceCodes(c.begin, c.end, c.with));
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(Selection(), std::make_pair(c.caret, c.caret));
    }
}

TEST_F(CodesBox, RefusesASpanOfItsOwnTextThatIsNotBetweenCharacters) {
    ASSERT_TRUE(SetOwnCodes(kCodes));
    // In order: a start inside the first character, an end inside the second, a reversed span, an
    // end past the 11 bytes, and an empty span beyond the text.
    const std::pair<size_t, size_t> spans[] = {{1, 2}, {0, 3}, {4, 2}, {5, 12}, {20, 20}};
    for (auto [begin, end] : spans) {
        EXPECT_FALSE(ReplaceOwnCodes(begin, end, "X")) << begin << ".." << end;
        EXPECT_EQ(Text(), L"\u4E2D\u6587 41 42 ");
    }
}

TEST_F(CodesBox, SelectsBytesAndScrollsThemIntoView) {
    FitTo(L"41 42 ", 2);
    std::string codes = "\xD6\xD0 ";
    for (int i = 0; i < 40; ++i) codes += "41 42 ";
    ASSERT_TRUE(SetCodes(codes));
    m_box.SelectCodes(codes.size() - 6, codes.size() - 1);
    // The first character has two bytes but one unit, so each unit position here is one less than
    // its byte position: bytes 237 to 242 become units 236 to 241.
    EXPECT_EQ(Selection(), std::make_pair(DWORD(codes.size() - 7), DWORD(codes.size() - 2)));
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), Send(EM_GETLINECOUNT) - 2);
}

TEST_F(CodesBox, ADoubleClickNamesTheCharacterAsAByteToo) {
    ASSERT_TRUE(SetCodes(kCodes));
    POINT at = PointOf(6);  // the 1 of 41
    MouseAt(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    MouseAt(WM_LBUTTONUP, at);
    // Two two-byte characters stand before the one clicked, so unit 6 is byte 6 + 2 = 8.
    EXPECT_EQ(g_log.clickedCharacter, 6u);
    EXPECT_EQ(g_log.clickedByte, 8);
}

// The box shows its source as it is after each change, whether or not the
// span falls between the characters shown, and keeps no copy of it.
TEST_F(CodesBox, FollowsItsSourceChangeByChange) {
    ASSERT_TRUE(SetCodes(kCodes));
    // Each step works on the result of the one before, so its offsets belong to that text. The
    // second writes the same two bytes back across a character boundary. The third makes the text
    // 12 bytes long, the fourth completes the character and makes it 13, and the fifth removes all
    // 13. A null `expected` skips the comparison.
    struct {
        size_t begin, end;
        const char* with;
        const wchar_t* expected;
    } steps[] = {
        {5, 8, "43 ", L"\u4E2D\u6587 43 42 "},
        {1, 3, "\xD0\xCE", L"\u4E2D\u6587 43 42 "},      // across two characters
        {11, 11, "\xB0", nullptr},                       // a lone lead byte
        {12, 12, "\xA1", L"\u4E2D\u6587 43 42 \u554A"},  // the lone lead byte takes it
        {0, 13, "", L""},
        {0, 0, "41", L"41"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.begin);
        EXPECT_TRUE(ReplaceCodes(step.begin, step.end, step.with));
        if (step.expected) {
            EXPECT_EQ(Text(), step.expected);
        }
    }
    // A text of its own in between: the next change shows the source whole.
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"own"));
    // WM_SETTEXT left the source alone, so it still holds "41". Inserting at its byte 2 gives "41
    // 42", and nothing of "own" remains.
    EXPECT_TRUE(ReplaceCodes(2, 2, " 42"));
    EXPECT_EQ(Text(), L"41 42");
}

// Four-byte characters with a stand-in decoder: of the first codes, those
// from linear index 189000 on are the supplementary planes.
int SupplementaryFours(const unsigned char* b, wchar_t* units) {
    // The bytes are digits of a mixed-radix number with 126 and 10 values in turn. For 95 34 B2 35
    // they are 20, 4, 49 and 5: ((20 * 10 + 4) * 126 + 49) * 10 + 5 = 257535.
    const unsigned linear =
        (((b[0] - 0x81u) * 10 + (b[1] - 0x30u)) * 126 + (b[2] - 0x81u)) * 10 + (b[3] - 0x30u);
    if (linear >= 189000 && linear < 189000 + 0x100000) {
        // Counted from U+10000, which is also what surrogates encode, so nothing more is
        // subtracted. 257535 - 189000 = 68535, or 0x10BB7; its upper bits, 0x42, give D842 and its
        // lower ten, 0x3B7, give DFB7.
        const unsigned offset = linear - 189000;
        units[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
        return 2;
    }
    // No units means that the four bytes are not one character.
    return 0;
}

// "A", U+20BB7 (two units), "B": edit-box positions count both units, and no
// selection, caret move or copy falls between them.
TEST_F(CodesBox, ACharacterAboveTheBasicPlaneIsTwoUnitsNeverSplit) {
    Send(TVM_SETFOURDECODER, 0, reinterpret_cast<LPARAM>(&SupplementaryFours));
    // The literal is in two pieces because a hex escape takes all the hex digits that follow:
    // "\x35B" would be a single escape. The expected text below is split for the same reason.
    ASSERT_TRUE(
        SetCodes("A\x95\x34\xB2\x35"
                 "B"));
    EXPECT_EQ(Text(),
              L"A\xD842\xDFB7"
              L"B");
    EXPECT_EQ(Send(WM_GETTEXTLENGTH), 4);
    const std::pair<DWORD, DWORD> selections[][2] = {
        {{1, 3}, {1, 3}},  // the character whole
        {{2, 2}, {3, 3}},  // between its units: after it
        {{0, 2}, {0, 3}},
    };
    // An end that falls between the two units moves forward to 3, never back to 1, whether it is a
    // bare caret or one end of a selection.
    for (const auto& [asked, given] : selections) {
        Select(asked.first, asked.second);
        EXPECT_EQ(Selection(), given) << asked.first << ".." << asked.second;
    }
    SetFocus(m_view);
    Select(1, 1);
    Press(VK_RIGHT);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{3}, DWORD{3}));
    Press(VK_LEFT);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{1}));
    // A buffer with room for "A" and one surrogate takes "A" only.
    wchar_t buffer[3] = {L'x', L'x', L'x'};
    EXPECT_EQ(Send(WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 1);
    EXPECT_EQ(std::wstring(buffer), L"A");
    // A click in the character's right half puts the caret after it.
    POINT after = PointOf(3);
    // One pixel left of the next character's start is the last column of the wide one, so the
    // nearer edge is the one after it.
    MouseAt(WM_LBUTTONDOWN, {after.x - 1, after.y}, MK_LBUTTON);
    MouseAt(WM_LBUTTONUP, {after.x - 1, after.y});
    EXPECT_EQ(Selection(), std::make_pair(DWORD{3}, DWORD{3}));
    Send(TVM_SETFOURDECODER, 0, 0);
}

// A character the box's font lacks is drawn in another face, and its cell is
// as wide as that face draws it: an ideograph of Extension B takes one
// ideograph's cell beside 中, not two missing glyphs' worth of space.
TEST_F(CodesBox, ACharacterOfAnotherFaceTakesTheCellItIsDrawnIn) {
    Send(TVM_SETFOURDECODER, 0, reinterpret_cast<LPARAM>(&SupplementaryFours));
    ASSERT_TRUE(SetCodes("\xD6\xD0\x95\x34\xB2\x35\xD6\xD0"));
    const int ideograph = PointOf(1).x - PointOf(0).x;
    // The character takes units 1 and 2, so its cell runs from position 1 to 3. Two pixels of
    // difference are allowed, since another face draws it.
    const int extensionB = PointOf(3).x - PointOf(1).x;
    EXPECT_GT(ideograph, 0);
    EXPECT_NEAR(extensionB, ideograph, 2);
    Send(TVM_SETFOURDECODER, 0, 0);
}

// The view takes what it can hold or nothing: its old text stays whole and it
// says so, to the caller and to its parent. The sizes are beyond the 32-bit
// address space's room; the view makes its room before it reads the bytes.
TEST_F(CodesBox, ATextTooLargeIsRefusedWholeAndSaid) {
    ASSERT_TRUE(SetOwnCodes(kCodes));
    Select(2, 4);
    g_log.commands.clear();
    // Only the length is this large; the array behind it holds a few bytes. The test relies on the
    // view giving up before it reads any of them.
    const size_t huge = size_t{0x7FFFFFF0};
    EXPECT_FALSE(SetOwnCodes(std::string_view(kCodes, huge)));
    EXPECT_FALSE(ReplaceOwnCodes(5, 8, std::string_view(kCodes, huge)));
    EXPECT_EQ(Text(), L"\u4E2D\u6587 41 42 ");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{2}, DWORD{4}));
    // One notice for each refusal and none besides. The log was cleared after Select, so the list
    // holds what the two calls caused.
    EXPECT_EQ(g_log.commands, (std::vector<WORD>{EN_ERRSPACE, EN_ERRSPACE}));
}

// --- Faults mended ----------------------------------------------------------

using RegionHandle = UniqueHandle<HRGN, GdiObjectTraits>;

// Holds all of the address space it can for its life, but for a few small
// holes, so that an allocation of megabytes fails as it would in a full process.
class AddressSpaceHog {
public:
    AddressSpaceHog() {
        // Starts with blocks of 256 MB and halves the size whenever no more fit, down to 1 MB, so
        // the free gaps left are smaller than that. The space is reserved and not committed, so it
        // uses up addresses and not memory.
        for (size_t chunk = size_t{256} << 20; chunk >= (size_t{1} << 20); chunk /= 2)
            while (void* block = VirtualAlloc(nullptr, chunk, MEM_RESERVE, PAGE_NOACCESS))
                m_blocks.push_back(block);
    }
    ~AddressSpaceHog() {
        // MEM_RELEASE requires a size of 0 and gives back the whole reservation.
        for (void* block : m_blocks) VirtualFree(block, 0, MEM_RELEASE);
    }
    AddressSpaceHog(const AddressSpaceHog&) = delete;
    AddressSpaceHog& operator=(const AddressSpaceHog&) = delete;

private:
    std::vector<void*> m_blocks;
};

TEST_F(CodesBox, ACopyThatCannotBeMadeLeavesTheClipboardAsItWas) {
    std::string codes(std::string(24u << 20, '1'));
    ASSERT_TRUE(SetCodes(codes));
    // The fixture's source has its own copy by now. The selection is 25165824 characters, and as
    // UTF-16 the copy needs about 48 MB in one piece, far more than the gaps the hog leaves.
    codes.clear();
    codes.shrink_to_fit();
    PutOnClipboard(L"kept");
    Select(0, 24u << 20);
    g_log.commands.reserve(16);  // the parent hears of the failure without allocating
    {
        // Lives in a block of its own, so the address space is free again before the checks below
        // and the reading of the clipboard need memory.
        AddressSpaceHog hog;
        Send(WM_COPY);
    }
    // The copy did fail for want of memory, and said so.
    EXPECT_EQ(g_log.commands, std::vector<WORD>{EN_ERRSPACE});
    EXPECT_EQ(ClipboardUnicode(), L"kept");
}

TEST_F(Messages, TheCaretHidesOnTheStripBelowTheLastWholeLine) {
    // Two lines on screen, three rows of room: the third row is the strip.
    RECT format{2, 0, 2 + WidthOf(L"one two "), 2 * LineHeight()};
    Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
    SetFocus(m_view);
    // This line would start at two line heights, right where the strip begins. Moving the caret
    // above the client area is how the view hides it, so a negative y is expected.
    Select(16, 16);  // "four" on the third line, the first below the view
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_LT(caret.y, 0);
    Select(9, 9);
    GetCaretPos(&caret);
    EXPECT_EQ(caret.y, LineHeight());
}

TEST_F(Messages, AScrollOfOneLinePaintsOnlyTheLineThatComesIn) {
    // Paints what is still waiting, so that the update region afterwards shows the effect of the
    // scroll alone.
    UpdateWindow(m_view);
    Send(EM_LINESCROLL, 0, 1);
    // GetUpdateRgn fills a region that already exists, so an empty one is made first.
    RegionHandle update(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetUpdateRgn(m_view, update.get(), FALSE), NULLREGION);
    // The first line moved up by the blit; the second came in.
    int middle = WidthOf(L"one") / 2 + 2;
    EXPECT_FALSE(PtInRegion(update.get(), middle, LineHeight() / 2));
    EXPECT_TRUE(PtInRegion(update.get(), middle, LineHeight() + LineHeight() / 2));
}

struct WinEvents {
    std::vector<std::pair<DWORD, LONG>> events;  // event and object
};
// Filled by OnWinEvent while messages are pumped. Tests empty it before each action, so that an
// event heard earlier does not count for a later one.
WinEvents g_events;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD) {
    if (window && GetDlgCtrlID(window) == kViewId)
        g_events.events.push_back({event, object});
}

bool Heard(DWORD event, LONG object) {
    // Looks for the pair anywhere in the list: neither the order nor repeated events matter.
    for (auto [e, o] : g_events.events)
        if (e == event && o == object)
            return true;
    return false;
}

TEST_F(CodesBox, ScreenReadersHearOfCaretSelectionAndValue) {
    SetFocus(m_view);
    // The range is given by its first and last event and includes the value change between them.
    // Out of context, the events arrive through this thread's message queue, so they are heard
    // only once PumpMessages runs.
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_TEXTSELECTIONCHANGED, nullptr,
                        &OnWinEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_TRUE(hook);
    g_events = WinEvents{};
    SetCodes(kCodes);
    PumpMessages(50);
    EXPECT_TRUE(Heard(EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT));
    g_events = WinEvents{};
    Press(VK_RIGHT, true);
    PumpMessages(50);
    EXPECT_TRUE(Heard(EVENT_OBJECT_TEXTSELECTIONCHANGED, OBJID_CLIENT));
    EXPECT_TRUE(Heard(EVENT_OBJECT_LOCATIONCHANGE, OBJID_CARET));
    UnhookWinEvent(hook);
}

TEST_F(CodesBox, AScreenReaderReadsABoundedValue) {
    CoInitialize(nullptr);
    std::string codes;
    for (int i = 0; i < 40000; ++i) codes += "41 42 ";  // 240 K characters
    ASSERT_TRUE(SetCodes(codes));
    IAccessible* accessible = nullptr;
    LRESULT result = Send(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    ASSERT_EQ(ObjectFromLresult(result, IID_IAccessible, 0, reinterpret_cast<void**>(&accessible)),
              S_OK);
    // CHILDID_SELF asks about the view itself and not about an element inside it.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    EXPECT_EQ(accessible->get_accValue(self, &value), S_OK);
    // The value stops at 65536 characters although the text has 240000, and it starts at the
    // beginning of the text.
    EXPECT_EQ(SysStringLen(value), 64u * 1024);
    EXPECT_EQ(std::wstring(value, 6), L"41 42 ");
    SysFreeString(value);
    // The interface must go before COM is shut down on this thread.
    accessible->Release();
    CoUninitialize();
}

// --- What an edit box answers ------------------------------------------------

TEST_F(Messages, GetLineCopiesTheLineWithoutATerminator) {
    struct {
        WPARAM line;
        WORD room;
        const wchar_t* expected;
    } cases[] = {
        {0, 20, L"one two "}, {1, 20, L"three"}, {3, 20, L"five"}, {1, 3, L"thr"}, {4, 20, L""},
    };
    for (const auto& c : cases) {
        wchar_t buffer[32];
        // The first WORD of the buffer tells the view how much room there is, and the copied line
        // overwrites it. The filler shows that nothing, not even a zero, is written after the
        // line: with room for 3, "three" gives "thr" and the next unit is still '#'.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        *reinterpret_cast<WORD*>(buffer) = c.room;
        LRESULT copied = Send(EM_GETLINE, c.line, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(std::wstring(buffer, static_cast<size_t>(copied)), c.expected) << c.line;
        if (copied > 0) {
            EXPECT_EQ(buffer[copied], L'#') << c.line;
        }
    }
}

TEST_F(Messages, CharFromPosOutsideTheBoxIsMinusOne) {
    RECT client;
    GetClientRect(m_view, &client);
    const POINT outside[] = {{-1, 2}, {2, -1}, {client.right, 2}, {2, client.bottom + 5}};
    for (POINT at : outside)
        EXPECT_EQ(Send(EM_CHARFROMPOS, 0, MAKELPARAM(at.x, at.y)), -1) << at.x << "," << at.y;
    EXPECT_EQ(LOWORD(Send(EM_CHARFROMPOS, 0, MAKELPARAM(client.right - 1, 1))), 8);
}

TEST_F(Messages, SetRectWithExtremeCoordinatesKeepsToTheClientArea) {
    RECT client;
    GetClientRect(m_view, &client);
    SetText(L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn");
    // No rectangle restores the default one, and its line count is the measure for the next step.
    Send(EM_SETRECT, 0, 0);
    LRESULT lines = Send(EM_GETLINECOUNT);
    // The width of this rectangle does not fit in an int. The view must cut it to the client area
    // before calculating, or the lines would wrap at a meaningless width.
    RECT extreme{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&extreme));
    RECT format{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    EXPECT_TRUE(EqualRect(&format, &client));
    EXPECT_LE(Send(EM_GETLINECOUNT), lines);
    EXPECT_GT(Send(EM_LINELENGTH, 0), 10);
}

// --- A new font, a long text -------------------------------------------------

TEST_F(Messages, ANewFontKeepsCaretSelectionAndTheFirstLineShown) {
    std::wstring text;
    for (int i = 0; i < 200; ++i) text += L"0101 1100 ";
    SetText(text);
    Send(EM_LINESCROLL, 0, 40);
    // The first line's number changes with the font, so the test remembers its first character
    // instead. Afterwards the line on top must contain that character: it starts at or before it,
    // and the next line starts after it.
    LRESULT topCharacter = Send(EM_LINEINDEX, static_cast<WPARAM>(Send(EM_GETFIRSTVISIBLELINE)));
    Select(1000, 1007);

    LOGFONTW large{};
    GetObjectW(BoxFont().get(), sizeof(large), &large);
    large.lfHeight = large.lfHeight * 3 / 2;
    large.lfWidth = large.lfWidth * 3 / 2;
    OwnedFont font(CreateFontIndirectW(&large));
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{1000}, DWORD{1007}));
    LRESULT top = Send(EM_GETFIRSTVISIBLELINE);
    EXPECT_GT(top, 0);
    EXPECT_LE(Send(EM_LINEINDEX, static_cast<WPARAM>(top)), topCharacter);
    EXPECT_GT(Send(EM_LINEINDEX, static_cast<WPARAM>(top + 1)), topCharacter);
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(BoxFont().get()), FALSE);
}

// A text of megabytes is laid out as far as the screen at once; every
// question is still answered as if all of it were.
TEST_F(CodesBox, ALongTextAnswersExactlyBeforeItIsLaidOut) {
    FitTo(L"0101 1100 ", 8);
    std::string codes;
    for (int i = 0; i < 200000; ++i) codes += "0101 1100 ";  // two groups a line
    ASSERT_TRUE(SetCodes(codes));
    const LRESULT units = static_cast<LRESULT>(codes.size());
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(units - 3)), 199999);
    EXPECT_EQ(Send(EM_LINEINDEX, 150000), 1500000);
    EXPECT_EQ(Send(EM_GETLINECOUNT), 200000);
    m_box.SelectCodes(codes.size() - 5, codes.size());
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 200000 - 8);

    // The scroll bar's range comes to the exact count once the view has had time.
    ASSERT_TRUE(SetCodes(codes));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE;
    for (int i = 0; i < 100; ++i) {
        PumpMessages(20);
        GetScrollInfo(m_view, SB_VERT, &info);
        if (info.nMax == 200000 - 1)
            break;
    }
    EXPECT_EQ(info.nMax, 200000 - 1);
}

// --- Accessibility ---------------------------------------------------------

TEST_F(Messages, ScreenReadersSeeAReadOnlyTextFieldNamedByItsLabel) {
    CoInitialize(nullptr);
    {
        IAccessible* accessible = nullptr;
        LRESULT result = Send(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        ASSERT_GT(result, 0);
        ASSERT_EQ(
            ObjectFromLresult(result, IID_IAccessible, 0, reinterpret_cast<void**>(&accessible)),
            S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role{};
        EXPECT_EQ(accessible->get_accRole(self, &role), S_OK);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
        BSTR value = nullptr;
        EXPECT_EQ(accessible->get_accValue(self, &value), S_OK);
        EXPECT_EQ(std::wstring(value, SysStringLen(value)), kKeysText);
        SysFreeString(value);
        BSTR name = nullptr;
        EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
        // The name is that of the group box created just before the view. get_accName may leave
        // the string null when there is no name, so that case is turned into an empty text, which
        // then fails the comparison.
        EXPECT_EQ(std::wstring(name ? name : L""), L"\u7F16\u7801");
        SysFreeString(name);
        VARIANT state{};
        EXPECT_EQ(accessible->get_accState(self, &state), S_OK);
        EXPECT_TRUE(state.lVal & STATE_SYSTEM_READONLY);
        EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSABLE);
        accessible->Release();
    }
    // Other objects are the system's.
    EXPECT_EQ(Send(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_VSCROLL)),
              DefWindowProcW(m_view, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_VSCROLL)));
    CoUninitialize();
}

}  // namespace
