// Copy and paste through the real clipboard.
#include <cstring>
#include <thread>

#include "harness.h"
#include "res/resource.h"
#include "win/handles.h"
#include "win/strings.h"
#include "win/text.h"

namespace {

// Puts one block of `format` on the clipboard, as another program would.
void PutOnClipboard(UINT format, const void* data, size_t size) {
    ClipboardSession clipboard(nullptr);
    ASSERT_TRUE(clipboard.IsOpen());
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    ASSERT_TRUE(SetClipboardData(format, block));
}

void PutUnicodeText(const std::wstring& text) {
    PutOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// The clipboard's Unicode text; "<none>" when it holds none.
std::wstring UnicodeText() {
    ClipboardSession clipboard(nullptr);
    if (!clipboard.IsOpen())
        return L"<not opened>";
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    GlobalLockGuard lock(data);
    if (!lock.data())
        return L"<none>";
    return std::wstring(static_cast<const wchar_t*>(lock.data()));
}

// Holds the clipboard open from another thread until destroyed.
class HeldClipboard {
public:
    HeldClipboard() {
        m_thread = std::thread([this] {
            bool opened = OpenClipboard(nullptr) != FALSE;
            SetEvent(m_held);
            WaitForSingleObject(m_release, INFINITE);
            if (opened)
                CloseClipboard();
        });
        WaitForSingleObject(m_held, INFINITE);
    }
    ~HeldClipboard() {
        SetEvent(m_release);
        m_thread.join();
        CloseHandle(m_held);
        CloseHandle(m_release);
    }

private:
    HANDLE m_held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread m_thread;
};

class Clipboard : public MainWindowTest {
protected:
    // Whether the commands closed the clipboard again.
    static bool ClipboardIsFree() {
        ClipboardSession clipboard(nullptr);
        return clipboard.IsOpen();
    }
};

TEST_F(Clipboard, CopiedCodesPasteBackWithChineseAndLines) {
    Click(IDC_TYPE_QUWEI);
    Click(IDC_RADIX_HEX);
    // 丂 is outside GB 2312, so it stands as itself among the codes.
    TypeText(Control(IDC_CHARACTERS), "中文ab丂");
    PumpMessages();
    std::string codes = Text(IDC_CODES);
    ASSERT_NE(codes.find("\x81\x40"), std::string::npos) << codes;

    Command(ID_COPY_CODES);
    EXPECT_EQ(UnicodeText(), Widen(codes));
    EXPECT_TRUE(ClipboardIsFree());

    PutUnicodeText(L"\u4E2D\u6587\r\nab\r\n");
    Command(ID_PASTE_CHARACTERS);
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中文\r\nab\r\n"));
    std::string expected;
    RenderCodes(Cp936("中文\r\nab\r\n"), expected, {zentab::CodeType::QuWei, zentab::Radix::Hex});
    EXPECT_EQ(Text(IDC_CODES), expected);
    EXPECT_TRUE(ClipboardIsFree());

    // And the copied codes come back as characters.
    PutUnicodeText(Widen(codes));
    Command(ID_PASTE_CHARACTERS);
    EXPECT_EQ(Text(IDC_CHARACTERS), codes);
}

// An 8-bit reader gets the code page 936 bytes, not what the input
// language's code page would make of the Unicode text ("?" for every Chinese
// character on a system whose input language is not Chinese).
TEST_F(Clipboard, CopyWritesUnicodeCodePage936BytesAndTheChineseLocale) {
    Click(IDC_TYPE_BIG5);
    Click(IDC_RADIX_HEX);
    TypeText(Control(IDC_CHARACTERS), "中国丂a");  // 国 and 丂 are copied
    PumpMessages();
    std::string codes = Main().Codes();
    Command(ID_COPY_CODES);

    ClipboardSession clipboard(nullptr);
    ASSERT_TRUE(clipboard.IsOpen());
    GlobalLockGuard ansi(GetClipboardData(CF_TEXT));
    ASSERT_TRUE(ansi.data());
    EXPECT_EQ(std::string(static_cast<const char*>(ansi.data())), codes);
    GlobalLockGuard locale(GetClipboardData(CF_LOCALE));
    ASSERT_TRUE(locale.data());
    EXPECT_EQ(*static_cast<const LCID*>(locale.data()), LCID{0x0804});
    GlobalLockGuard unicode(GetClipboardData(CF_UNICODETEXT));
    ASSERT_TRUE(unicode.data());
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(unicode.data())), Widen(codes));
}

// The codes come from the window's owner, not from what the codes box holds.
TEST_F(Clipboard, CopyTakesTheOwnersCodes) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    TypeText(Control(IDC_CHARACTERS), "A中");
    PumpMessages();
    SetDlgItemTextW(Main().m_hWnd, IDC_CODES, L"spoiled");
    Command(ID_COPY_CODES);
    EXPECT_EQ(UnicodeText(), L"A D6D0 ");
}

TEST_F(Clipboard, PasteOfATextWhoseCodesAreTooLargeIsRefused) {
    TypeText(Control(IDC_CHARACTERS), "keep");
    PumpMessages();
    std::string codes = Text(IDC_CODES);
    FakePrompts prompts;
    // "中中中" takes 15 bytes of zone/position codes.
    Inside().SetMaxCodes(14);
    PutUnicodeText(L"\u4E2D\u4E2D\u4E2D");
    Command(ID_PASTE_CHARACTERS);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, LoadStringResource(IDS_TEXT_TOO_LARGE));
    EXPECT_EQ(Text(IDC_CHARACTERS), "keep");
    EXPECT_EQ(Text(IDC_CODES), codes);
    EXPECT_EQ(Main().Characters(), "keep");
    EXPECT_EQ(Main().Codes(), codes);

    Inside().SetMaxCodes(15);
    Command(ID_PASTE_CHARACTERS);
    EXPECT_EQ(Text(IDC_CODES), "5448 5448 5448 ");
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(Clipboard, PasteReplacesTheWholeText) {
    TypeText(Control(IDC_CHARACTERS), "old text");
    SendMessageW(Control(IDC_CHARACTERS), EM_SETSEL, 3, 3);
    PutUnicodeText(L"new");

    Command(ID_PASTE_CHARACTERS);

    EXPECT_EQ(Text(IDC_CHARACTERS), "new");
}

// The limit lowered, so a small text stands for one the program cannot hold.
TEST_F(Clipboard, PasteOfATextTooLargeIsRefusedAndBothBoxesKeepTheirText) {
    TypeText(Control(IDC_CHARACTERS), "keep");
    PumpMessages();
    std::string codes = Text(IDC_CODES);
    Inside().SetMaxText(16);
    FakePrompts prompts;
    for (const wchar_t* text :
         {L"12345678901234567", L"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"}) {
        PutUnicodeText(text);
        Command(ID_PASTE_CHARACTERS);
    }
    ASSERT_EQ(prompts.boxes.size(), 2u);
    for (const FakePrompts::Box& box : prompts.boxes) {
        EXPECT_EQ(box.text, LoadStringResource(IDS_TEXT_TOO_LARGE));
        EXPECT_EQ(box.type & MB_ICONMASK, UINT{MB_ICONSTOP});
    }
    EXPECT_EQ(Text(IDC_CHARACTERS), "keep");
    EXPECT_EQ(Text(IDC_CODES), codes);
    EXPECT_EQ(Main().Characters(), "keep");
    EXPECT_TRUE(ClipboardIsFree());

    // Exactly at the limit is taken.
    PutUnicodeText(L"1234567890123456");
    Command(ID_PASTE_CHARACTERS);
    EXPECT_EQ(Text(IDC_CHARACTERS), "1234567890123456");
    EXPECT_EQ(prompts.boxes.size(), 2u);
}

TEST_F(Clipboard, PasteOfAPictureChangesNothing) {
    TypeText(Control(IDC_CHARACTERS), "keep");
    PumpMessages();
    std::string codes = Text(IDC_CODES);
    HBITMAP picture = CreateBitmap(8, 8, 1, 32, nullptr);
    {
        ClipboardSession clipboard(nullptr);
        ASSERT_TRUE(clipboard.IsOpen());
        EmptyClipboard();
        ASSERT_TRUE(SetClipboardData(CF_BITMAP, picture));
    }

    Command(ID_PASTE_CHARACTERS);

    EXPECT_EQ(Text(IDC_CHARACTERS), "keep");
    EXPECT_EQ(Text(IDC_CODES), codes);
    EXPECT_TRUE(ClipboardIsFree());
}

TEST_F(Clipboard, CopyOfEmptyCodesLeavesTheClipboard) {
    PutUnicodeText(L"kept");

    Command(ID_COPY_CODES);

    EXPECT_EQ(UnicodeText(), L"kept");
}

TEST_F(Clipboard, HeldClipboardChangesNothingAndDoesNotHang) {
    PutUnicodeText(L"on the clipboard");
    TypeText(Control(IDC_CHARACTERS), "keep");
    PumpMessages();
    std::string codes = Text(IDC_CODES);
    {
        HeldClipboard held;
        DWORD start = GetTickCount();
        Command(ID_PASTE_CHARACTERS);
        Command(ID_COPY_CODES);
        EXPECT_LT(GetTickCount() - start, 5000u);
        EXPECT_EQ(Text(IDC_CHARACTERS), "keep");
        EXPECT_EQ(Text(IDC_CODES), codes);
    }
    EXPECT_EQ(UnicodeText(), L"on the clipboard");
}

}  // namespace
