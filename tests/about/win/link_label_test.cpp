/*
 * Drives a link label on a live but modeless dialog and checks its fonts, colours, size, tooltip,
 * hover timer and clicks, then the opening of links by itself. The label attaches to a static
 * control; tests send it mouse messages, pump the queue so that its timer can run, and read its
 * members and the control's state. A message log built on thread hooks shows traffic that leaves
 * no other trace. Link tests redirect the class registrations to a private registry key, where a
 * recorder program stands in for the browser and notes its command line. Faked prompts collect the
 * error boxes.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "about/win/link_label.h"
#include "associations.h"
#include "res/resource.h"
#include "tests/win/harness.h"
#include "win/dialog.h"

namespace {

// The three states a label can show. Hovering outranks visited, and visited outranks the plain
// link colour.
constexpr COLORREF kLinkColor = RGB(0, 0, 238);
constexpr COLORREF kVisitedColor = RGB(85, 26, 139);
constexpr COLORREF kHoverColor = RGB(255, 0, 0);
// Above the 1000 to 1120 used by the dialogs' own controls, so looking up a template control
// cannot find a test's control.
constexpr int kFirstTestId = 2001;

// The full error box for code 31, the shell's answer when no program is registered: the common
// opening line, a blank line and the reason.
const char kNoAssocText[] =
    "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename "
    "extension.";

// Records the messages sent to and retrieved for the windows of this thread,
// so tests can see fonts sent, timer ticks and relays to the tooltip.
class MessageLog {
public:
    struct Entry {
        HWND window;
        UINT message;
        WPARAM wParam;
        UINT relayed;  // for TTM_RELAYEVENT: the relayed message
    };

    // Two hooks are needed: WM_SETFONT and relays are sent straight to a window, while WM_TIMER is
    // taken from the queue. s_current is set first because the hook procedures write through it.
    MessageLog() {
        s_current = this;
        m_sent = SetWindowsHookExW(WH_CALLWNDPROC, &Sent, nullptr, GetCurrentThreadId());
        m_retrieved = SetWindowsHookExW(WH_GETMESSAGE, &Retrieved, nullptr, GetCurrentThreadId());
    }
    ~MessageLog() {
        UnhookWindowsHookEx(m_sent);
        UnhookWindowsHookEx(m_retrieved);
        s_current = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // Counts from the construction of the log or the last Clear(), so a test that wants to see
    // nothing happen must clear first.
    int Count(HWND window, UINT message) const {
        int count = 0;
        for (const Entry& entry : m_entries)
            if (entry.window == window && entry.message == message)
                ++count;
        return count;
    }
    int CountRelayed(HWND tip, UINT relayed) const {
        int count = 0;
        for (const Entry& entry : m_entries)
            if (entry.window == tip && entry.message == TTM_RELAYEVENT && entry.relayed == relayed)
                ++count;
        return count;
    }
    void Clear() { m_entries.clear(); }

private:
    static LRESULT CALLBACK Sent(int code, WPARAM wParam, LPARAM lParam) {
        auto* sent = reinterpret_cast<CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_current) {
            // The relayed message is read out now because lParam points to a structure of the
            // sender, which need not outlive the call.
            UINT relayed = sent->message == TTM_RELAYEVENT && sent->lParam
                               ? reinterpret_cast<const MSG*>(sent->lParam)->message
                               : 0;
            s_current->m_entries.push_back({sent->hwnd, sent->message, sent->wParam, relayed});
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK Retrieved(int code, WPARAM wParam, LPARAM lParam) {
        auto* message = reinterpret_cast<MSG*>(lParam);
        // A message that is merely peeked at stays in the queue and would come by again, so it is
        // entered only when removed.
        if (code == HC_ACTION && wParam == PM_REMOVE && s_current)
            s_current->m_entries.push_back({message->hwnd, message->message, message->wParam, 0});
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // Allows one log at a time: a second would take over the entries, and its end would silence
    // the first.
    static inline MessageLog* s_current = nullptr;
    HHOOK m_sent;
    HHOOK m_retrieved;
    std::vector<Entry> m_entries;
};

bool IsUnderlined(HFONT font) {
    return FontInfo(font).lfUnderline != 0;
}

// Null when the control was never given a font and draws with the system font.
HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// Passing null as the source window maps from screen coordinates. Both corners are converted
// together as two points, giving the client coordinates of the parent in which the test rectangles
// are written.
RECT RectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Measures one line of at most 255 characters on a screen device context, independently of the
// label's own fitting, so the two can be compared.
SIZE TextExtent(HWND window, HFONT font) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    ClientDC dc(nullptr);
    HGDIOBJ previous = SelectObject(dc.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text, lstrlenW(text), &size);
    SelectObject(dc.get(), previous);
    return size;
}

// Pumps messages between checks, without which the label's timer would never be handled and the
// condition could not come true. The condition is tested before the clock, and the unsigned
// difference stays right when the tick count wraps.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = 3000) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        PumpMessages(10);
    }
    return true;
}

// A visible dialog from the About box's template, not the About box itself,
// with room for test controls. It reflects colour queries and clicks to the
// controls' objects as every dialog of the program does.
class LinkLabelTest : public ::testing::Test {
protected:
    // The host has to be visible, as hidden windows collect no area to repaint and the pointer
    // could not be over them.
    void SetUp() override {
        ASSERT_TRUE(m_host.Create(IDD_ABOUTBOX));
        // Clear of the main windows other tests put at the screen's corner.
        ::SetWindowPos(m_host.m_hWnd, nullptr, 560, 420, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(m_host.m_hWnd, SW_SHOWNOACTIVATE);
        // The pointer is moved over the label and away, but a mouse message
        // reaches the label only when a test sends it.
        m_stillMouse = SetWindowsHookExW(WH_MOUSE, &DropMouseInput, nullptr, GetCurrentThreadId());
        PointerOutside();
        PumpMessages();
    }
    // Labels are local to the test bodies, so they are already gone when the host and its controls
    // are destroyed here.
    void TearDown() override {
        UnhookWindowsHookEx(m_stillMouse);
        ::DestroyWindow(m_host.m_hWnd);
        PumpMessages();
    }

    // A nonzero return makes the system discard the mouse input. Negative codes must be passed on
    // untouched. Messages delivered with SendMessage do not come through this hook.
    static LRESULT CALLBACK DropMouseInput(int code, WPARAM wParam, LPARAM lParam) {
        if (code >= 0)
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HWND TemplateLabel() { return m_host.GetDlgItem(IDC_CONTACT_LINK); }

    // A static control of the host in the dialog's font unless told otherwise.
    HWND AddStatic(const wchar_t* text, DWORD style, RECT rect, bool dialogFont = true,
                   DWORD exStyle = 0) {
        // The host owns the control and destroys it with itself. Every control takes a fresh id.
        // One created with dialogFont false reports a null font, which the test of the stock font
        // relies on.
        HWND control =
            CreateWindowExW(exStyle, L"Static", text, WS_CHILD | WS_VISIBLE | style, rect.left,
                            rect.top, rect.right - rect.left, rect.bottom - rect.top, m_host.m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_nextId++)),
                            GetModuleHandleW(nullptr), nullptr);
        if (dialogFont)
            SendMessageW(control, WM_SETFONT, SendMessageW(m_host.m_hWnd, WM_GETFONT, 0, 0), FALSE);
        return control;
    }

    ColourAnswer AskColour(HWND control) {
        return ::AskColour(m_host.m_hWnd, WM_CTLCOLORSTATIC, control);
    }

    // A transparent background and the null brush leave the area behind the text to the label's
    // own erasing, so they must hold in every colour state.
    void ExpectColour(HWND control, COLORREF colour) {
        ColourAnswer answer = AskColour(control);
        EXPECT_EQ(answer.text, colour);
        EXPECT_EQ(answer.backgroundMode, TRANSPARENT);
        EXPECT_EQ(answer.brush, GetStockObject(NULL_BRUSH));
    }

    // Moves the real cursor to the centre, in screen coordinates. It is the place that counts for
    // the hover poll; no mouse message follows by itself.
    static void PointerInside(HWND label) {
        RECT rect;
        GetWindowRect(label, &rect);
        SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // The host's top edge lies at 420, so a point at height 10 is above all of it.
    static void PointerOutside() { SetCursorPos(1010, 10); }

    // The pointer comes over the label.
    static void Enter(HWND label) {
        PointerInside(label);
        SendMessageW(label, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    }

    // Both messages are sent, so the link has been opened or refused by the time this returns. The
    // position is within the label whatever the real pointer does.
    static void Click(HWND label) {
        SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }

    // Whether the hover poll ticks while messages run for a while.
    static bool Polls(const MessageLog& log, HWND label) {
        PumpMessages(300);
        return log.Count(label, WM_TIMER) > 0;
    }

    // Asks without validating, so the pending paint remains. Tests first paint the host, to keep
    // older damage from being taken for the label's.
    static bool NeedsRepaint(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }

    CDialog m_host{IDD_ABOUTBOX};
    FakePrompts m_prompts;
    HHOOK m_stillMouse = nullptr;
    int m_nextId = kFirstTestId;
};

// --- Attaching ---------------------------------------------------------------

TEST_F(LinkLabelTest, TemplateTextBecomesTheUrlAndTheTip) {
    HWND control = TemplateLabel();
    HFONT templateFont = FontOf(control);
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(control));

    // Without SS_NOTIFY a static control lets the mouse through to its parent, and the label would
    // get neither moves nor clicks.
    EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & SS_NOTIFY);
    EXPECT_EQ(label.m_url, Cp936("联系作者"));
    EXPECT_EQ(label.GetWindowText(), Cp936("联系作者"));
    EXPECT_EQ(label.m_tip.GetToolText(&label, 1), label.m_url);

    // Both variants copy the control's font; the control keeps its own until hovered.
    LOGFONTW original = FontInfo(templateFont);
    LOGFONTW plain = FontInfo(label.m_fontPlain);
    LOGFONTW underlined = FontInfo(label.m_fontUnderlined);
    EXPECT_STREQ(plain.lfFaceName, original.lfFaceName);
    EXPECT_EQ(plain.lfHeight, original.lfHeight);
    EXPECT_FALSE(plain.lfUnderline);
    EXPECT_STREQ(underlined.lfFaceName, original.lfFaceName);
    EXPECT_EQ(underlined.lfHeight, original.lfHeight);
    EXPECT_TRUE(underlined.lfUnderline);
    EXPECT_EQ(FontOf(control), templateFont);
    EXPECT_EQ(label.m_underlineMode, CLinkLabel::UnderlineOnHover);
}

// The other way round: the control has no text, so the address set beforehand is shown, and the
// control, 190 pixels wide at first, is fitted to it.
TEST_F(LinkLabelTest, UrlSetBeforeAttachingFillsAnEmptyControl) {
    HWND control = AddStatic(L"", SS_LEFT, {10, 70, 200, 90});
    CLinkLabel label;
    label.SetLinkUrl("mailto:someone@example.com");
    ASSERT_TRUE(label.SubclassWindow(control));

    EXPECT_EQ(label.GetWindowText(), "mailto:someone@example.com");
    EXPECT_EQ(label.m_tip.GetToolText(&label, 1), "mailto:someone@example.com");
    RECT client;
    GetClientRect(control, &client);
    // Fitted to the underlined font, the one shown while hovering.
    EXPECT_EQ(client.right, TextExtent(control, label.m_fontUnderlined).cx);
}

// Attaching resets the mode, so a caller who wants another one must set it after SubclassWindow.
// The reset also leaves the plain font in the control.
TEST_F(LinkLabelTest, ModeChosenBeforeAttachingGivesWayToHoverUnderline) {
    CLinkLabel label;
    label.SetUnderlineMode(CLinkLabel::UnderlineAlways);
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));

    EXPECT_EQ(label.m_underlineMode, CLinkLabel::UnderlineOnHover);
    EXPECT_EQ(FontOf(label.m_hWnd), label.m_fontPlain.get());
}

// With no font to copy, both variants are derived from DEFAULT_GUI_FONT; underlining must work
// there as well.
TEST_F(LinkLabelTest, ControlWithoutAFontBuildsOnTheStockGuiFont) {
    HWND control = AddStatic(L"link", SS_LEFT, {10, 70, 200, 90}, false);
    ASSERT_EQ(FontOf(control), nullptr);
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(control));

    LOGFONTW stock = FontInfo(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    EXPECT_STREQ(FontInfo(label.m_fontPlain).lfFaceName, stock.lfFaceName);
    EXPECT_EQ(FontInfo(label.m_fontPlain).lfHeight, stock.lfHeight);
    EXPECT_TRUE(IsUnderlined(label.m_fontUnderlined));
}

// --- Operations --------------------------------------------------------------

TEST_F(LinkLabelTest, SetLinkUrlAfterAttachingChangesTheTipAndRefitsTheUnchangedText) {
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    // The text changes behind the label's back; the next fit must measure it.
    SetWindowTextW(label.m_hWnd, L"a longer text than before");
    label.SetLinkUrl("mailto:other@example.com");

    EXPECT_EQ(label.GetWindowText(), "a longer text than before");
    EXPECT_EQ(label.m_url, "mailto:other@example.com");
    EXPECT_EQ(label.m_tip.GetToolText(&label, 1), "mailto:other@example.com");
    RECT client;
    GetClientRect(label.m_hWnd, &client);
    EXPECT_EQ(client.right, TextExtent(label.m_hWnd, label.m_fontUnderlined).cx);
}

// Setting the mode that is already in force must cause neither a font message nor a repaint, which
// would flicker.
TEST_F(LinkLabelTest, UnderlineModeSendsItsFontOnlyWhenItChanges) {
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    UpdateWindow(m_host.m_hWnd);
    MessageLog log;

    // Already the mode after attaching, so this is the case without a change.
    label.SetUnderlineMode(CLinkLabel::UnderlineOnHover);
    EXPECT_EQ(log.Count(label.m_hWnd, WM_SETFONT), 0);
    EXPECT_FALSE(NeedsRepaint(label.m_hWnd));

    label.SetUnderlineMode(CLinkLabel::UnderlineAlways);
    EXPECT_EQ(log.Count(label.m_hWnd, WM_SETFONT), 1);
    EXPECT_TRUE(IsUnderlined(FontOf(label.m_hWnd)));
    EXPECT_TRUE(NeedsRepaint(label.m_hWnd));

    UpdateWindow(m_host.m_hWnd);
    label.SetUnderlineMode(CLinkLabel::UnderlineAlways);
    EXPECT_EQ(log.Count(label.m_hWnd, WM_SETFONT), 1);
    EXPECT_FALSE(NeedsRepaint(label.m_hWnd));

    // The count goes from 1 to 2: one font message for each real change, none for the repeat
    // before it.
    label.SetUnderlineMode(CLinkLabel::UnderlineNever);
    EXPECT_EQ(log.Count(label.m_hWnd, WM_SETFONT), 2);
    EXPECT_EQ(FontOf(label.m_hWnd), label.m_fontPlain.get());
}

// Clearing the mark must bring the first colour back, so the state can be set both ways from
// outside a click.
TEST_F(LinkLabelTest, MarkVisitedRepaintsInTheVisitedColour) {
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    UpdateWindow(m_host.m_hWnd);

    label.MarkVisited(TRUE);
    EXPECT_TRUE(NeedsRepaint(label.m_hWnd));
    ExpectColour(label.m_hWnd, kVisitedColor);
    label.MarkVisited(FALSE);
    ExpectColour(label.m_hWnd, kLinkColor);
}

TEST_F(LinkLabelTest, BackgroundIsTheButtonFaceColour) {
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    RECT client;
    GetClientRect(label.m_hWnd, &client);

    // An in-memory bitmap stands in for the screen, so the pixels do not depend on what covers the
    // window. The negative height puts the first row at the top.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // Starts out black, so the expected colour at the two opposite corners can come only from the
    // label's erasing.
    PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);

    // The nonzero answer tells the system that the background is done; otherwise it would be
    // marked for erasing again.
    EXPECT_EQ(SendMessageW(label.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, client.right - 1, client.bottom - 1), GetSysColor(COLOR_BTNFACE));

    // A bitmap cannot be deleted properly while it is selected, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// The inner block ends the label's life, so the handle kept outside can be tested for having been
// destroyed.
TEST_F(LinkLabelTest, CursorIsAPrivateHandCopyReleasedWithTheLabel) {
    HCURSOR copy = nullptr;
    {
        CLinkLabel label;
        ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
        copy = label.m_linkCursor.get();
        ASSERT_NE(copy, nullptr);
        // LoadCursorW returns the shared system cursor, which must not be destroyed. The label may
        // destroy its own because it is a different handle.
        EXPECT_NE(copy, LoadCursorW(nullptr, IDC_HAND));

        // The low word says where the pointer is, here the client area, and the high word which
        // mouse message led to the query.
        LRESULT handled =
            SendMessageW(label.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(label.m_hWnd),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(handled, TRUE);
        EXPECT_EQ(GetCursor(), copy);
        // Puts another cursor in place, so the copy is not the one in use when the label destroys
        // it.
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    }
    ICONINFO info{};
    // Fails for a handle that no longer names a cursor, which shows the release.
    EXPECT_FALSE(GetIconInfo(copy, &info));
}

// Posted, because the relay happens when the message loop takes the message from the queue; a sent
// one would bypass it. Exactly one can be expected since the fixture drops real mouse input.
TEST_F(LinkLabelTest, MessageLoopRelaysTheLabelsMouseMessagesToItsTip) {
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    ASSERT_NE(label.m_tip.m_hWnd, nullptr);
    MessageLog log;

    PostMessageW(label.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    PumpMessages();
    EXPECT_EQ(log.CountRelayed(label.m_tip.m_hWnd, WM_MOUSEMOVE), 1);
}

// --- Fitting -----------------------------------------------------------------

struct FitCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    RECT rect;  // in the host's client coordinates
};

class LinkLabelFitTest : public LinkLabelTest, public ::testing::WithParamInterface<FitCase> {};

// The label resizes the control to its text. Which edge stays put depends on the alignment, so the
// text does not jump on the dialog.
TEST_P(LinkLabelFitTest, KeepsTheEdgeOrCentreOfItsAlignment) {
    const FitCase& c = GetParam();
    HWND control = AddStatic(L"联系作者 link", c.style, c.rect, true, c.exStyle);
    RECT before = RectInParent(control);
    RECT beforeClient;
    GetClientRect(control, &beforeClient);
    // What the frame adds to the client area, 0 for cases without an extended style. The fitted
    // size must add it back, or the text would be cut by the border's width.
    const LONG borderWidth = (before.right - before.left) - beforeClient.right;
    const LONG borderHeight = (before.bottom - before.top) - beforeClient.bottom;

    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(control));
    RECT after = RectInParent(control);
    SIZE text = TextExtent(control, label.m_fontUnderlined);

    // Centring moves both edges by half the difference, truncated: one pixel of play.
    const LONG width = after.right - after.left;
    const LONG height = after.bottom - after.top;
    // For example, a 241 pixel wide control from 10 to 251 and a text of 100: half of 141
    // truncates to 70, the edges become 80 and 181, and the width is 101. Comparing the sums of
    // the edges, 261 both times, checks the centre without halving.
    if (c.style & SS_CENTER) {
        EXPECT_NEAR(width, text.cx + borderWidth, 1);
        EXPECT_NEAR(after.left + after.right, before.left + before.right, 1);
    } else {
        EXPECT_EQ(width, text.cx + borderWidth);
        if (c.style & SS_RIGHT)
            EXPECT_EQ(after.right, before.right);
        else
            EXPECT_EQ(after.left, before.left);
    }
    // Vertically the same holds for SS_CENTERIMAGE; without it the top edge stays and just the
    // bottom moves.
    if (c.style & SS_CENTERIMAGE) {
        EXPECT_NEAR(height, text.cy + borderHeight, 1);
        EXPECT_NEAR(after.top + after.bottom, before.top + before.bottom, 1);
    } else {
        EXPECT_EQ(height, text.cy + borderHeight);
        EXPECT_EQ(after.top, before.top);
    }
}

// Each alignment is tried with a control far too large and one far too small, because the
// difference changes sign and truncation then works the other way. The names become part of the
// test names, so they must be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Alignments, LinkLabelFitTest,
    ::testing::Values(
        FitCase{"LeftShrinks", SS_LEFT, 0, {10, 70, 250, 110}},
        FitCase{"LeftGrowsKeepingItsBorder", SS_LEFT, WS_EX_STATICEDGE, {10, 70, 20, 74}},
        FitCase{"RightShrinks", SS_RIGHT, 0, {10, 70, 250, 110}},
        FitCase{"RightGrows", SS_RIGHT, WS_EX_CLIENTEDGE, {200, 70, 215, 75}},
        FitCase{"CentreShrinks", SS_CENTER, 0, {10, 70, 251, 110}},
        FitCase{"CentreGrows", SS_CENTER, 0, {150, 70, 161, 75}},
        FitCase{"CentreImageShrinks", SS_LEFT | SS_CENTERIMAGE, 0, {10, 70, 250, 111}},
        FitCase{"CentreImageGrows", SS_RIGHT | SS_CENTERIMAGE, 0, {200, 90, 230, 93}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// --- Hover and colours -------------------------------------------------------

TEST_F(LinkLabelTest, HoverStartsWithTheMouseAndEndsWithThePoll) {
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    HWND window = label.m_hWnd;
    UpdateWindow(m_host.m_hWnd);
    MessageLog log;

    // Outside, mouse move: underlined, repainted, polling.
    Enter(window);
    EXPECT_TRUE(label.m_pointerInside);
    EXPECT_EQ(FontOf(window), label.m_fontUnderlined.get());
    EXPECT_TRUE(NeedsRepaint(window));
    // Inside, ticks with the pointer inside: nothing changes.
    EXPECT_TRUE(Polls(log, window));
    EXPECT_TRUE(label.m_pointerInside);
    // Inside, mouse move: nothing at all.
    log.Clear();
    // A second move while already inside must not set the font again.
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(log.Count(window, WM_SETFONT), 0);

    // Inside, a tick with the pointer outside: plain again, and the poll stops.
    PointerOutside();
    ASSERT_TRUE(WaitUntil([&] { return !label.m_pointerInside; }));
    EXPECT_EQ(FontOf(window), label.m_fontPlain.get());
    ExpectColour(window, kLinkColor);
    // The ticks seen so far are dropped, so one more would show a timer still running.
    log.Clear();
    EXPECT_FALSE(Polls(log, window));
}

// The label does not look at the timer's id: the tick posted here carries 7, and the hover must
// end all the same.
TEST_F(LinkLabelTest, TimerOfAnyIdCountsAsThePoll) {
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    Enter(label.m_hWnd);
    // Only the posted tick can end the hover now.
    KillTimer(label.m_hWnd, 100);
    PointerOutside();
    PostMessageW(label.m_hWnd, WM_TIMER, 7, 0);
    PumpMessages();
    EXPECT_FALSE(label.m_pointerInside);
}

// A click ends the hover state without the pointer having moved, and the poll must go on to notice
// when it really leaves. The scheme has no handler, so each click is opened through the registered
// .htm command.
TEST_F(LinkLabelTest, ClickWhileInsideKeepsPollingUntilThePointerLeaves) {
    TestAssociations associations;
    associations.SetHtmlCommand(TestAssociations::Recorder() + " \"%1\"");
    CLinkLabel label;
    label.SetLinkUrl("zentab-nowhere:page");
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    HWND window = label.m_hWnd;
    MessageLog log;

    Enter(window);
    Click(window);
    EXPECT_FALSE(label.m_pointerInside);
    EXPECT_TRUE(label.m_linkVisited);
    // Reading the record also deletes it, so the check after the second click cannot be met by
    // this one's.
    EXPECT_FALSE(associations.RecordedCommandLine().empty());
    // Clicked, with the pointer still over it: visited colour, and still polling.
    ExpectColour(window, kVisitedColor);
    log.Clear();
    EXPECT_TRUE(Polls(log, window));
    EXPECT_FALSE(label.m_pointerInside);

    // Clicked, mouse move: hovering again, the poll restarted with the same id.
    log.Clear();
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(label.m_pointerInside);
    // Re-entering sets the underlined font once, and the hover colour covers the visited one.
    EXPECT_EQ(log.Count(window, WM_SETFONT), 1);
    ExpectColour(window, kHoverColor);

    // Clicked, then the pointer leaves: as from hovering.
    Click(window);
    EXPECT_FALSE(associations.RecordedCommandLine().empty());
    PointerOutside();
    // Waits for the font rather than m_pointerInside, which the click has already made false; the
    // plain font appears only once a poll tick has seen the pointer outside.
    ASSERT_TRUE(WaitUntil([&] { return FontOf(window) == label.m_fontPlain.get(); }));
    EXPECT_FALSE(label.m_pointerInside);
    ExpectColour(window, kVisitedColor);
    log.Clear();
    EXPECT_FALSE(Polls(log, window));
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// With neither a scheme handler nor an .htm command, the click must end in one error box. No mouse
// move came first, so no hover state and no poll may be left behind.
TEST_F(LinkLabelTest, ClickFromOutsideOpensTheLinkAndStaysOutside) {
    TestAssociations associations;
    CLinkLabel label;
    label.SetLinkUrl("zentab-nowhere:page");
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    MessageLog log;

    Click(label.m_hWnd);
    EXPECT_FALSE(label.m_pointerInside);
    EXPECT_FALSE(Polls(log, label.m_hWnd));
    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_EQ(m_prompts.boxes[0].text, kNoAssocText);
}

// One row per underline mode, with the font expected before, during and after hovering.
struct UnderlineCase {
    const char* name;
    int mode;
    bool underlinedBefore;  // once the mode is set, before any hovering
    bool underlinedWhileHovered;
    bool underlinedAfterLeaving;
};

class LinkLabelUnderlineTest : public LinkLabelTest,
                               public ::testing::WithParamInterface<UnderlineCase> {};

// The fonts depend on the mode, but the colours must follow the same course in all three modes.
TEST_P(LinkLabelUnderlineTest, FontsAndColoursFollowTheHoverState) {
    const UnderlineCase& c = GetParam();
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    label.SetUnderlineMode(c.mode);
    HWND window = label.m_hWnd;

    EXPECT_EQ(IsUnderlined(FontOf(window)), c.underlinedBefore);
    ExpectColour(window, kLinkColor);

    Enter(window);
    EXPECT_EQ(IsUnderlined(FontOf(window)), c.underlinedWhileHovered);
    ExpectColour(window, kHoverColor);
    // Marked while hovering: the colour stays that of the hover, and the visited colour appears
    // once the pointer has left.
    label.MarkVisited(TRUE);
    ExpectColour(window, kHoverColor);

    PointerOutside();
    ASSERT_TRUE(WaitUntil([&] { return !label.m_pointerInside; }));
    EXPECT_EQ(IsUnderlined(FontOf(window)), c.underlinedAfterLeaving);
    ExpectColour(window, kVisitedColor);
    label.MarkVisited(FALSE);
    ExpectColour(window, kLinkColor);
}

// On hover is the one mode in which the font changes with the pointer; the other two must keep
// theirs throughout.
INSTANTIATE_TEST_SUITE_P(
    Modes, LinkLabelUnderlineTest,
    ::testing::Values(UnderlineCase{"OnHover", CLinkLabel::UnderlineOnHover, false, true, false},
                      UnderlineCase{"Always", CLinkLabel::UnderlineAlways, true, true, true},
                      UnderlineCase{"Never", CLinkLabel::UnderlineNever, false, false, false}),
    [](const ::testing::TestParamInfo<UnderlineCase>& info) {
        return std::string(info.param.name);
    });

// --- Clicks that open or fail ------------------------------------------------

TEST_F(LinkLabelTest, TemplateTextIsOpenedWhenNoUrlWasSet) {
    TestAssociations associations;
    associations.SetHtmlCommand(TestAssociations::Recorder() + " \"%1\"");
    CLinkLabel label;
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));

    Click(label.m_hWnd);
    EXPECT_EQ(associations.RecordedCommandLine(), TestAssociations::Recorder() + "  联系作者");
    EXPECT_TRUE(label.m_linkVisited);
}

// The first click succeeds so that there is a visited mark to lose. The second finds a command
// whose program does not exist, and must clear the mark, show one error box and return to the link
// colour.
TEST_F(LinkLabelTest, FailedClickClearsTheVisitedStateAndNamesTheError) {
    TestAssociations associations;
    associations.SetHtmlCommand(TestAssociations::Recorder() + " \"%1\"");
    CLinkLabel label;
    label.SetLinkUrl("zentab-nowhere:page");
    ASSERT_TRUE(label.SubclassWindow(TemplateLabel()));
    Click(label.m_hWnd);
    ASSERT_TRUE(label.m_linkVisited);
    // Also removes the record of the first click.
    ASSERT_FALSE(associations.RecordedCommandLine().empty());

    associations.SetHtmlCommand("\"C:\\windows\\no-browser.exe\" \"%1\"");
    Click(label.m_hWnd);
    EXPECT_FALSE(label.m_linkVisited);
    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_EQ(m_prompts.boxes[0].text,
              "Unable to open hyperlink:\n\nThe specified file was not found.");
    EXPECT_EQ(m_prompts.boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK));
    EXPECT_EQ(m_prompts.boxes[0].caption, TestApp().m_appName);
    ExpectColour(label.m_hWnd, kLinkColor);
}

// --- Opening links -----------------------------------------------------------

class LinkOpeningTest : public ::testing::Test {
protected:
    // What the shell alone makes of a link: above 32 is success, anything else an error code.
    // Tests use it to make sure the shell really fails, and to learn which code the label should
    // pass on.
    static int ShellResult(const std::string& url) {
        return static_cast<int>(reinterpret_cast<INT_PTR>(ShellExecuteW(
            nullptr, L"open", TestAssociations::Wide(url).c_str(), nullptr, nullptr, SW_SHOW)));
    }

    TestAssociations m_associations;
    FakePrompts m_prompts;
};

// Both ways are registered with different marker words, so the record shows which was taken. The
// shell comes first, and the browser command must not be used when it succeeds.
TEST_F(LinkOpeningTest, ShellOpensALinkItHasAHandlerFor) {
    m_associations.SetSchemeCommand("zentab-test", TestAssociations::Recorder() + " shell \"%1\"");
    m_associations.SetHtmlCommand(TestAssociations::Recorder() + " fallback \"%1\"");

    EXPECT_GT(CLinkLabel::OpenLink("zentab-test:hello", SW_SHOWNORMAL), 32);
    std::string recorded = m_associations.RecordedCommandLine();
    EXPECT_NE(recorded.find("shell"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("zentab-test:hello"), std::string::npos) << recorded;
}

TEST_F(LinkOpeningTest, ShellFailureFallsBackToTheBrowserCommand) {
    m_associations.SetHtmlCommand(TestAssociations::Recorder() + " \"%1\"");
    ASSERT_LE(ShellResult("zentab-nowhere:page"), 32);

    // The fallback reports success as 33, the smallest value above the error range, so callers can
    // test both ways alike.
    EXPECT_EQ(CLinkLabel::OpenLink("zentab-nowhere:page", SW_SHOWNORMAL), 33);
    EXPECT_EQ(m_associations.RecordedCommandLine(),
              TestAssociations::Recorder() + "  zentab-nowhere:page");
}

TEST_F(LinkOpeningTest, BrowserCommandIsCutAtItsPlaceholder) {
    // A copy of the recorder under a Chinese folder name, which must survive
    // the way to the new process.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test programs running at the same time out of each other's folder.
    std::wstring folder =
        std::wstring(temp) + L"链接测试-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring copy = folder + L"\\zentab-recorder.exe";
    std::wstring original = TestAssociations::Wide(TestAssociations::Recorder());
    // Recorder() returns the path in quotes, which CopyFileW would take as part of the name; this
    // removes the first and last character.
    original = original.substr(1, original.size() - 2);
    ASSERT_TRUE(CopyFileW(original.c_str(), copy.c_str(), FALSE));
    const std::string chineseRecorder = "\"" + TestAssociations::Utf8(copy) + "\"";
    const std::string recorder = TestAssociations::Recorder();

    struct Case {
        const char* name;
        std::string command;
        std::string url;  // UTF-8
        std::string expected;
    };
    // Everything from the placeholder on is dropped, with the quotes around it and any arguments
    // after it, then a space and the link are added. So `-url=%1 -new-window` gives `-url= ` and
    // the link, while a command without a placeholder is kept whole.
    const Case cases[] = {
        {"quoted placeholder with arguments after it", recorder + " -url \"%1\" -new-window",
         "zentab-nowhere:a", recorder + " -url  zentab-nowhere:a"},
        {"bare placeholder", recorder + " -url=%1 -new-window", "zentab-nowhere:b",
         recorder + " -url= zentab-nowhere:b"},
        {"space before a bare placeholder", recorder + " %1", "zentab-nowhere:c",
         recorder + "  zentab-nowhere:c"},
        {"no placeholder", recorder + " -new-window", "zentab-nowhere:d",
         recorder + " -new-window zentab-nowhere:d"},
        {"Chinese path and link", chineseRecorder + " \"%1\"", "zentab-nowhere:联系",
         chineseRecorder + "  zentab-nowhere:联系"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_associations.SetHtmlCommand(c.command);
        // The link goes in as code page 936 text, while the recorder's file is read as UTF-8, so
        // the Chinese case fails if either conversion on the way is missed.
        EXPECT_EQ(CLinkLabel::OpenLink(Cp936(c.url), SW_SHOWNORMAL), 33);
        EXPECT_EQ(m_associations.RecordedCommandLine(), c.expected);
    }

    // The copy goes first because a folder can be removed only when empty.
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
}

// When no usable browser command can be put together, the shell's original error is returned. Once
// a command has been tried, the error of starting it counts instead.
TEST_F(LinkOpeningTest, FallbackThatCannotRunReturnsTheRightError) {
    const std::string url = "zentab-nowhere:page";
    const int shell = ShellResult(url);
    ASSERT_LE(shell, 32);
    const std::string recorder = TestAssociations::Recorder();
    // Fills a command to exactly `length` bytes, with no placeholder.
    auto commandOf = [&](size_t length) {
        std::string command = recorder + " ";
        command.append(length - command.size(), 'x');
        return command;
    };

    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string url;
        int expected;
    };
    // The limits are met exactly: a command of 260 bytes is refused, and so is a line of 520. For
    // the latter, 259 bytes of command, one space and the 19 byte link leave 520 - 259 - 1 - 19 =
    // 241 bytes of filling.
    const Case cases[] = {
        {"no .htm key", [] {}, url, shell},
        {".htm class without a command",
         [&] { m_associations.SetDefault(".htm", "ZentabTest.Html"); }, url, shell},
        {".htm key without a default value", [&] { m_associations.CreateKey(".htm"); }, url, shell},
        {"command without a default value",
         [&] {
             m_associations.SetDefault(".htm", "ZentabTest.Html");
             m_associations.CreateKey("ZentabTest.Html\\shell\\open\\command");
         },
         url, shell},
        {"command of 260 bytes", [&] { m_associations.SetHtmlCommand(commandOf(260)); }, url,
         shell},
        {"command line of 520 bytes", [&] { m_associations.SetHtmlCommand(commandOf(259)); },
         url + std::string(520 - 259 - 1 - url.size(), 'y'), shell},
        {"missing program",
         [&] { m_associations.SetHtmlCommand("\"C:\\windows\\no-browser.exe\" %1"); }, url,
         ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before registered, or a missing key would still be found.
        // HKEY_CLASSES_ROOT is redirected to the private key here, so the real associations are
        // not touched.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".htm");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"ZentabTest.Html");
        c.setUp();
        EXPECT_EQ(CLinkLabel::OpenLink(c.url, SW_SHOWNORMAL), c.expected);
    }
}

// The counterpart to the refused sizes: one byte less in each and the command still runs. The link
// gets 519 - 259 - 1 - 19 = 240 bytes of filling, and the record must show all of the line, not a
// shortened one.
TEST_F(LinkOpeningTest, LimitsThemselvesStillRun) {
    const std::string url = "zentab-nowhere:page";
    std::string command = TestAssociations::Recorder() + " ";
    command.append(259 - command.size(), 'x');
    m_associations.SetHtmlCommand(command);
    // 259 bytes of command, a space and the rest of 519 for the link.
    std::string longUrl = url + std::string(519 - 259 - 1 - url.size(), 'y');

    EXPECT_EQ(CLinkLabel::OpenLink(longUrl, SW_SHOWNORMAL), 33);
    EXPECT_EQ(m_associations.RecordedCommandLine(), command + " " + longUrl);
}

// Input and output may be the same string, so the key's name must have been used before the result
// is written over it. This lets a caller follow a chain of keys with one buffer.
TEST_F(LinkOpeningTest, ReadRegistryDefaultMayReadIntoItsOwnPath) {
    m_associations.SetDefault("ZentabTest.Key", "the value");
    std::string buffer = "ZentabTest.Key";
    EXPECT_EQ(CLinkLabel::ReadRegistryDefault(HKEY_CLASSES_ROOT, buffer, buffer), ERROR_SUCCESS);
    EXPECT_EQ(buffer, "the value");

    std::string untouched = "before";
    // A failed read must leave the output as it was, so a caller has to go by the return value and
    // not by the text.
    EXPECT_NE(CLinkLabel::ReadRegistryDefault(HKEY_CLASSES_ROOT, "ZentabTest.None", untouched),
              ERROR_SUCCESS);
    EXPECT_EQ(untouched, "before");
}

// --- Messages ----------------------------------------------------------------

TEST_F(LinkOpeningTest, ShowOpenErrorNamesTheReason) {
    struct Case {
        int code;
        const char* message;
    };
    // Two codes with a reason of their own and two without. 1 lies within the range of shell
    // errors but has no text, and -5 lies outside it; both must show the number with its sign. The
    // match is exact, so the space ending the text for 26 belongs to it.
    const Case cases[] = {
        {31, "There is no application associated\nwith the given filename extension."},
        {26, "A sharing violation occurred. "},
        {1, "Unknown Error (1) occurred."},
        {-5, "Unknown Error (-5) occurred."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Emptied for each case, since exactly one box is expected per call.
        m_prompts.boxes.clear();
        CLinkLabel::ShowOpenError(c.code);
        ASSERT_EQ(m_prompts.boxes.size(), 1u);
        EXPECT_EQ(m_prompts.boxes[0].text,
                  std::string("Unable to open hyperlink:\n\n") + c.message);
        EXPECT_EQ(m_prompts.boxes[0].caption, TestApp().m_appName);
        EXPECT_EQ(m_prompts.boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK));
    }
}

}  // namespace
