/*
 * Opens the About box as a user would and inspects the live windows from inside its modal loop.
 * Because opening a modal box blocks the caller, the checks are handed over beforehand as steps,
 * which a timer runs while the box is up; the result of the loop is compared afterwards. One test
 * needs no window and reads the compiled dialog template directly. The last group opens the box
 * through the main window's messages and also checks ownership, disabling and the return of
 * activation.
 */
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "about/win/about_dialog.h"
#include "associations.h"
#include "res/product.h"
#include "res/resource.h"
#include "tests/win/harness.h"
#include "win/text.h"

namespace {

// Exact colours the control colour queries must yield; the comparison has no tolerance.
constexpr COLORREF kTitleColour = RGB(255, 88, 0);
constexpr COLORREF kLinkColour = RGB(0, 0, 238);

// Callback for EnumThreadWindows. The system dialog class #32770 is shared by other dialogs, so
// the caption must match too, and a hidden window does not count. Returning FALSE ends the
// enumeration at the first match; otherwise `result` keeps the null its caller put there.
BOOL CALLBACK FindBox(HWND window, LPARAM result) {
    wchar_t className[16] = {};
    wchar_t caption[16] = {};
    GetClassNameW(window, className, 16);
    GetWindowTextW(window, caption, 16);
    if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 &&
        wcscmp(caption, L"关于") == 0) {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

// Looks at the calling thread's own windows, so it must run on the thread that opened the box.
// Null means no visible box, which the tests use as proof that it closed.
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

    // The timer callback has no argument for user data, so it finds its script through s_current,
    // which must be set before the timer starts. With a null window SetTimer ignores the id passed
    // and returns a new one, which the destructor needs to stop it.
    explicit AboutScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 30, &Tick);
    }
    ~AboutScript() {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    AboutScript(const AboutScript&) = delete;
    AboutScript& operator=(const AboutScript&) = delete;

    // True as soon as the last step has been started, which is not yet proof that the box has
    // closed.
    bool Finished() const { return m_next == m_steps.size(); }
    bool TimedOut() const { return m_timedOut; }

private:
    // Ticks that come before the box is visible use up no step. Once the steps are spent, further
    // ticks with the box still open are counted: the 101st, after about 101 x 30 ms or 3 seconds,
    // ends the box with -2, a result that is neither IDOK nor IDCANCEL.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        AboutScript* self = s_current;
        HWND box = AboutBox();
        if (!self || !box)
            return;
        if (self->m_next < self->m_steps.size()) {
            // The index moves on before the step runs, so a tick arriving while a step handles
            // messages takes the next step instead of repeating this one.
            self->m_steps[self->m_next++](box);
        } else if (++self->m_idleTicks > 100) {
            self->m_timedOut = true;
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

// The script has to exist before DoModal, which returns only when the box has ended. The timer
// then fires within that modal loop. A box that never appears leaves steps unrun, and Finished()
// reports it.
INT_PTR RunAboutBox(std::vector<AboutScript::Step> steps) {
    AboutScript script(std::move(steps));
    CAboutDialog about;
    INT_PTR result = about.DoModal();
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(script.TimedOut());
    return result;
}

// Posted, not sent, because a dialog's keyboard handling acts on messages taken from the queue;
// the step can also return before the box closes. Without a focus window in this thread the key
// goes to the box itself.
void PressEscape(HWND box) {
    PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYDOWN, VK_ESCAPE, 0);
}

ColourAnswer AskColour(HWND box, HWND control) {
    return ::AskColour(box, WM_CTLCOLORSTATIC, control);
}

// Direct children in Z order from the top, which for a fresh dialog is the order of its template.
// The tests depend on that order, both for the list of texts and for picking a control by index.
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

// Cuts the text at 255 characters, so a longer one would compare as its beginning.
std::string TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return Narrow(text);
}

class AboutBoxTest : public ::testing::Test {
protected:
    FakePrompts m_prompts;
};

// Compares the texts as one ordered list, so a missing, added or moved control fails as surely as
// a changed word.
TEST_F(AboutBoxTest, ShowsTheProductTheMakerAndOneButtonAndTakesNoDrops) {
    INT_PTR result = RunAboutBox({[&](HWND box) {
        EXPECT_EQ(TextOf(box), Cp936("关于"));
        EXPECT_FALSE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        std::vector<std::string> texts;
        for (HWND control : Children(box)) {
            // An icon's text is the number of its resource.
            bool icon = (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
            if (!icon && !TextOf(control).empty())
                texts.push_back(TextOf(control));
        }
        EXPECT_EQ(texts, (std::vector<std::string>{Cp936(PRODUCT_TITLE_LINE), Cp936(MAKER_BYLINE),
                                                   Cp936(MAKER_CONTACT_LINE), Cp936("联系作者"),
                                                   Cp936(MAKER_RIGHTS_NOTICE), Cp936("确定")}));
        // The only tab stop takes the focus once the box is active, which
        // another test program's window may delay.
        EXPECT_EQ(GetNextDlgTabItem(box, nullptr, FALSE), GetDlgItem(box, IDOK));
        if (GetActiveWindow() == box) {
            EXPECT_EQ(GetFocus(), GetDlgItem(box, IDOK));
        }
        PressEscape(box);
    }});
    // Escape must count as cancelling although the box offers just an OK button.
    EXPECT_EQ(result, IDCANCEL);
}

// The compiled template's first item, the icon, keeps its 20 x 20 rectangle
// (the resource compiler's ICON statement would drop it to 0 x 0).
TEST(AboutTemplate, IconKeepsItsRectangle) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_ABOUTBOX), MAKEINTRESOURCEW(5));
    ASSERT_NE(found, nullptr);
    // Walked as 16-bit words. The fixed header takes 2 + 2 + 2 + 2 + 1 + 4 = 13 words, and the
    // fields after it vary in length, so the icon's place must be found by stepping over them.
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_EQ(words[1], 0xFFFF);  // an extended template
    // Version, signature, help id, extended style, style, item count, rectangle.
    const WORD* at = words + 2 + 2 + 2 + 2 + 1 + 4;
    // Each of these fields is either 0xFFFF followed by a number, two words in all, or a string
    // ended by a zero word. An absent field is a lone zero, so the loop moves on by one word.
    auto skipNameOrNumber = [&] {
        if (*at == 0xFFFF)
            at += 2;
        else
            while (*at++) {
            }
    };
    skipNameOrNumber();  // menu
    skipNameOrNumber();  // class
    skipNameOrNumber();  // caption
    at += 3;             // point size, weight, italic and character set
    while (*at++) {      // face
    }
    // Items start on a 4-byte boundary. An address ending in 2 becomes 5 after adding 3 and 4
    // after masking; one ending in 4 stays as it is.
    at = reinterpret_cast<const WORD*>((reinterpret_cast<UINT_PTR>(at) + 3) & ~UINT_PTR{3});
    // Help id, extended style, style, then x, y, cx, cy.
    const auto* rect = reinterpret_cast<const short*>(at + 6);
    // Dialog units, not pixels, so the numbers hold for whatever font and DPI the tests run with.
    EXPECT_EQ(rect[0], 12);
    EXPECT_EQ(rect[1], 10);
    EXPECT_EQ(rect[2], 20);
    EXPECT_EQ(rect[3], 20);
    // Four words on, past the help id and extended style, which take two words each.
    DWORD style = *reinterpret_cast<const DWORD*>(at + 4);
    EXPECT_EQ(style & SS_TYPEMASK, DWORD{SS_ICON});
}

// Measures with the font each control reports, wrapped to the control's own width. Too much width
// then means a word that cannot be broken, and too much height means more lines than there is room
// for.
TEST_F(AboutBoxTest, EveryTextFitsItsControl) {
    RunAboutBox({[&](HWND box) {
        for (HWND control : Children(box)) {
            std::wstring text = Widen(TextOf(control));
            if (text.empty())
                continue;
            SCOPED_TRACE(TextOf(control));
            RECT client;
            GetClientRect(control, &client);
            // DT_CALCRECT takes the wrapping width from this rectangle and writes the needed size
            // back into it.
            RECT needed = client;
            ClientDC dc(control);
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
        // The icon is child 0 and the title child 1, so the byline is child 2. It serves as the
        // sample of an ordinary text.
        HWND byline = Children(box)[2];
        HGDIOBJ dialogFont = reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0));
        ColourAnswer plain = AskColour(box, byline);

        ColourAnswer titleAnswer = AskColour(box, title);
        LOGFONTW titleFont = FontInfo(titleAnswer.font);
        EXPECT_STREQ(titleFont.lfFaceName, L"隶书");
        ClientDC screen(nullptr);
        // 160 tenths of a point over 720 per inch: at 96 DPI 160 x 96 / 720 rounds to 21, so the
        // height is -21. The minus sign asks for character height without internal leading.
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
        // A new device context holds the stock system font, so finding it here means the colour
        // query selected no font.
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

// One title font and one link font for each DPI, whatever number of boxes
// are opened: the second box gets the first one's, and they stay for the next.
TEST_F(AboutBoxTest, EachOpeningSharesTheFontsOfItsDpi) {
    HGDIOBJ titleFonts[2] = {};
    HGDIOBJ linkFonts[2] = {};
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        RunAboutBox({[&](HWND box) {
            titleFonts[opening] = AskColour(box, GetDlgItem(box, IDC_ABOUT_TITLE)).font;
            auto* link = dynamic_cast<CLinkLabel*>(
                CWnd::FromHandlePermanent(GetDlgItem(box, IDC_CONTACT_LINK)));
            // A failed ASSERT leaves just this step, so Escape is not pressed and the script's
            // idle count has to end the box.
            ASSERT_NE(link, nullptr);
            linkFonts[opening] = link->m_fontUnderlined.get();
            PressEscape(box);
        }});
        // Checked after the box is gone: a deleted handle has no object type. Equal handle values
        // alone would prove little, since a freed value can be given out again.
        EXPECT_EQ(GetObjectType(titleFonts[opening]), static_cast<DWORD>(OBJ_FONT));
        EXPECT_EQ(GetObjectType(linkFonts[opening]), static_cast<DWORD>(OBJ_FONT));
    }
    EXPECT_EQ(titleFonts[0], titleFonts[1]);
    EXPECT_EQ(linkFonts[0], linkFonts[1]);
}

// The associations must be in place before the click and last until the recorder has written its
// file, so they enclose the whole run of the box.
TEST_F(AboutBoxTest, MailLinkOpensTheContactAddress) {
    TestAssociations associations;
    associations.SetSchemeCommand("mailto", TestAssociations::Recorder() + " \"%1\"");
    const std::string address = "mailto:" MAKER_CONTACT_ADDRESS;
    ASSERT_NE(address.find("@example.com"), std::string::npos);

    RunAboutBox({[&](HWND box) {
        auto* link =
            dynamic_cast<CLinkLabel*>(CWnd::FromHandlePermanent(GetDlgItem(box, IDC_CONTACT_LINK)));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->m_url, address);
        EXPECT_EQ(link->m_tip.GetToolText(link, 1), address);
        EXPECT_EQ(link->GetWindowText(), Cp936("联系作者"));

        // Sent, so the click has been handled when the call returns. The wait for the recorder
        // then blocks this thread, and no script tick can interrupt the step.
        SendMessageW(link->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(link->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        std::string recorded = associations.RecordedCommandLine();
        EXPECT_NE(recorded.find(address), std::string::npos) << recorded;
        EXPECT_TRUE(link->m_linkVisited);
        PressEscape(box);
    }});
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// Global because a hook procedure receives no data of the test's own.
UINT g_relayedMouseMoves = 0;

LRESULT CALLBACK CountRelays(int code, WPARAM wParam, LPARAM lParam) {
    auto* sent = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == TTM_RELAYEVENT && sent->lParam &&
        reinterpret_cast<const MSG*>(sent->lParam)->message == WM_MOUSEMOVE)
        ++g_relayedMouseMoves;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Needs two steps: the posted mouse move is handled by the modal loop after the first step
// returns, and timer messages come after posted ones, so the second step finds it relayed. At
// least one is asked for, as the real pointer may add moves.
TEST_F(AboutBoxTest, ModalLoopGivesTheLinkItsTooltipTurn) {
    g_relayedMouseMoves = 0;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountRelays, nullptr, GetCurrentThreadId());
    RunAboutBox({[&](HWND box) {
                     PostMessageW(GetDlgItem(box, IDC_CONTACT_LINK), WM_MOUSEMOVE, 0,
                                  MAKELPARAM(2, 2));
                 },
                 [&](HWND box) {
                     EXPECT_GE(g_relayedMouseMoves, 1u);
                     PressEscape(box);
                 }});
    UnhookWindowsHookEx(hook);
}

// Enter and the button give IDOK, Escape and the close box IDCANCEL. The closing messages are
// posted, so the step has returned before the box ends.
TEST_F(AboutBoxTest, EnterEscapeOkAndTheCloseBoxEachEndIt) {
    struct Case {
        const char* name;
        std::function<void(HWND)> close;
        INT_PTR result;
    };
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
        // The script is set up before the message is posted. The box's modal loop then runs nested
        // inside the pumping of WaitUntilFinished.
        HWND main = Main().m_hWnd;
        bool sawBox = false;
        bool boxActive = false;
        AboutScript script({[&](HWND box) {
            sawBox = true;
            EXPECT_EQ(GetWindow(box, GW_OWNER), main);
            EXPECT_FALSE(IsWindowEnabled(main));
            // Noted while the box is up, since another program's window may hold the activation;
            // the check after closing makes sense only if the box had it.
            boxActive = GetActiveWindow() == box;
            PressEscape(box);
        }});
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

    // Waits for the box to be gone as well, because Finished() is already true while the last step
    // runs. It gives up after 300 rounds and returns just the script's state; a box left open is
    // caught by the caller.
    static bool WaitUntilFinished(const AboutScript& script) {
        for (int i = 0; i < 300 && !(script.Finished() && !AboutBox()); ++i) PumpMessages(10);
        return script.Finished();
    }
};

TEST_F(AboutFromMainWindow, CommandMenuItemOpensIt) {
    OpenWith(WM_COMMAND, ID_APP_ABOUT_BOX);
}

// The system uses the low four bits of a WM_SYSCOMMAND value itself, which is why the item's id is
// a multiple of 16.
TEST_F(AboutFromMainWindow, SystemMenuItemOpensIt) {
    OpenWith(WM_SYSCOMMAND, IDM_ABOUT_BOX);
}

}  // namespace
