// Copy and paste through the real clipboard.
#include "win/clipboard.h"

#include <cstring>
#include <functional>
#include <thread>

#include "render/codes.h"
#include "render/text.h"
#include "res/resource.h"
#include "tests/win/harness.h"
#include "textedit/unbroken_runs.h"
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

// What the clipboard holds in each text format; `has` false where it has no
// such block. Windows makes up an 8-bit text and a locale for a reader where
// the program put none, from the input language.
struct Formats {
    std::wstring unicode;
    bool hasAnsi = false;
    std::string ansi;
    bool hasLocale = false;
    LCID locale = 0;
};

Formats ClipboardFormats() {
    Formats formats;
    ClipboardSession clipboard(nullptr);
    if (!clipboard.IsOpen())
        return formats;
    GlobalLockGuard unicode(GetClipboardData(CF_UNICODETEXT));
    if (unicode.data())
        formats.unicode = static_cast<const wchar_t*>(unicode.data());
    GlobalLockGuard ansi(GetClipboardData(CF_TEXT));
    formats.hasAnsi = ansi.data() != nullptr;
    if (ansi.data())
        formats.ansi = static_cast<const char*>(ansi.data());
    GlobalLockGuard locale(GetClipboardData(CF_LOCALE));
    formats.hasLocale = locale.data() != nullptr;
    if (locale.data())
        formats.locale = *static_cast<const LCID*>(locale.data());
    return formats;
}

std::wstring Wide(std::u16string_view units) {
    return std::wstring(units.begin(), units.end());
}

// Texts with characters inside and outside code page 936. The 8-bit form is
// written only for the texts that code page 936 holds, and then as its bytes.
struct TextCase {
    const char* name;
    std::u16string text;
    const char* cp936;  // the 8-bit form; null where there must be none
};
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

const TextCase kTextCases[] = {
    {"Ascii", u"abc 123\r\n", "abc 123\r\n"},
    {"Chinese", u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
    {"EuroIsInCodePage936", u"\u20AC", "\x80"},
    {"Emoji", u"\U0001F600", nullptr},
    {"ExtensionB", u"\U00020BB7", nullptr},
    {"ExtensionA", u"\u4DAE", nullptr},
    {"LoneSurrogate",
     u"a\xD800"
     "b",
     nullptr},
    {"Mixed", u"xaby\u56FD\U0001F600\r\n\u4E2D", nullptr},
    {"MixedThatFits", u"xaby\u56FD", "xaby\xB9\xFA"},
};

class ClipboardText : public MainWindowTest, public ::testing::WithParamInterface<TextCase> {
protected:
    void ExpectOnClipboard(const TextCase& c) {
        Formats formats = ClipboardFormats();
        EXPECT_EQ(formats.unicode, Wide(c.text));
        if (c.cp936) {
            EXPECT_EQ(formats.ansi, c.cp936);
            EXPECT_EQ(formats.locale, LCID{0x0804});
        } else {
            // Not the program's: no code page 936 bytes, nor its locale.
            EXPECT_NE(formats.ansi, zentab::Utf16ToText(c.text));
            EXPECT_NE(formats.locale, LCID{0x0804});
        }
    }

    // A key as the keyboard gives it, with Ctrl or Shift held when asked.
    void PressKey(UINT key, bool control, bool shift = false) {
        PressKeyIn(Control(IDC_CHARACTERS), key, control, shift);
    }

    // The characters box holds `text` before "--" and after it, the text in between selected.
    void SelectInBox(const std::u16string& text) {
        std::wstring whole = L"--" + Wide(text) + L"--";
        SetWindowTextW(Control(IDC_CHARACTERS), whole.c_str());
        SendMessageW(Control(IDC_CHARACTERS), EM_SETSEL, 2, static_cast<LPARAM>(2 + text.size()));
    }

    std::wstring BoxText() {
        std::wstring text(4096, L'\0');
        text.resize(GetWindowTextW(Control(IDC_CHARACTERS), text.data(), 4096));
        return text;
    }
};

TEST_P(ClipboardText, WritesUnicodeAndCodePage936WhereItFits) {
    const TextCase& c = GetParam();
    ASSERT_TRUE(CClipboard(Main()).WriteText(zentab::Utf16ToText(c.text)));
    ExpectOnClipboard(c);
    ASSERT_TRUE(CClipboard(Main()).WriteUnicode(Wide(c.text)));
    ExpectOnClipboard(c);
}

// The Unicode text is read as it is: every character becomes the program's
// text of it, which gives the same UTF-16 back; nothing becomes "?".
TEST_P(ClipboardText, ReadsUnicodeTextAsItIs) {
    const TextCase& c = GetParam();
    PutUnicodeText(Wide(c.text));
    std::string text;
    ASSERT_EQ(CClipboard(Main()).ReadText(text), CClipboard::ReadResult::Read);
    EXPECT_EQ(text, zentab::Utf16ToText(c.text));
    EXPECT_EQ(zentab::TextToUtf16(text), c.text);
}

// Ctrl+C, Ctrl+Insert and the menu's Copy in the characters box, and the cuts.
TEST_P(ClipboardText, CopyAndCutInTheCharactersBox) {
    const TextCase& c = GetParam();
    const std::wstring whole = L"--" + Wide(c.text) + L"--";
    for (int way = 0; way < 3; ++way) {
        PutUnicodeText(L"before");
        SelectInBox(c.text);
        if (way == 0)
            PressKey('C', true);
        else if (way == 1)
            PressKey(VK_INSERT, true);
        else
            SendMessageW(Control(IDC_CHARACTERS), WM_COPY, 0, 0);
        SCOPED_TRACE(way);
        ExpectOnClipboard(c);
        EXPECT_EQ(BoxText(), whole);
    }
    for (int way = 0; way < 3; ++way) {
        PutUnicodeText(L"before");
        SelectInBox(c.text);
        if (way == 0)
            PressKey('X', true);
        else if (way == 1)
            PressKey(VK_DELETE, false, true);
        else
            SendMessageW(Control(IDC_CHARACTERS), WM_CUT, 0, 0);
        SCOPED_TRACE(way);
        ExpectOnClipboard(c);
        EXPECT_EQ(BoxText(), L"----");
        // And the cut is undone as one edit.
        SendMessageW(Control(IDC_CHARACTERS), EM_UNDO, 0, 0);
        EXPECT_EQ(BoxText(), whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ClipboardText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

// A stretch of a paragraph that no punctuation breaks takes the rich edit
// memory that grows with its square: one too long is refused before either
// box changes, by the paste command and in the box alike, with a message that
// says so; the same characters broken by a comma are taken.
TEST_F(Clipboard, APasteWithAParagraphTooLongForTheBoxIsRefusedUpFront) {
    TypeText(Control(IDC_CHARACTERS), "keep");
    PumpMessages();
    const std::string codes = Text(IDC_CODES);
    const std::wstring tooLong(RunLoad::kLongest + 1, L'\u4E2D');
    struct Way {
        const char* name;
        std::function<void()> paste;
    } ways[] = {
        {"the paste command", [this] { Command(ID_PASTE_CHARACTERS); }},
        {"Ctrl+V in the box",
         [this] {
             HWND box = Control(IDC_CHARACTERS);
             SendMessageW(box, EM_SETSEL, 4, 4);
             PressKeyIn(box, 'V', true);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        FakePrompts prompts;
        PutUnicodeText(tooLong);
        way.paste();
        PumpMessages();
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, LoadStringResource(IDS_PARAGRAPH_TOO_LONG));
        EXPECT_EQ(Text(IDC_CHARACTERS), "keep");
        EXPECT_EQ(Text(IDC_CODES), codes);
        EXPECT_EQ(Main().Characters(), "keep");
        EXPECT_EQ(Main().Codes(), codes);
    }
    // Joined to the stretch at the caret, a paste that alone would fit.
    {
        FakePrompts prompts;
        PutUnicodeText(std::wstring(RunLoad::kLongest - 3, L'\u4E2D'));
        ways[1].paste();
        PumpMessages();
        EXPECT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(Main().Characters(), "keep");
    }
    FakePrompts prompts;
    std::wstring broken = tooLong;
    broken[broken.size() / 2] = L'\uFF0C';
    PutUnicodeText(broken);
    Command(ID_PASTE_CHARACTERS);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(GetWindowTextLengthW(Control(IDC_CHARACTERS)), static_cast<int>(broken.size()));
    EXPECT_EQ(Main().Characters().size(), broken.size() * 2);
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

// Pastes of texts beyond code page 936, by the paste command (which replaces
// the whole text) and by the box's own paste at its caret: the box, the owner
// and the codes all keep every character, in units of the box.
struct PasteCase {
    const char* name;
    std::u16string text;
};
void PrintTo(const PasteCase& c, std::ostream* out) {
    *out << c.name;
}

const PasteCase kPasteCases[] = {
    {"EmojiBetween", u"A\U0001F600\u4E2D"},
    {"EveryKind", u"A\u4E2D\uD55C\u1E9E\u4DAE\U0001F600\U00020BB7"},
    {"CompatibilityIdeograph", u"\uF900"},
    {"Replacement", u"\uFFFD"},
    {"Combining", u"e\u0301"},
    {"JoinedEmoji", u"\U0001F468\u200D\U0001F469"},
    {"LoneSurrogate",
     u"a\xDC00"
     "b"},
    {"LastScalar", u"\U0010FFFF"},
};

TEST_F(Clipboard, APastedEmojiGivesItsScalarValue) {
    Click(IDC_TYPE_UNICODE);
    Click(IDC_RADIX_HEX);
    PutUnicodeText(L"A\U0001F600\u4E2D");
    Command(ID_PASTE_CHARACTERS);
    EXPECT_EQ(Text(IDC_CODES), "0041 01F600 4E2D ");
    PutUnicodeText(L"\uF900");
    Command(ID_PASTE_CHARACTERS);
    EXPECT_EQ(Text(IDC_CODES), "F900 ");
}

class Pasting : public MainWindowTest, public ::testing::WithParamInterface<PasteCase> {
protected:
    std::wstring BoxText() {
        std::wstring text(4096, L'\0');
        text.resize(GetWindowTextW(Control(IDC_CHARACTERS), text.data(), 4096));
        return text;
    }
    void ExpectShown(const std::wstring& box) {
        EXPECT_EQ(BoxText(), box);
        const std::string characters = zentab::Utf16ToText(std::u16string(box.begin(), box.end()));
        EXPECT_EQ(Main().Characters(), characters);
        CodeText codes;
        RenderCodes(characters, codes, zentab::Form{zentab::CodeType::Unicode, zentab::Radix::Hex});
        EXPECT_EQ(Text(IDC_CODES), codes);
        EXPECT_EQ(Main().Codes(), codes);
    }
};

TEST_P(Pasting, KeepsEveryCharacter) {
    const std::wstring text(GetParam().text.begin(), GetParam().text.end());
    Click(IDC_TYPE_UNICODE);
    Click(IDC_RADIX_HEX);
    PutUnicodeText(text);
    Command(ID_PASTE_CHARACTERS);
    ExpectShown(text);

    // The rich edit's own paste, Ctrl+V, between two dashes.
    SetWindowTextW(Control(IDC_CHARACTERS), L"--");
    Main().OnConvert();
    SendMessageW(Control(IDC_CHARACTERS), EM_SETSEL, 1, 1);
    SendMessageW(Control(IDC_CHARACTERS), WM_PASTE, 0, 0);
    PumpMessages();
    ExpectShown(L"-" + text + L"-");
}

INSTANTIATE_TEST_SUITE_P(Texts, Pasting, ::testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
