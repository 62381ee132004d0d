// Long work on a thread of its own, with the real main window kept alive:
// it answers, drops the user's input, cancels on Escape and on closing, and
// shows its progress on the taskbar once it takes a while.
#include "win/long_work.h"

#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "harness.h"
#include "res/resource.h"
#include "win/box_fill.h"
#include "win/text.h"

namespace {

using namespace std::chrono_literals;

// Waits for `done` for at most a few seconds, so a fault fails the test
// rather than hanging it.
template <class Predicate>
bool WaitFor(Predicate done) {
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Works until it is cancelled; false when it never was.
bool UntilCancelled(CWorkProgress& progress) {
    return WaitFor([&] { return progress.Cancelled(); });
}

struct RecordedProgress : CTaskbarProgress {
    RecordedProgress() { SetTaskbarProgress(this); }
    ~RecordedProgress() override { SetTaskbarProgress(nullptr); }
    void Show(HWND window, std::uint64_t done, std::uint64_t total) override {
        shown.push_back({window, done, total});
        shownCount.store(static_cast<int>(shown.size()));
    }
    void Clear(HWND window) override { cleared.push_back(window); }

    struct Shown {
        HWND window;
        std::uint64_t done;
        std::uint64_t total;
    };
    std::vector<Shown> shown;
    std::atomic<int> shownCount{0};
    std::vector<HWND> cleared;
};

class LongWork : public MainWindowTest {
protected:
    CLongWork::Result Run(const std::function<void(CWorkProgress&)>& work) {
        CLongWork longWork(Main());
        return longWork.Run(work);
    }
};

TEST_F(LongWork, TheWindowAnswersWhileTheWorkRuns) {
    HWND window = Main().m_hWnd;
    bool answered = false;
    CLongWork::Result result = Run([&](CWorkProgress&) {
        DWORD_PTR reply = 0;
        answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &reply) != 0;
    });
    EXPECT_EQ(result, CLongWork::Result::Done);
    EXPECT_TRUE(answered);
}

TEST_F(LongWork, EscapeCancelsAndReachesNoBox) {
    TypeText(Control(IDC_CHARACTERS), "ab");
    PumpMessages();
    PostMessageW(Control(IDC_CHARACTERS), WM_KEYDOWN, VK_ESCAPE, 0);
    bool sawCancel = false;

    CLongWork::Result result = Run([&](CWorkProgress& p) { sawCancel = UntilCancelled(p); });
    PumpMessages();

    EXPECT_EQ(result, CLongWork::Result::Cancelled);
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(Text(IDC_CHARACTERS), "ab");
    EXPECT_TRUE(IsWindow(Main().m_hWnd));
}

// Keys, clicks, commands and dropped files that arrive during the work must
// not change the texts its result is about to replace.
TEST_F(LongWork, InputAndCommandsChangeNothingMeanwhile) {
    TypeText(Control(IDC_CHARACTERS), "ab");
    PumpMessages();
    HWND box = Control(IDC_CHARACTERS);
    HWND window = Main().m_hWnd;
    PostMessageW(box, WM_CHAR, 'x', 0);
    PostMessageW(box, WM_KEYDOWN, VK_BACK, 0);
    PostMessageW(box, WM_CHAR, VK_BACK, 0);
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));

    CLongWork::Result result = Run([&](CWorkProgress&) {
        // From another thread, as a command from the menu or a program would come.
        SendMessageW(window, WM_COMMAND, ID_CLEAR_CHARACTERS, 0);
        SendMessageW(window, WM_SYSCOMMAND, IDM_ALWAYS_ON_TOP, 0);
        std::this_thread::sleep_for(200ms);
    });
    PumpMessages();

    EXPECT_EQ(result, CLongWork::Result::Done);
    EXPECT_EQ(Text(IDC_CHARACTERS), "ab");
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Input after the work goes where it always went.
    TypeText(box, "c");
    PumpMessages();
    EXPECT_EQ(Text(IDC_CHARACTERS), "abc");
}

TEST_F(LongWork, ClosingCancelsThenCloses) {
    HWND window = Main().m_hWnd;
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    bool sawCancel = false;

    CLongWork::Result result = Run([&](CWorkProgress& p) { sawCancel = UntilCancelled(p); });

    EXPECT_EQ(result, CLongWork::Result::Cancelled);
    EXPECT_TRUE(sawCancel);
    // Still there while the caller finds the work cancelled; closed after.
    EXPECT_TRUE(IsWindow(window));
    PumpMessages();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(LongWork, AQuitRequestCancelsAndStaysForTheOuterLoop) {
    PostQuitMessage(7);
    CLongWork::Result result = Run([&](CWorkProgress& p) { UntilCancelled(p); });

    EXPECT_EQ(result, CLongWork::Result::Cancelled);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(LongWork, AFailureOfTheWorkIsThrownOnTheWindowsThread) {
    std::thread::id workThread;
    EXPECT_THROW(Run([&](CWorkProgress&) {
                     workThread = std::this_thread::get_id();
                     throw std::bad_alloc();
                 }),
                 std::bad_alloc);
    EXPECT_NE(workThread, std::this_thread::get_id());
}

TEST_F(LongWork, LongWorkShowsItsProgressOnTheTaskbarAndClearsIt) {
    RecordedProgress taskbar;
    CLongWork::Result result = Run([&](CWorkProgress& p) {
        p.Report(3, 8);
        WaitFor([&] { return taskbar.shownCount.load() > 0; });
    });

    EXPECT_EQ(result, CLongWork::Result::Done);
    ASSERT_FALSE(taskbar.shown.empty());
    EXPECT_EQ(taskbar.shown.back().window, Main().m_hWnd);
    EXPECT_EQ(taskbar.shown.back().done, 3u);
    EXPECT_EQ(taskbar.shown.back().total, 8u);
    EXPECT_EQ(taskbar.cleared, std::vector<HWND>{Main().m_hWnd});
}

TEST_F(LongWork, ShortWorkShowsNoProgress) {
    RecordedProgress taskbar;
    CLongWork::Result result = Run([&](CWorkProgress& p) { p.Report(1, 2); });

    EXPECT_EQ(result, CLongWork::Result::Done);
    EXPECT_TRUE(taskbar.shown.empty());
    EXPECT_TRUE(taskbar.cleared.empty());
}

// The shell's own bar, where Wine has one, must at least not fail the work.
TEST_F(LongWork, TheShellsTaskbarTakesTheProgress) {
    CLongWork::Result result = Run([&](CWorkProgress& p) {
        p.Report(1, 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(CTaskbarProgress::kDelay + 300));
    });
    EXPECT_EQ(result, CLongWork::Result::Done);
}

// What only the window's thread may do runs there in steps, with the
// window's messages answered between them.
TEST_F(LongWork, StepsOnTheWindowsThreadLetItAnswerBetweenThem) {
    HWND window = Main().m_hWnd;
    std::atomic<bool> answered{false};
    std::thread asker([&] {
        DWORD_PTR reply = 0;
        answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 3000, &reply) != 0;
    });
    std::vector<std::thread::id> stepThreads;
    CLongWork longWork(Main());
    CLongWork::Result result = longWork.RunInSteps([&](CWorkProgress&) {
        stepThreads.push_back(std::this_thread::get_id());
        Sleep(5);
        return answered || stepThreads.size() > 1000;
    });
    asker.join();

    EXPECT_EQ(result, CLongWork::Result::Done);
    EXPECT_TRUE(answered);
    ASSERT_FALSE(stepThreads.empty());
    EXPECT_EQ(stepThreads.front(), std::this_thread::get_id());
}

TEST_F(LongWork, EscapeBetweenStepsCancels) {
    PostMessageW(Control(IDC_CHARACTERS), WM_KEYDOWN, VK_ESCAPE, 0);
    int steps = 0;
    CLongWork longWork(Main());
    CLongWork::Result result = longWork.RunInSteps([&](CWorkProgress&) { return ++steps > 1000; });
    EXPECT_EQ(result, CLongWork::Result::Cancelled);
    EXPECT_LT(steps, 1000);
}

// A text put into a box in pieces is the text, whole: line ends and
// surrogate pairs included, with the caret at the start as after WM_SETTEXT.
TEST_F(LongWork, ABoxFilledInPiecesHoldsTheWholeText) {
    TypeText(Control(IDC_CHARACTERS), "old text");
    PumpMessages();
    std::wstring text;
    for (int line = 0; text.size() < 300000; ++line)
        text += std::to_wstring(line) + L" \u6c49\u5b57 \U00020000 text\r\n";
    CBoxFill fill(Inside().Characters(), text);
    int steps = 1;
    while (!fill.Step()) ++steps;

    EXPECT_GT(steps, 1);
    EXPECT_EQ(fill.Done(), text.size());
    EXPECT_TRUE(WindowText(Control(IDC_CHARACTERS)) == text);
    DWORD start = 1;
    DWORD end = 1;
    SendMessageW(Control(IDC_CHARACTERS), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
}

// Long paragraphs go in as short ones that are joined again: what the box
// holds at the end is the text, with no break of its own left in it and no
// surrogate pair cut at a segment's edge.
TEST_F(LongWork, ABoxFilledWithLongParagraphsHoldsThemWhole) {
    const std::size_t segment = CBoxFill::kSegment;
    std::wstring pairAtEdge(segment - 1, L'\u4e2d');
    pairAtEdge += L"\U00020000";
    pairAtEdge += std::wstring(5 * segment, L'\uff0c');
    std::wstring prose;
    while (prose.size() < 9 * segment + 7) prose += L"\u6c49\u5b57\u6587\uff0c";
    const std::wstring text =
        L"short\r\n" + prose + L"\r\n\r\n" + pairAtEdge + L"\r\nend\r\n" + prose + L"x";
    CBoxFill fill(Inside().Characters(), text);
    while (!fill.Step()) {
        EXPECT_LE(fill.Done(), fill.Total());
    }

    EXPECT_EQ(fill.Done(), text.size());
    EXPECT_TRUE(WindowText(Control(IDC_CHARACTERS)) == text);
    EXPECT_EQ(SendMessageW(Control(IDC_CHARACTERS), EM_CANUNDO, 0, 0), 0);
}

}  // namespace
