// An import or a paste of a new whole text keeps the main window alive: it
// answers while the text is read, rendered and put into the box, shows its
// progress, and a cancel at any moment leaves both boxes and the owner as
// they were.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "res/resource.h"
#include "tests/win/harness.h"
#include "tests/win/temp_folder.h"
#include "win/clipboard.h"
#include "win/long_work.h"

namespace {

// Enough text that the box takes it in many pieces.
std::string LongText() {
    std::string line = Cp936("汉字编码 mixed text 中文, 123\n");
    std::string text;
    while (text.size() < (64u << 10)) text += line;
    return text;
}

// Records the taskbar's progress, from the first moment on; can press
// Escape once the work has come so far.
struct RecordedProgress : CTaskbarProgress {
    RecordedProgress() { SetTaskbarProgress(this); }
    ~RecordedProgress() override { SetTaskbarProgress(nullptr); }
    DWORD Delay() const override { return 0; }
    void Show(HWND window, std::uint64_t done, std::uint64_t total) override {
        shown.push_back({window, done, total});
        if (main) {
            shownCharacters.push_back(GetWindowTextLengthW(GetDlgItem(main, IDC_CHARACTERS)));
            shownCodes.push_back(GetWindowTextLengthW(GetDlgItem(main, IDC_CODES)));
        }
        if (escapeBox && total && done * escapeAt.second > total * escapeAt.first && done < total) {
            if (closeInstead) {
                PostMessageW(GetAncestor(escapeBox, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
            } else {
                PostMessageW(escapeBox, WM_KEYDOWN, VK_ESCAPE, 0);
            }
            escapeBox = nullptr;
        }
    }
    void Clear(HWND window) override { cleared.push_back(window); }

    struct Shown {
        HWND window;
        std::uint64_t done;
        std::uint64_t total;
    };
    std::vector<Shown> shown;
    std::vector<HWND> cleared;
    HWND escapeBox = nullptr;
    // Closes the window at that point instead.
    bool closeInstead = false;
    // The window whose boxes' lengths are kept at each step.
    HWND main = nullptr;
    std::vector<long> shownCharacters;
    std::vector<long> shownCodes;
    std::pair<std::uint64_t, std::uint64_t> escapeAt{0, 1};  // a fraction of the total
};

class LongImport : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Click(IDC_TYPE_GBK);
        Click(IDC_RADIX_HEX);
        TypeText(Control(IDC_CHARACTERS), "old");
        PumpMessages();
        m_path = m_folder.Path(L"long.txt");
        TempFolder::Write(m_path, LongText());
        m_prompts.chosenPath = m_path;
        m_characters = Text(IDC_CHARACTERS);
        m_codes = Text(IDC_CODES);
    }

    void ExpectAsBefore() {
        EXPECT_EQ(Text(IDC_CHARACTERS), m_characters);
        EXPECT_EQ(Text(IDC_CODES), m_codes);
        EXPECT_EQ(Main().Characters(), m_characters);
        EXPECT_EQ(Main().Codes(), m_codes);
        EXPECT_TRUE(m_prompts.boxes.empty());
    }

    TempFolder m_folder;
    FakePrompts m_prompts;
    std::wstring m_path;
    std::string m_characters;
    std::string m_codes;
};

TEST_F(LongImport, TheWholeTextArrivesWithItsCodes) {
    Command(ID_IMPORT_TEXT);

    std::string expected = LongText();
    // Each line end becomes CR LF; the box gives the text back as it holds it.
    std::string characters = Text(IDC_CHARACTERS);
    EXPECT_EQ(characters.size(),
              expected.size() + std::count(expected.begin(), expected.end(), '\n'));
    EXPECT_EQ(characters.substr(0, 10), Cp936("汉字编码 m"));
    EXPECT_EQ(Main().Characters(), characters);
    EXPECT_EQ(Text(IDC_CODES).substr(0, 19), "BABA D7D6 B1E0 C2EB");
    EXPECT_EQ(Main().Codes(), Text(IDC_CODES));
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(LongImport, EscapeBeforeTheTextIsBuiltChangesNothing) {
    PostMessageW(Control(IDC_CHARACTERS), WM_KEYDOWN, VK_ESCAPE, 0);
    Command(ID_IMPORT_TEXT);
    ExpectAsBefore();
}

// The new text fills a hidden twin of the box: Escape cancels at any moment
// of the fill, and until the end both boxes show the old text and codes.
TEST_F(LongImport, EscapeWhileTheBoxFillsCancels) {
    RecordedProgress taskbar;
    // Three of the import's four steps build the text; the fourth fills the box.
    taskbar.escapeBox = Control(IDC_CHARACTERS);
    taskbar.escapeAt = {7, 8};
    taskbar.main = Main().m_hWnd;

    Command(ID_IMPORT_TEXT);

    EXPECT_EQ(taskbar.escapeBox, nullptr) << "the box was filled in one piece";
    ExpectAsBefore();
    ASSERT_FALSE(taskbar.shownCharacters.empty());
    for (long units : taskbar.shownCharacters) EXPECT_EQ(units, 3);
}

TEST_F(LongImport, ClosingWhileTheBoxFillsCancelsAndCloses) {
    RecordedProgress taskbar;
    taskbar.escapeBox = Control(IDC_CHARACTERS);
    taskbar.escapeAt = {7, 8};
    taskbar.closeInstead = true;
    HWND window = Main().m_hWnd;

    SendMessageW(window, WM_COMMAND, ID_IMPORT_TEXT, 0);

    EXPECT_EQ(taskbar.escapeBox, nullptr) << "the box was filled in one piece";
    EXPECT_EQ(Text(IDC_CHARACTERS), m_characters);
    PumpMessages();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(LongImport, UntilTheFillEndsBothBoxesShowTheOldTexts) {
    RecordedProgress taskbar;
    taskbar.main = Main().m_hWnd;
    SetFocus(Control(IDC_CHARACTERS));

    Command(ID_IMPORT_TEXT);

    ASSERT_GT(taskbar.shownCharacters.size(), 2u);
    for (long units : taskbar.shownCharacters) EXPECT_EQ(units, 3);
    for (long units : taskbar.shownCodes) EXPECT_EQ(units, static_cast<long>(m_codes.size()));
    EXPECT_EQ(Main().Characters(), Text(IDC_CHARACTERS));
    EXPECT_EQ(Main().Codes(), Text(IDC_CODES));
    EXPECT_NE(Text(IDC_CHARACTERS), m_characters);
    EXPECT_EQ(GetNextDlgTabItem(Main().m_hWnd, Control(IDC_CHARACTERS), FALSE), Control(IDC_CODES));
    EXPECT_TRUE(IsWindowVisible(Control(IDC_CHARACTERS)));
    EXPECT_EQ(GetFocus(), Control(IDC_CHARACTERS));
    // The box that took the place is the window's box in every way.
    TypeText(Control(IDC_CHARACTERS), "x");
    PumpMessages();
    EXPECT_EQ(Main().Characters(), Text(IDC_CHARACTERS));
    EXPECT_EQ(Main().Codes(), Text(IDC_CODES));
}

TEST_F(LongImport, ClosingCancelsAndThenCloses) {
    HWND window = Main().m_hWnd;
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);

    SendMessageW(window, WM_COMMAND, ID_IMPORT_TEXT, 0);

    EXPECT_EQ(Text(IDC_CHARACTERS), m_characters);
    PumpMessages();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(LongImport, ThePasteOfANewTextCancelsAlike) {
    ASSERT_TRUE(CClipboard(Main()).WriteText(LongText()));
    PostMessageW(Control(IDC_CHARACTERS), WM_KEYDOWN, VK_ESCAPE, 0);
    Command(ID_PASTE_CHARACTERS);
    ExpectAsBefore();
}

// Another program asks the window for an answer all along; some of its
// questions must be answered while the command still runs.
TEST_F(LongImport, TheWindowAnswersWhileItImports) {
    HWND window = Main().m_hWnd;
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    std::atomic<int> answeredMeanwhile{0};
    std::thread asker([&] {
        while (!stop) {
            DWORD_PTR reply = 0;
            if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 200, &reply) && running)
                ++answeredMeanwhile;
            Sleep(5);
        }
    });
    // Long enough that the question has been asked before the command starts.
    Sleep(20);
    running = true;
    SendMessageW(window, WM_COMMAND, ID_IMPORT_TEXT, 0);
    running = false;
    // A question asked now times out soon, so the asker ends without us.
    stop = true;
    asker.join();

    EXPECT_GT(answeredMeanwhile.load(), 0);
    EXPECT_EQ(Main().Characters(), Text(IDC_CHARACTERS));
    EXPECT_NE(Text(IDC_CHARACTERS), m_characters);
}

TEST_F(LongImport, TheTaskbarShowsTheProgressAndIsClearedAfter) {
    RecordedProgress taskbar;
    Command(ID_IMPORT_TEXT);

    // Until the work has said how far it is, the bar only shows that it runs.
    std::uint64_t last = 0;
    int withValue = 0;
    for (const RecordedProgress::Shown& shown : taskbar.shown) {
        EXPECT_EQ(shown.window, Main().m_hWnd);
        if (shown.total == 0)
            continue;
        ++withValue;
        EXPECT_LE(shown.done, shown.total);
        EXPECT_GE(shown.done, last);
        last = shown.done;
    }
    EXPECT_GT(withValue, 1);
    EXPECT_EQ(taskbar.cleared, std::vector<HWND>{Main().m_hWnd});
}

}  // namespace
