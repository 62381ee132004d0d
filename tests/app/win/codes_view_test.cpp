// The codes box of the real main window: a text view that selects the codes of
// the characters selected in the characters box.
#include <string>
#include <string_view>
#include <utility>

#include "res/resource.h"
#include "tests/win/harness.h"
#include "textview/win/text_view.h"
#include "win/controls.h"
#include "win/text.h"

namespace {

class CodesView : public MainWindowTest {
protected:
    HWND Characters() { return Control(IDC_CHARACTERS); }
    HWND Codes() { return Control(IDC_CODES); }

    // The text as a paste gives it: the box set, then converted.
    void Show(const char* utf8, int typeButton, int radixButton) {
        Click(typeButton);
        Click(radixButton);
        Main().SetDlgItemText(IDC_CHARACTERS, Cp936(utf8));
        Main().OnConvert();
        PumpMessages();
    }
    void SelectCharacters(size_t start, size_t end) {
        SendMessageW(Characters(), EM_SETSEL, start, static_cast<LPARAM>(end));
        PumpMessages();
    }
    static std::pair<DWORD, DWORD> SelectionOf(HWND box) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    std::pair<DWORD, DWORD> CodesSelection() { return SelectionOf(Codes()); }
    std::pair<DWORD, DWORD> CharactersSelection() { return SelectionOf(Characters()); }
    // The selected codes, in UTF-8.
    std::string SelectedCodes() {
        auto [start, end] = CodesSelection();
        std::wstring text = Widen(Text(IDC_CODES));
        return FromWide(std::wstring_view(text).substr(start, end - start), CP_UTF8);
    }
};

TEST_F(CodesView, IsTheTextViewWithTheTemplatesStyles) {
    wchar_t name[64] = {};
    GetClassNameW(Codes(), name, 64);
    EXPECT_STREQ(name, kTextViewClass);
    LONG style = GetWindowLongW(Codes(), GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLongW(Codes(), GWL_EXSTYLE) & WS_EX_STATICEDGE);
    EXPECT_EQ(SendMessageW(Codes(), WM_GETFONT, 0, 0),
              SendMessageW(Characters(), WM_GETFONT, 0, 0));
}

struct MirrorCase {
    const char* name;
    const char* characters;  // UTF-8
    int typeButton;
    int radixButton;
    size_t start;  // the characters' selection, in the box's units
    size_t end;
    const char* codes;  // the codes selected, UTF-8
};

class Mirroring : public CodesView, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(Mirroring, SelectsTheCodesOfTheSelectedCharacters) {
    const MirrorCase& c = GetParam();
    Show(c.characters, c.typeButton, c.radixButton);
    SelectCharacters(c.start, c.end);
    EXPECT_EQ(SelectedCodes(), c.codes) << "codes: " << Text(IDC_CODES);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Mirroring,
    ::testing::Values(
        // "A 5448 b": A and b are copied.
        MirrorCase{"OneCharacter", "A中b", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, 1, 2, "5448"},
        MirrorCase{"CaretTakesTheGroupAfterIt", "A中b", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, 1, 1,
                   "5448"},
        MirrorCase{"CopiedCharacterIsItsOwnGroup", "A中b", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, 0, 0,
                   "A"},
        MirrorCase{"AllOfIt", "A中b", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, 0, 3, "A 5448 b"},
        // "A D6D0 b BABA D7D6 ": no closing space at either end.
        MirrorCase{"SeveralGroups", "A中b汉字", IDC_TYPE_GBK, IDC_RADIX_HEX, 3, 5, "BABA D7D6"},
        MirrorCase{"ColonsInsideAGroup", "A中", IDC_TYPE_UTF8, IDC_RADIX_BINARY, 1, 2,
                   "11100100:10111000:10101101"},
        MirrorCase{"LineBreakCodes", "a\r\nb", IDC_TYPE_UNICODE, IDC_RADIX_HEX, 1, 3, "000D 000A"},
        MirrorCase{"CopiedLineBreak", "a\r\n中", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, 1, 3, "\r\n"},
        MirrorCase{"AfterACopiedLineBreak", "a\r\n中", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, 3, 4,
                   "5448"},
        // A GBK character outside GB 2312 is copied in zone/position codes.
        MirrorCase{"CopiedChineseCharacter", "中丂文", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, 1, 2,
                   "丂"},
        MirrorCase{"AfterACopiedChineseCharacter", "中丂文", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL, 2,
                   3, "4636"},
        MirrorCase{"AdjacentCopiedCharacters", "AB", IDC_TYPE_BIG5, IDC_RADIX_OCTAL, 1, 2, "B"},
        // Beyond code page 936: a scalar above U+FFFF is two units of the box
        // and one group; half of it selects the group.
        MirrorCase{"AScalarOfTwoUnits", "a😀b", IDC_TYPE_UNICODE, IDC_RADIX_HEX, 1, 3, "01F600"},
        MirrorCase{"ItsSecondHalf", "a😀b", IDC_TYPE_UNICODE, IDC_RADIX_HEX, 2, 3, "01F600"},
        MirrorCase{"AfterIt", "a😀b", IDC_TYPE_UNICODE, IDC_RADIX_HEX, 3, 4, "0062"},
        MirrorCase{"SurrogatesInUtf16", "a𠮷b", IDC_TYPE_UTF16, IDC_RADIX_HEX, 1, 3, "42D8B7DF"},
        MirrorCase{"AGraphemeOfTwoScalars", "xe\u0301y", IDC_TYPE_UNICODE, IDC_RADIX_HEX, 1, 3,
                   "0065 0301"},
        MirrorCase{"AJoinedSequence", "👨\u200D👩!", IDC_TYPE_UTF8, IDC_RADIX_HEX, 0, 5,
                   "F09F91A8 E2808D F09F91A9"},
        // Copied, a four-byte character shows as itself among the codes.
        MirrorCase{"CopiedFourByteCharacter", "中😀文", IDC_TYPE_GBK, IDC_RADIX_HEX, 1, 3, "😀"},
        MirrorCase{"CopiedExtensionB", "中𠮷䶮", IDC_TYPE_GB2312, IDC_RADIX_HEX, 1, 4, "𠮷 䶮"},
        MirrorCase{"Gb18030FourBytes", "A😀中", IDC_TYPE_GB18030, IDC_RADIX_HEX, 1, 3, "9439FC36"}),
    [](const ::testing::TestParamInfo<MirrorCase>& info) { return info.param.name; });

TEST_F(CodesView, ACaretAtTheEndGivesAnEmptySelectionAtTheEndOfTheCodes) {
    Show("A中b", IDC_TYPE_GBK, IDC_RADIX_HEX);
    SelectCharacters(3, 3);
    LRESULT length = GetWindowTextLengthW(Codes());
    EXPECT_EQ(CodesSelection(),
              std::make_pair(static_cast<DWORD>(length), static_cast<DWORD>(length)));
}

TEST_F(CodesView, FollowsTypingKeysAndNewCodes) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    SetFocus(Characters());
    TypeText(Characters(), "中文");
    PumpMessages();
    EXPECT_EQ(SelectedCodes(), "");  // the caret is at the end
    SendMessageW(Characters(), EM_SETSEL, 0, 0);
    PumpMessages();
    EXPECT_EQ(SelectedCodes(), "D6D0");
    // A new radix renders afresh and selects again.
    Click(IDC_RADIX_BINARY);
    SetFocus(Characters());
    EXPECT_EQ(SelectedCodes(), "11010110:11010000");
}

TEST_F(CodesView, ScrollsTheSelectedCodesIntoView) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "中";
    Show(text.c_str(), IDC_TYPE_UTF8, IDC_RADIX_BINARY);
    ASSERT_GT(SendMessageW(Codes(), EM_GETLINECOUNT, 0, 0), 100);
    SelectCharacters(300, 301);
    LRESULT first = SendMessageW(Codes(), EM_GETFIRSTVISIBLELINE, 0, 0);
    auto [start, end] = CodesSelection();
    LRESULT line = SendMessageW(Codes(), EM_LINEFROMCHAR, start, 0);
    RECT format{};
    SendMessageW(Codes(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    LRESULT endLine = SendMessageW(Codes(), EM_LINEFROMCHAR, end, 0);
    // The lines that the view's text rectangle holds.
    const LRESULT top =
        SendMessageW(Codes(), EM_POSFROMCHAR, SendMessageW(Codes(), EM_LINEINDEX, first, 0), 0);
    const LRESULT next =
        SendMessageW(Codes(), EM_POSFROMCHAR, SendMessageW(Codes(), EM_LINEINDEX, first + 1, 0), 0);
    const int lineHeight = HIWORD(next) - HIWORD(top);
    ASSERT_GT(lineHeight, 0);
    const LRESULT visible = (format.bottom - format.top) / lineHeight;
    EXPECT_GE(line, first);
    EXPECT_LT(endLine, first + visible);
    EXPECT_EQ(SelectedCodes(), "11100100:10111000:10101101");
}

TEST_F(CodesView, TabIntoTheViewKeepsTheSelection) {
    Show("A中b", IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL);
    SetFocus(Characters());
    SelectCharacters(1, 2);
    PostMessageW(Characters(), WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(Characters(), WM_KEYUP, VK_TAB, 0xC0000001);
    PumpMessages();
    ASSERT_EQ(GetFocus(), Codes());
    EXPECT_EQ(SelectedCodes(), "5448");
}

// The focus stays in the codes box: a Delete there must not remove the
// character the user only looked at.
TEST_F(CodesView, ADoubleClickOnAGroupSelectsItsCharacterAndKeepsTheFocus) {
    Show("A中b汉字", IDC_TYPE_GBK, IDC_RADIX_HEX);  // "A D6D0 b BABA D7D6 "
    struct {
        size_t unit;
        DWORD character;
        const char* group;
    } cases[] = {{10, 3, "BABA"}, {2, 1, "D6D0"}, {0, 0, "A"}, {17, 4, "D7D6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        SetFocus(Characters());
        LRESULT at = SendMessageW(Codes(), EM_POSFROMCHAR, c.unit, 0);
        LPARAM point = MAKELPARAM(LOWORD(at) + 2, HIWORD(at) + 2);
        SendMessageW(Codes(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(Codes(), WM_LBUTTONUP, 0, point);
        SendMessageW(Codes(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
        SendMessageW(Codes(), WM_LBUTTONUP, 0, point);
        PumpMessages();
        EXPECT_EQ(CharactersSelection(), std::make_pair(c.character, c.character + 1));
        EXPECT_EQ(GetFocus(), Codes());
        // The characters box shows its selection without the focus.
        EXPECT_TRUE(GetWindowLongW(Characters(), GWL_STYLE) & ES_NOHIDESEL);
        EXPECT_EQ(SelectedCodes(), c.group);

        PostMessageW(GetFocus(), WM_KEYDOWN, VK_DELETE, 1);
        PostMessageW(GetFocus(), WM_KEYUP, VK_DELETE, 0xC0000001);
        PumpMessages();
        EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("A中b汉字"));
        EXPECT_EQ(SelectedCodes(), c.group);
    }
}

// Both units of a pair are its character: a double-click on its group
// selects the two, and a copied pair among the codes is one character too.
TEST_F(CodesView, ADoubleClickOnThePairsGroupSelectsBothUnits) {
    struct {
        int typeButton;
        size_t unit;  // of the codes box
        DWORD start;
        DWORD end;
        const char* group;
    } cases[] = {{IDC_TYPE_UNICODE, 6, 1, 3, "01F600"},
                 {IDC_TYPE_UNICODE, 13, 3, 4, "4E2D"},
                 {IDC_TYPE_GBK, 2, 1, 3, "😀"}};  // "A 😀 D6D0 "
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        Show("A😀中", c.typeButton, IDC_RADIX_HEX);  // "0041 01F600 4E2D "
        SetFocus(Characters());
        LRESULT at = SendMessageW(Codes(), EM_POSFROMCHAR, c.unit, 0);
        LPARAM point = MAKELPARAM(LOWORD(at) + 2, HIWORD(at) + 2);
        SendMessageW(Codes(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(Codes(), WM_LBUTTONUP, 0, point);
        SendMessageW(Codes(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
        SendMessageW(Codes(), WM_LBUTTONUP, 0, point);
        PumpMessages();
        EXPECT_EQ(CharactersSelection(), std::make_pair(c.start, c.end));
        EXPECT_EQ(SelectedCodes(), c.group);
    }
}

// The palette appends through the window's own operation.
TEST_F(CodesView, FollowsACharacterAppended) {
    Show("A中", IDC_TYPE_GBK, IDC_RADIX_HEX);  // "A D6D0 "
    Main().AppendCharacter(Cp936("汉"));
    EXPECT_EQ(Text(IDC_CODES), "A D6D0 BABA ");
    SelectCharacters(2, 3);
    EXPECT_EQ(SelectedCodes(), "BABA");
    SelectCharacters(0, 2);
    EXPECT_EQ(SelectedCodes(), "A D6D0");
}

// A screen reader or another program reads the whole text with the length
// the box gives, however long it is.
TEST_F(CodesView, AnswersWmGetTextForAllTheUnitsItCounts) {
    std::string text;
    for (int i = 0; i < 45000; ++i) text += "中，";
    Show(text.c_str(), IDC_TYPE_QUWEI, IDC_RADIX_DECIMAL);
    const LRESULT length = SendMessageW(Codes(), WM_GETTEXTLENGTH, 0, 0);
    ASSERT_EQ(static_cast<size_t>(length), Main().Codes().size());
    ASSERT_GT(length, 425969);
    std::wstring units(static_cast<size_t>(length) + 1, L'\0');
    EXPECT_EQ(
        SendMessageW(Codes(), WM_GETTEXT, units.size(), reinterpret_cast<LPARAM>(units.data())),
        length);
    units.resize(static_cast<size_t>(length));
    EXPECT_EQ(Narrow(units), Main().Codes());
}

TEST_F(CodesView, TheCodesStayWhatTheyWere) {
    Show("A中b", IDC_TYPE_GBK, IDC_RADIX_HEX);
    SelectCharacters(1, 2);
    EXPECT_EQ(Text(IDC_CODES), "A D6D0 b");
    EXPECT_EQ(Main().Codes(), "A D6D0 b");
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("A中b"));
}

}  // namespace
