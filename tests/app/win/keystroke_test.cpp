// One keystroke in the characters box is followed once: the window asks the
// box for its selection and its length once each, and moves the codes box's
// selection once, with the details window open or closed. The questions are
// counted as the messages the box is sent.
#include <cstdio>
#include <map>

#include "res/resource.h"
#include "tests/win/harness.h"
#include "textview/win/text_view.h"

namespace {

// The messages sent to the two boxes while it lives, by message.
class MessageCount {
public:
    MessageCount(HWND characters, HWND codes) {
        s_characters = characters;
        s_codes = codes;
        s_sent.clear();
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId());
    }
    ~MessageCount() { Stop(); }
    void Stop() {
        if (m_hook) {
            UnhookWindowsHookEx(m_hook);
            m_hook = nullptr;
        }
    }
    int ToCharacters(UINT message) const { return Count(s_characters, message); }
    int ToCodes(UINT message) const { return Count(s_codes, message); }

private:
    static int Count(HWND window, UINT message) {
        auto found = s_sent.find({window, message});
        return found == s_sent.end() ? 0 : found->second;
    }
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION) {
            const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
            if (sent->hwnd == s_characters || sent->hwnd == s_codes) {
                ++s_sent[{sent->hwnd, sent->message}];
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HWND s_characters = nullptr;
    static inline HWND s_codes = nullptr;
    static inline std::map<std::pair<HWND, UINT>, int> s_sent;
    HHOOK m_hook = nullptr;
};

class Keystroke : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Keystroke, AsksTheBoxOnceAndMovesTheCodesOnce) {
    const bool detailsOpen = GetParam();
    if (detailsOpen) {
        Command(ID_CHARACTER_DETAILS);
    }
    HWND box = Control(IDC_CHARACTERS);
    TypeText(box, "abc");
    PumpMessages();

    MessageCount count(box, Control(IDC_CODES));
    SendMessageW(box, WM_CHAR, 'd', 1);
    PumpMessages();
    count.Stop();

    const int selection = count.ToCharacters(EM_GETSEL) + count.ToCharacters(EM_EXGETSEL);
    const int length =
        count.ToCharacters(WM_GETTEXTLENGTH) + count.ToCharacters(EM_GETTEXTLENGTHEX);
    const int codeSelections = count.ToCodes(TVM_SELECTCODES);
    std::printf("details %s: selection asked %d, length asked %d, codes selected %d\n",
                detailsOpen ? "open" : "closed", selection, length, codeSelections);
    EXPECT_EQ(Text(IDC_CHARACTERS), "abcd");
    EXPECT_EQ(selection, 1);
    EXPECT_LE(length, 1);
    // The codes box's selection moves once, and the details window follows
    // with it, from the selection the window already has.
    EXPECT_EQ(codeSelections, 1);
    // The span that changed, not the whole codes.
    EXPECT_EQ(count.ToCodes(TVM_SOURCECHANGED), 1);
    EXPECT_EQ(count.ToCodes(TVM_SHOWSOURCE), 0);
    EXPECT_EQ(count.ToCodes(TVM_SETCODES), 0);
}

INSTANTIATE_TEST_SUITE_P(Details, Keystroke, ::testing::Bool());

}  // namespace
