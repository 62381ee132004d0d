/*
 * Opens the real About box and checks its layout, text fit, colours, fonts, mail link and ways of
 * closing. DoModal returns only after the box has closed, so a test hands its checks to
 * AboutScript beforehand, and a thread timer runs them from within the modal loop. Each step gets
 * the box's handle, and the last one has to close the box. Locals captured by reference carry
 * handles and flags out to the checks made afterwards. The timer callback reaches its script
 * through one static pointer, so two scripts must not be alive at once. The final tests open the
 * box through main window messages and pump messages themselves.
 */
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "about/about_dialog.h"
#include "associations.h"
#include "harness.h"
#include "res/product.h"
#include "res/resource.h"
#include "win/text.h"

namespace {

constexpr COLORREF kTitleColour = RGB(255, 88, 0);
constexpr COLORREF kLinkColour = RGB(0, 0, 238);

// EnumThreadWindows callback; `result` is the address of the caller's HWND. "#32770" is the window
// class of every standard dialog, so the caption has to tell this box from other dialogs of the
// thread.
BOOL CALLBACK FindBox(HWND window, LPARAM result) {
    wchar_t className[16] = {};
    wchar_t caption[16] = {};
    GetClassNameW(window, className, 16);
    GetWindowTextW(window, caption, 16);
    if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 &&
        wcscmp(caption, L"关于") == 0) {
        *reinterpret_cast<HWND*>(result) = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// Null when the thread has no visible About box, which is also how tests check that it has closed.
HWND AboutBox() {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

// Runs steps inside the About box's modal loop, one per timer tick, so each
// step finds the messages of the one before handled. The last step closes the
// box; should it stay open, the script ends it so the test fails, not hangs.
class AboutScript {
public:
    using Step = std::function<void(HWND box)>;

    // The script has to be built before the box opens. A timer without a window is served by
    // whichever message loop this thread runs, including the one inside DoModal.
    explicit AboutScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 30, &Tick);
    }
    ~AboutScript() {
        // KillTimer leaves a WM_TIMER that is already queued, so the pointer is cleared as well
        // and a late Tick finds no script.
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    // The timer and s_current belong to one object; a copy's destructor would stop them under the
    // other.
    AboutScript(const AboutScript&) = delete;
    AboutScript& operator=(const AboutScript&) = delete;

    // True as soon as the last step has started, because Tick advances m_next before the call. It
    // does not say that the box has closed.
    bool Finished() const { return m_next == m_steps.size(); }
    bool TimedOut() const { return m_timedOut; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        AboutScript* self = s_current;
        HWND box = AboutBox();
        // Ticks before the box appears, or after it has gone, use up neither steps nor idle time.
        if (!self || !box)
            return;
        if (self->m_next < self->m_steps.size()) {
            // The index moves on before the step runs, so a tick that arrives while a step pumps
            // messages takes the next step and does not repeat this one.
            self->m_steps[self->m_next++](box);
        } else if (++self->m_idleTicks > 100) {
            // Reached on the 101st idle tick after the last step, roughly three seconds at 30 ms
            // each.
            self->m_timedOut = true;
            // The permanent map holds only windows attached to a C++ object, so no temporary
            // wrapper is made. The result -2 differs from both IDOK and IDCANCEL, so a forced end
            // also fails a test that compares the result.
            if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(box)))
                dialog->EndDialog(-2);
        }
    }

    static inline AboutScript* s_current = nullptr;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_idleTicks = 0;
    bool m_timedOut = false;
    UINT_PTR m_timer = 0;
};

// Runs one opening of the box from start to end and returns DoModal's result. The dialog object is
// destroyed before this returns, so callers can then check what it released.
INT_PTR RunAboutBox(std::vector<AboutScript::Step> steps) {
    AboutScript script(std::move(steps));
    CAboutDialog about;
    INT_PTR result = about.DoModal();
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(script.TimedOut());
    return result;
}

void PressEscape(HWND box) {
    // Posted, not sent: the key must pass through the modal loop, which turns Escape into
    // IDCANCEL. GetFocus is null when another program's window has the focus, and the box itself
    // then takes the key.
    PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYDOWN, VK_ESCAPE, 0);
}

struct ColourAnswer {
    HBRUSH brush;
    HGDIOBJ font;
    COLORREF text;
};

// The box's answer to a static control's colour query, on a device context
// that starts with the system font and an odd text colour.
ColourAnswer AskColour(HWND box, HWND control) {
    // The handler's changes stay in this private memory context, where they can be read back
    // without painting anything.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetTextColor(dc, RGB(1, 2, 3));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    ColourAnswer answer{brush, GetCurrentObject(dc, OBJ_FONT), GetTextColor(dc)};
    // Deselects a font the handler may have chosen, so that the context no longer holds it and its
    // owner can delete it.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
    return answer;
}

// Direct children in z-order, which for a dialog is the order of its template. Tests rely on this
// when they use an index.
std::vector<HWND> Children(HWND box) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

std::string TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return Narrow(text);
}

// Stays all zero if `font` is not a font handle, so the comparisons on it fail.
LOGFONTW FontInfo(HGDIOBJ font) {
    LOGFONTW info{};
    GetObjectW(font, sizeof(info), &info);
    return info;
}

class AboutBoxTest : public ::testing::Test {
protected:
    FakePrompts m_prompts;
};

TEST_F(AboutBoxTest, TemplateGivesTheLayoutOfItsTable) {
    struct Control {
        int id;
        const wchar_t* className;
        DWORD type;  // the low style bits that make the kind of control
        // Only SS_NOPREFIX, WS_GROUP and WS_TABSTOP are compared; other bits, such as WS_VISIBLE,
        // may differ unnoticed.
        DWORD style;
        DWORD exStyle;
        RECT rect;       // dialog units: x, y, width, height
        bool fixedSize;  // icons, fitted links and lines size themselves
        std::string text;
    };
    const Control table[] = {
        {-1, L"Static", SS_ICON, 0, 0, {12, 10, 20, 20}, false, ""},
        {IDC_ABOUT_TITLE,
         L"Static",
         SS_LEFT,
         SS_NOPREFIX | WS_GROUP,
         0,
         {39, 12, 134, 16},
         true,
         Cp936(PRODUCT_TITLE_LINE)},
        {-1, L"Static", SS_LEFT, WS_GROUP, 0, {81, 27, 98, 9}, true, Cp936(MAKER_BYLINE)},
        {-1,
         L"Static",
         SS_CENTER,
         WS_GROUP,
         WS_EX_STATICEDGE,
         {69, 47, 125, 9},
         true,
         Cp936(MAKER_CONTACT_LINE)},
        {IDC_CONTACT_LINK,
         L"Static",
         SS_LEFT,
         WS_GROUP,
         0,
         {198, 48, 33, 8},
         false,
         Cp936("联系作者")},
        // An etched line gives itself the static edge it is drawn with.
        {-1, L"Static", SS_ETCHEDHORZ, 0, WS_EX_STATICEDGE, {9, 60, 224, 1}, false, ""},
        {-1,
         L"Static",
         SS_CENTER,
         WS_GROUP,
         0,
         {56, 63, 128, 17},
         true,
         Cp936(MAKER_RIGHTS_NOTICE)},
        {IDOK,
         L"Button",
         BS_DEFPUSHBUTTON,
         WS_TABSTOP | WS_GROUP,
         0,
         {183, 7, 51, 15},
         true,
         Cp936("确定")},
    };

    INT_PTR result = RunAboutBox({[&](HWND box) {
        EXPECT_EQ(TextOf(box), Cp936("关于"));
        LONG style = GetWindowLongW(box, GWL_STYLE);
        EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
        EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
        // Dialog units scale with the dialog's font: a quarter of its base width across and an
        // eighth of its base height down. With a base of 8 by 16 pixels, 241 by 87 units become
        // 482 by 174 pixels.
        RECT size{0, 0, 241, 87};
        MapDialogRect(box, &size);
        RECT client;
        GetClientRect(box, &client);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);

        std::vector<HWND> children = Children(box);
        // A failed ASSERT leaves only this lambda, before PressEscape. The box then stays open
        // until the script's idle limit ends it. The check also keeps the loop below from indexing
        // past the table.
        ASSERT_EQ(children.size(), std::size(table));
        for (size_t i = 0; i < children.size(); ++i) {
            const Control& expected = table[i];
            HWND control = children[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(static_cast<int>(GetWindowLongPtrW(control, GWLP_ID)), expected.id);
            EXPECT_EQ(ClassOf(control), expected.className);
            LONG controlStyle = GetWindowLongW(control, GWL_STYLE);
            EXPECT_EQ(static_cast<DWORD>(controlStyle & 0x1F), expected.type);
            EXPECT_EQ(controlStyle & (SS_NOPREFIX | WS_GROUP | WS_TABSTOP), expected.style);
            EXPECT_EQ(GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_STATICEDGE, expected.exStyle);
            if (!expected.text.empty()) {
                EXPECT_EQ(TextOf(control), expected.text);
            }

            // Position and size convert separately, as the dialog manager does.
            RECT want = expected.rect;
            MapDialogRect(box, &want);
            RECT have;
            GetWindowRect(control, &have);
            // Turns screen coordinates into the box's client coordinates, in which the template
            // gives positions.
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&have), 2);
            EXPECT_EQ(have.left, want.left);
            EXPECT_EQ(have.top, want.top);
            if (expected.fixedSize) {
                EXPECT_EQ(have.right - have.left, want.right);
                EXPECT_EQ(have.bottom - have.top, want.bottom);
            }
        }
        // The only tab stop takes the focus once the box is active, which
        // another test program's window may delay.
        EXPECT_EQ(GetNextDlgTabItem(box, nullptr, FALSE), GetDlgItem(box, IDOK));
        if (GetActiveWindow() == box) {
            EXPECT_EQ(GetFocus(), GetDlgItem(box, IDOK));
        }
        PressEscape(box);
    }});
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(AboutBoxTest, EveryTextFitsItsControl) {
    RunAboutBox({[&](HWND box) {
        for (HWND control : Children(box)) {
            std::wstring text = Widen(TextOf(control));
            if (text.empty())
                continue;
            SCOPED_TRACE(TextOf(control));
            RECT client;
            GetClientRect(control, &client);
            // Starting from the client width makes DT_WORDBREAK wrap where the control would.
            // DT_CALCRECT draws nothing: extra lines increase the height, and a word too long to
            // break increases the width, so either kind of overflow shows.
            RECT needed = client;
            ClientDC dc(control);
            // Measures in the control's own font; a new device context would otherwise use the
            // system font.
            HGDIOBJ previous = SelectObject(
                dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
            DrawTextW(dc.get(), text.c_str(), -1, &needed,
                      DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
            SelectObject(dc.get(), previous);
            EXPECT_LE(needed.right - needed.left, client.right);
            EXPECT_LE(needed.bottom - needed.top, client.bottom);
        }
        PressEscape(box);
    }});
}

TEST_F(AboutBoxTest, OnlyTheTitleLineChangesFontAndColour) {
    RunAboutBox({[&](HWND box) {
        HWND title = GetDlgItem(box, IDC_ABOUT_TITLE);
        HWND link = GetDlgItem(box, IDC_CONTACT_LINK);
        // Third in template order, after the icon and the title; it has no id of its own to look
        // it up by.
        HWND byline = Children(box)[2];
        HGDIOBJ dialogFont = reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0));
        // An ordinary label's answer, whose brush the title and the other labels must share.
        ColourAnswer plain = AskColour(box, byline);

        ColourAnswer titleAnswer = AskColour(box, title);
        LOGFONTW titleFont = FontInfo(titleAnswer.font);
        EXPECT_STREQ(titleFont.lfFaceName, L"隶书");
        ClientDC screen(nullptr);
        // The size is 160 tenths of a point, and 720 tenths make an inch. At 96 dpi, 160 * 96 /
        // 720 rounds to 21, giving -21; the minus sign means character height without internal
        // leading.
        EXPECT_EQ(titleFont.lfHeight, -MulDiv(160, GetDeviceCaps(screen.get(), LOGPIXELSY), 720));
        EXPECT_FALSE(titleFont.lfUnderline);
        EXPECT_FALSE(titleFont.lfItalic);
        EXPECT_EQ(titleAnswer.text, kTitleColour);
        EXPECT_EQ(titleAnswer.brush, plain.brush);
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(title, WM_GETFONT, 0, 0)),
                  titleAnswer.font);

        // The link colours itself, through the base handling.
        ColourAnswer linkAnswer = AskColour(box, link);
        EXPECT_EQ(linkAnswer.text, kLinkColour);
        EXPECT_EQ(linkAnswer.brush, GetStockObject(NULL_BRUSH));
        // The system font was selected before the query, so finding it still there shows that the
        // answer left the font alone.
        EXPECT_EQ(linkAnswer.font, GetStockObject(SYSTEM_FONT));

        for (HWND control : Children(box)) {
            if (control == title || control == link || ClassOf(control) != L"Static")
                continue;
            SCOPED_TRACE(TextOf(control));
            ColourAnswer answer = AskColour(box, control);
            EXPECT_EQ(answer.font, GetStockObject(SYSTEM_FONT));
            EXPECT_EQ(answer.text, GetSysColor(COLOR_WINDOWTEXT));
            EXPECT_EQ(answer.brush, plain.brush);
            // Icons and lines keep no font.
            if ((GetWindowLongW(control, GWL_STYLE) & 0x1F) <= SS_RIGHT) {
                EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)),
                          dialogFont);
            }
        }
        PressEscape(box);
    }});
}

// The handles are noted while the box is open and tested again once the dialog object is gone. The
// second round shows that the box can make its fonts anew after the first set was deleted.
TEST_F(AboutBoxTest, EachOpeningCreatesAndDeletesItsOwnFonts) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        HGDIOBJ titleFont = nullptr;
        HGDIOBJ linkFont = nullptr;
        RunAboutBox({[&](HWND box) {
            titleFont = AskColour(box, GetDlgItem(box, IDC_ABOUT_TITLE)).font;
            auto* link = dynamic_cast<CLinkLabel*>(
                CWnd::FromHandlePermanent(GetDlgItem(box, IDC_CONTACT_LINK)));
            ASSERT_NE(link, nullptr);
            linkFont = link->m_fontUnderlined.get();
            EXPECT_EQ(GetObjectType(titleFont), static_cast<DWORD>(OBJ_FONT));
            EXPECT_EQ(GetObjectType(linkFont), static_cast<DWORD>(OBJ_FONT));
            PressEscape(box);
        }});
        // GetObjectType returns 0 for a handle that no longer names a GDI object.
        EXPECT_EQ(GetObjectType(titleFont), 0u);
        EXPECT_EQ(GetObjectType(linkFont), 0u);
    }
}

TEST_F(AboutBoxTest, MailLinkOpensTheContactAddress) {
    TestAssociations associations;
    // Points mailto at a recorder, so the click starts that instead of the user's mail program;
    // "%1" receives the link's address.
    associations.SetSchemeCommand("mailto", TestAssociations::Recorder() + " \"%1\"");
    const std::string address = "mailto:" MAKER_CONTACT_ADDRESS;
    // Ends the test before anything is clicked unless the built-in address lies in the domain
    // reserved for examples.
    ASSERT_NE(address.find("@example.com"), std::string::npos);

    RunAboutBox({[&](HWND box) {
        auto* link =
            dynamic_cast<CLinkLabel*>(CWnd::FromHandlePermanent(GetDlgItem(box, IDC_CONTACT_LINK)));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->m_url, address);
        EXPECT_EQ(link->m_tip.GetToolText(link, 1), address);
        EXPECT_EQ(link->GetWindowText(), Cp936("联系作者"));

        // Sent directly, so each handler has finished when the call returns. The release has to
        // follow the press, and both points lie just inside the link's corner.
        SendMessageW(link->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(link->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        std::string recorded = associations.RecordedCommandLine();
        // Searches instead of comparing, because the command line also holds the recorder's own
        // command.
        EXPECT_NE(recorded.find(address), std::string::npos) << recorded;
        EXPECT_TRUE(link->m_linkVisited);
        PressEscape(box);
    }});
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// Global because a hook procedure gets no context pointer; the test resets it before installing
// the hook.
UINT g_relayedMouseMoves = 0;

LRESULT CALLBACK CountRelays(int code, WPARAM wParam, LPARAM lParam) {
    auto* sent = reinterpret_cast<CWPSTRUCT*>(lParam);
    // TTM_RELAYEVENT carries a pointer to the original MSG, so this counts only mouse moves passed
    // to a tooltip and not its other traffic.
    if (code == HC_ACTION && sent->message == TTM_RELAYEVENT && sent->lParam &&
        reinterpret_cast<const MSG*>(sent->lParam)->message == WM_MOUSEMOVE)
        ++g_relayedMouseMoves;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(AboutBoxTest, ModalLoopGivesTheLinkItsTooltipTurn) {
    g_relayedMouseMoves = 0;
    // No module handle is needed, as the procedure lies in this process and the hook covers only
    // this thread.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountRelays, nullptr, GetCurrentThreadId());
    RunAboutBox({[&](HWND box) {
                     // Must be posted: a sent message goes straight to the window procedure and
                     // skips the modal loop, whose handling is under test. The loop gets to it
                     // only after this step returns, hence the second step.
                     PostMessageW(GetDlgItem(box, IDC_CONTACT_LINK), WM_MOUSEMOVE, 0,
                                  MAKELPARAM(2, 2));
                 },
                 [&](HWND box) {
                     // At least one, since real movement of the mouse can add more.
                     EXPECT_GE(g_relayedMouseMoves, 1u);
                     PressEscape(box);
                 }});
    UnhookWindowsHookEx(hook);
}

TEST_F(AboutBoxTest, EnterEscapeOkAndTheCloseBoxEachEndIt) {
    struct Case {
        const char* name;
        std::function<void(HWND)> close;
        INT_PTR result;
    };
    // All four are posted, so the step returns before the box begins to close.
    const Case cases[] = {
        {"Enter",
         [](HWND box) { PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYDOWN, VK_RETURN, 0); },
         IDOK},
        {"Escape", PressEscape, IDCANCEL},
        {"OK button", [](HWND box) { PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"close box", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunAboutBox({c.close}), c.result);
        EXPECT_EQ(AboutBox(), nullptr);
    }
}

// --- Opened by the main window -----------------------------------------------

class AboutFromMainWindow : public MainWindowTest {
protected:
    // Delivers `message` to the main window and runs the box it opens.
    void OpenWith(UINT message, WPARAM wParam) {
        // The script is set up before the message goes out, because its timer must already be
        // running when the modal loop starts.
        HWND main = Main().m_hWnd;
        bool sawBox = false;
        bool boxActive = false;
        AboutScript script({[&](HWND box) {
            sawBox = true;
            EXPECT_EQ(GetWindow(box, GW_OWNER), main);
            EXPECT_FALSE(IsWindowEnabled(main));
            // Noted while the box is open: if another program was in front, closing the box cannot
            // be expected to activate the main window.
            boxActive = GetActiveWindow() == box;
            PressEscape(box);
        }});
        // The box opens while WaitUntilFinished pumps this message, so its modal loop runs nested
        // inside that call.
        PostMessageW(main, message, wParam, 0);
        ASSERT_TRUE(WaitUntilFinished(script));
        EXPECT_TRUE(sawBox);
        EXPECT_FALSE(script.TimedOut());
        EXPECT_EQ(AboutBox(), nullptr);
        EXPECT_TRUE(IsWindowEnabled(main));
        // Closing the box hands the activation back to the main window.
        if (boxActive) {
            EXPECT_EQ(GetActiveWindow(), main);
        }
    }

    static bool WaitUntilFinished(const AboutScript& script) {
        // Waits for both the last step and the box's disappearance, as Finished alone is already
        // true while the box is closing. If the box never opens, no step runs and the wait gives
        // up after 300 rounds with false.
        for (int i = 0; i < 300 && !(script.Finished() && !AboutBox()); ++i) PumpMessages(10);
        return script.Finished();
    }
};

TEST_F(AboutFromMainWindow, CommandMenuItemOpensIt) {
    OpenWith(WM_COMMAND, ID_APP_ABOUT_BOX);
}

TEST_F(AboutFromMainWindow, SystemMenuItemOpensIt) {
    OpenWith(WM_SYSCOMMAND, IDM_ABOUT_BOX);
}

}  // namespace
