// The thin layer on its own: radio groups in data exchange, reflection of
// notifications and colour queries to subclassed controls, how objects let
// go of windows, the exception barrier, the message loop and the start.
#include <memory>
#include <new>
#include <stdexcept>

#include "harness.h"
#include "res/resource.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/strings.h"
#include "win/text.h"

namespace {

// A plain dialog-class window with a row of buttons made by hand, so a group
// can hold what a template seldom does: a check box, a default push button.
class RadioGroupTest : public ::testing::Test {
protected:
    enum : int {
        kFirst = 100,     // radio, starts the group: index 0
        kCheckBox = 101,  // not a radio button
        kSecond = 102,    // radio: index 1
        kDefault = 103,   // default push button, not a radio button
        kLabel = 104,     // static without WS_GROUP: the group goes on
        kThird = 105,     // plain (not automatic) radio: index 2
        kBoundary = 106,  // static with WS_GROUP: the group ends here
        kOther = 107,     // radio of the next group
    };

    void SetUp() override {
        m_window.m_hWnd = CreateWindowExW(0, L"#32770", L"radio group", WS_POPUP, 0, 0, 200, 200,
                                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window.m_hWnd, nullptr);
        Add(kFirst, L"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP);
        Add(kCheckBox, L"BUTTON", BS_AUTOCHECKBOX);
        Add(kSecond, L"BUTTON", BS_AUTORADIOBUTTON);
        Add(kDefault, L"BUTTON", BS_DEFPUSHBUTTON);
        Add(kLabel, L"STATIC", SS_LEFT);
        Add(kThird, L"BUTTON", BS_RADIOBUTTON);
        Add(kBoundary, L"STATIC", SS_LEFT | WS_GROUP);
        Add(kOther, L"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP);
    }

    void Add(int id, const wchar_t* className, DWORD style) {
        CreateWindowExW(0, className, L"x", WS_CHILD | WS_VISIBLE | style, 0, 0, 20, 10,
                        m_window.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), nullptr);
    }

    void Check(int id, bool checked) {
        SendDlgItemMessageW(m_window.m_hWnd, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED,
                            0);
    }
    bool IsChecked(int id) {
        return SendDlgItemMessageW(m_window.m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    int Read() {
        int value = 42;
        CDataExchange dx{&m_window, true};
        DDX_Radio(dx, kFirst, value);
        return value;
    }
    void Write(int value) {
        CDataExchange dx{&m_window, false};
        DDX_Radio(dx, kFirst, value);
    }

    void TearDown() override {
        ::DestroyWindow(m_window.m_hWnd);
        m_window.m_hWnd = nullptr;
    }

    CWnd m_window;
};

TEST_F(RadioGroupTest, ReadingCountsOnlyRadioButtonsUpToTheNextGroup) {
    struct {
        int checked;  // 0 for none
        int expected;
    } cases[] = {
        {kFirst, 0}, {kSecond, 1}, {kThird, 2}, {0, -1}, {kCheckBox, -1}, {kOther, -1},
    };
    for (const auto& c : cases) {
        for (int id = kFirst; id <= kOther; ++id) {
            Check(id, id == c.checked);
        }
        EXPECT_EQ(Read(), c.expected) << "checked " << c.checked;
    }
}

TEST_F(RadioGroupTest, WritingChecksTheIndexAndLeavesOtherControlsAlone) {
    Check(kCheckBox, true);
    Check(kOther, true);
    Check(kFirst, true);
    Write(2);
    EXPECT_FALSE(IsChecked(kFirst));
    EXPECT_FALSE(IsChecked(kSecond));
    EXPECT_TRUE(IsChecked(kThird));
    EXPECT_TRUE(IsChecked(kCheckBox));
    EXPECT_TRUE(IsChecked(kOther));

    for (int outOfRange : {3, -1, 9}) {
        Write(outOfRange);
        EXPECT_EQ(Read(), -1) << outOfRange;
        EXPECT_TRUE(IsChecked(kOther));
    }
}

// A control that handles its own click and colour, as the link label does.
class CSelfHandlingButton : public WithMessageMap<CSelfHandlingButton, CWnd> {
public:
    int clicks = 0;
    int colourQueries = 0;
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ~CSelfHandlingButton() override { DeleteObject(brush); }

    void OnClicked() { ++clicks; }
    void OnCtlColor() {
        ++colourQueries;
        SetMessageResult(reinterpret_cast<LRESULT>(brush));
    }

    static MessageMap<CSelfHandlingButton> Map() {
        static const MessageMapEntry<CSelfHandlingButton> rows[] = {
            {Reflected(WM_COMMAND), kAnyId, BN_CLICKED, &CSelfHandlingButton::OnClicked},
            {Reflected(WM_CTLCOLORSTATIC), 0, 0, &CSelfHandlingButton::OnCtlColor},
            {Reflected(WM_CTLCOLORBTN), 0, 0, &CSelfHandlingButton::OnCtlColor},
        };
        return rows;
    }
};

// The main window's template, with one radio button and the menu button
// subclassed; the dialog counts the clicks that reach it.
class CReflectingDialog : public WithMessageMap<CReflectingDialog, CDialog> {
public:
    CReflectingDialog() : WithMessageMap(IDD_MAIN) {}
    CSelfHandlingButton m_radio;
    CSelfHandlingButton m_menuButton;
    int dialogClicks = 0;

    void DoDataExchange(CDataExchange& dx) override {
        DDX_Control(dx, IDC_TYPE_ASCII, m_radio);
        DDX_Control(dx, IDC_MENU_BUTTON, m_menuButton);
    }
    void OnAnyClick() { ++dialogClicks; }

    static MessageMap<CReflectingDialog> Map() {
        static const MessageMapEntry<CReflectingDialog> rows[] = {
            {WM_COMMAND, kAnyId, BN_CLICKED, &CReflectingDialog::OnAnyClick},
        };
        return rows;
    }
};

TEST(Reflection, ControlsHandleTheirOwnNotificationsAndColours) {
    CReflectingDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    PumpMessages();
    ASSERT_EQ(dialog.m_menuButton.m_hWnd, dialog.GetDlgItem(IDC_MENU_BUTTON));

    SendMessageW(dialog.GetDlgItem(IDC_MENU_BUTTON), BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.m_menuButton.clicks, 1);
    EXPECT_EQ(dialog.dialogClicks, 0);
    // A control without an object of its own: the dialog's map gets the click.
    SendMessageW(dialog.GetDlgItem(IDC_TYPE_GBK), BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.dialogClicks, 1);

    HWND radio = dialog.GetDlgItem(IDC_TYPE_ASCII);
    HDC dc = GetDC(radio);
    LRESULT own = SendMessageW(dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(radio));
    LRESULT system = SendMessageW(dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                  reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_TYPE_QUWEI)));
    ReleaseDC(radio, dc);
    EXPECT_EQ(own, reinterpret_cast<LRESULT>(dialog.m_radio.brush));
    EXPECT_GE(dialog.m_radio.colourQueries, 1);
    EXPECT_NE(system, 0);
    EXPECT_NE(system, own);
    dialog.DestroyWindow();
}

// A subclassed control whose object goes first stays with its dialog, back
// on its own window procedure.
TEST(Subclassing, ObjectGoingFirstLeavesTheControlInPlace) {
    CReflectingDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    HWND button = dialog.GetDlgItem(IDC_MENU_BUTTON);
    auto control = std::make_unique<CSelfHandlingButton>();
    ASSERT_TRUE(control->SubclassWindow(dialog.GetDlgItem(IDC_TYPE_UTF8)));
    HWND subclassed = control->m_hWnd;
    control.reset();
    EXPECT_TRUE(IsWindow(subclassed));
    EXPECT_EQ(CWnd::FromHandlePermanent(subclassed), nullptr);
    SendMessageW(subclassed, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(subclassed, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(IsWindow(button));
    dialog.DestroyWindow();
}

}  // namespace

namespace {

// The whole text arrives as WM_SETTEXT would leave it, though only the span
// that differs is replaced: caret at the start, view at the top.
TEST(EditText, ReplacingTheDifferenceLeavesExactlyTheNewText) {
    CEdit box;
    HWND edit =
        CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 0,
                        0, 200, 60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(box.SubclassWindow(edit));
    box.SetLimit(0);
    struct {
        const char* before;  // UTF-8
        const char* after;
    } cases[] = {
        {"A D6D0 ", "A D6D0 b"}, {"中文", "中A文"}, {"a\r\nb", "a\r\n\r\nb"},
        {"x\r\n", "x\r"},        {"x\r", "x\r\n"},  {"5448 5448 5448 ", "5448 5448 "},
    };
    for (const auto& c : cases) {
        SetWindowTextW(edit, Widen(Cp936(c.before)).c_str());
        box.SetText(Cp936(c.after));
        EXPECT_EQ(box.GetWindowText(), Cp936(c.after)) << c.before << " -> " << c.after;
        DWORD start = 1, end = 1;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 0u);
    }

    std::string lines;
    for (int i = 0; i < 200; ++i) {
        lines += "5448 3630 \r\n";
    }
    box.SetText(lines);
    SendMessageW(edit, EM_LINESCROLL, 0, 150);
    ASSERT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    box.SetText(lines + "x");
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(box.GetWindowText(), lines + "x");
    ::DestroyWindow(edit);
}

}  // namespace

namespace {

bool IsListed(HWND dialog) {
    const std::vector<HWND>& dialogs = TestApp().Dialogs();
    return std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
}

// The object going first takes its window with it, and nothing of either is
// left: not the application's list entry, nor the main window's pointer.
TEST(Destruction, ObjectGoingFirstTakesItsWindowAndLeavesNothing) {
    auto dialog = std::make_unique<CDialog>(IDD_COMMON_CHARS);
    ASSERT_TRUE(dialog->Create(IDD_COMMON_CHARS));
    HWND window = dialog->m_hWnd;
    EXPECT_TRUE(IsListed(window));
    TestApp().m_pMainWnd = dialog.get();

    dialog.reset();

    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsListed(window));
    EXPECT_EQ(TestApp().m_pMainWnd, nullptr);
    // The main window going ends the program, as it does when closed.
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(Destruction, WindowGoingFirstLeavesTheObjectWithoutAHandle) {
    CDialog host(IDD_COMMON_CHARS);
    ASSERT_TRUE(host.Create(IDD_COMMON_CHARS));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host));
    HWND tipWindow = tip.m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(tipWindow), &tip);

    host.DestroyWindow();

    EXPECT_FALSE(IsWindow(tipWindow));
    EXPECT_EQ(tip.m_hWnd, nullptr);
    EXPECT_EQ(host.m_hWnd, nullptr);
}

// An edit box whose typing handler fails.
class CFailingEdit : public WithMessageMap<CFailingEdit, CWnd> {
public:
    bool outOfMemory = false;
    void OnChar() {
        if (outOfMemory) {
            throw std::bad_alloc();
        }
        throw std::runtime_error("failed");
    }
    static MessageMap<CFailingEdit> Map() {
        static const MessageMapEntry<CFailingEdit> rows[] = {
            {WM_CHAR, 0, 0, &CFailingEdit::OnChar},
        };
        return rows;
    }
};

// After a handler throws, the half-done message gets no default processing
// (here: the box would take the character), and the user is told once.
TEST(ExceptionBarrier, ReportsOnceAndCountsTheMessageAsHandled) {
    for (bool outOfMemory : {false, true}) {
        SCOPED_TRACE(outOfMemory);
        FakePrompts prompts;
        CFailingEdit box;
        box.outOfMemory = outOfMemory;
        HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(box.SubclassWindow(edit));

        SendMessageW(edit, WM_CHAR, 'x', 1);

        EXPECT_EQ(box.GetWindowText(), "");
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(
            prompts.boxes[0].text,
            LoadStringResource(outOfMemory ? IDS_LAYER_OUT_OF_MEMORY : IDS_LAYER_INTERNAL_ERROR));
        EXPECT_EQ(prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
        ::DestroyWindow(edit);
    }
}

// A loop whose messages cannot be read ends at once with a failure, instead
// of reading the exit code of a message that was never filled.
TEST(MessageLoop, EndsWithAFailureWhenMessagesCannotBeRead) {
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ::DestroyWindow(gone);
    // Should the system read on regardless, this ends the loop.
    PostQuitMessage(7);
    EXPECT_EQ(RunMessageLoop(gone), -1);
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

class CFailingApp : public CWinApp {
public:
    BOOL InitInstance() override { return FALSE; }
};

TEST(Start, FailedInitialisationEndsWithANonZeroCode) {
    CFailingApp failing;
    ASSERT_EQ(AfxGetApp(), &failing);
    EXPECT_NE(AfxWinMain(), 0);
}

TEST(Start, TheApplicationStoodInForComesBack) {
    { CFailingApp failing; }
    EXPECT_EQ(AfxGetApp(), &TestApp());
}

// The framework's own message box: captioned with the program file's name
// without its extension, an exclamation mark unless asked otherwise.
TEST(Application, MessageBoxIsCaptionedWithTheProgramName) {
    FakePrompts prompts;
    EXPECT_EQ(TestApp().m_appName, "layer_test");
    AfxMessageBox("x");
    AfxMessageBox("y", MB_YESNO);
    AfxMessageBox("z", MB_OK | MB_ICONINFORMATION);
    ASSERT_EQ(prompts.boxes.size(), 3u);
    EXPECT_EQ(prompts.boxes[0].caption, "layer_test");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(prompts.boxes[1].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(prompts.boxes[2].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

}  // namespace
