// The character details window in-process: it follows the caret, the
// selection, edits, the palette and a double-click on a code; its code field
// inserts through the characters box as typing does; one window at a time,
// gone with the main window, its object freed.
#include <string>

#include "app/win/details_link.h"
#include "palette/win/common_chars_dialog.h"
#include "res/resource.h"
#include "tests/win/harness.h"
#include "win/text.h"

namespace {

class DetailsWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Command(ID_CHARACTER_DETAILS);
        ASSERT_NE(Window(), nullptr);
    }

    HWND Window() {
        CCharacterDetailsDialog* details = Inside().Details();
        return details ? details->m_hWnd : nullptr;
    }
    std::string Shown(int id) { return CWnd::FromHandlePermanent(Window())->GetDlgItemText(id); }
    std::string Unicode() { return Shown(IDC_DETAIL_UNICODE); }
    // Line `line` of a box that holds a value a line.
    std::string Line(int id, int line) {
        std::string text = Shown(id) + "\r\n";
        for (std::size_t at = 0, n = 0; at < text.size(); ++n) {
            const std::size_t end = text.find("\r\n", at);
            if (static_cast<int>(n) == line)
                return text.substr(at, end - at);
            at = end + 2;
        }
        return "<none>";
    }
    std::string Cell(int type, int radix) {
        std::string row = Line(IDC_DETAIL_GRID, type) + "\t";
        std::size_t at = 0;
        for (int i = 0; i < radix; ++i) at = row.find('\t', at) + 1;
        return row.substr(at, row.find('\t', at) - at);
    }
    HWND Characters() { return Control(IDC_CHARACTERS); }
    void Select(DWORD start, DWORD end) {
        SendMessageW(Characters(), EM_SETSEL, start, end);
        PumpMessages();
    }
    void Key(UINT key) {
        SetFocus(Characters());
        SendMessageW(Characters(), WM_KEYDOWN, key, 1);
        SendMessageW(Characters(), WM_KEYUP, key, 0xC0000001);
        PumpMessages();
    }
    void TypeCode(const std::string& utf8) {
        HWND field = GetDlgItem(Window(), IDC_DETAIL_CODE);
        SetWindowTextW(field, L"");
        TypeText(field, utf8);
        PumpMessages();
    }
    bool InsertEnabled() { return IsWindowEnabled(GetDlgItem(Window(), IDC_DETAIL_INSERT)); }
};

TEST_F(DetailsWindow, FollowsTheCaretTheSelectionAndEdits) {
    EXPECT_EQ(Unicode(), Cp936("在字符框中输入或选择字符，这里显示它的详情"));
    SetFocus(Characters());
    TypeText(Characters(), "A中");
    PumpMessages();
    // The caret at the end: the last character.
    EXPECT_EQ(Unicode(), "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D");
    EXPECT_EQ(Shown(IDC_DETAIL_GLYPH), Cp936("中"));
    EXPECT_EQ(Line(IDC_DETAIL_HAN, 0), Cp936("zhōng"));
    EXPECT_EQ(Cell(4, 3), "D6D0");
    EXPECT_EQ(Cell(6, 0), "11100100:10111000:10101101");
    EXPECT_EQ(Line(IDC_DETAIL_FORMS, 4), "%E4%B8%AD");
    Key(VK_HOME);
    EXPECT_EQ(Unicode(), "U+0041 LATIN CAPITAL LETTER A");
    Key(VK_RIGHT);
    EXPECT_EQ(Unicode(), "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D");
    // A selection shows its first character, whichever way it was made.
    Select(2, 0);
    EXPECT_EQ(Unicode(), "U+0041 LATIN CAPITAL LETTER A");
    // Delete leaves the caret where it was, with another character after it.
    Select(0, 0);
    Key(VK_DELETE);
    EXPECT_EQ(Unicode(), "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D");
    // The grid follows the radio buttons' labels, not the chosen form.
    Click(IDC_TYPE_BIG5);
    Click(IDC_RADIX_BINARY);
    EXPECT_EQ(Cell(4, 3), "D6D0");
    EXPECT_EQ(Shown(IDC_DETAIL_FORM), Cp936("BIG-5 码，二进制"));
    Command(ID_CLEAR_CHARACTERS);
    EXPECT_EQ(Unicode(), Cp936("在字符框中输入或选择字符，这里显示它的详情"));
    EXPECT_EQ(Cell(4, 3), "");
}

TEST_F(DetailsWindow, FollowsThePaletteAndADoubleClickOnACode) {
    // Into an empty text, where the caret does not move.
    Command(ID_COMMON_CHARACTERS);
    ASSERT_NE(Inside().Palette(), nullptr);
    HWND list = GetDlgItem(Inside().Palette()->m_hWnd, IDC_PALETTE_LIST);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    Inside().Palette()->InsertSelected();
    PumpMessages();
    EXPECT_EQ(Unicode(), "U+3001 IDEOGRAPHIC COMMA");

    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    SetWindowTextW(Characters(), Widen(Cp936("A中b")).c_str());
    Main().OnConvert();  // "A D6D0 b"
    Select(0, 0);
    HWND codes = Control(IDC_CODES);
    LRESULT at = SendMessageW(codes, EM_POSFROMCHAR, 3, 0);
    LPARAM point = MAKELPARAM(LOWORD(at) + 2, HIWORD(at) + 2);
    SendMessageW(codes, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(codes, WM_LBUTTONUP, 0, point);
    SendMessageW(codes, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    SendMessageW(codes, WM_LBUTTONUP, 0, point);
    PumpMessages();
    EXPECT_EQ(Unicode(), "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D");
}

TEST_F(DetailsWindow, InsertGoesThroughTheCharactersBox) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    SetFocus(Characters());
    TypeText(Characters(), "AB");
    PumpMessages();
    Select(1, 2);  // B, to be replaced
    TypeCode("d6d0 U+56FD");
    EXPECT_EQ(Shown(IDC_DETAIL_RESULT), Cp936("字符: 中国"));
    ASSERT_TRUE(InsertEnabled());
    SendMessageW(GetDlgItem(Window(), IDC_DETAIL_INSERT), BM_CLICK, 0, 0);
    PumpMessages();
    // As typing them would: the box, its codes, the caret after them.
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("A中国"));
    EXPECT_EQ(Main().Codes(), "A D6D0 B9FA ");
    DWORD start = 0, end = 0;
    SendMessageW(Characters(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);
    // The panel shows the first inserted character; the field keeps its text.
    EXPECT_EQ(Unicode(), "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D");
    EXPECT_EQ(Shown(IDC_DETAIL_CODE), "d6d0 U+56FD");
    // Undo takes the insert back, as it would a typed text.
    SendMessageW(Characters(), EM_UNDO, 0, 0);
    PumpMessages();
    EXPECT_EQ(Text(IDC_CHARACTERS), "AB");
    EXPECT_EQ(Main().Codes(), "AB");

    TypeCode("d6d0 zz");
    EXPECT_FALSE(InsertEnabled());
    EXPECT_EQ(Shown(IDC_DETAIL_RESULT), Cp936("第 2 组 \"zz\" 不是GBK 内码 (十六进制)的编码"));
    // Enter in the field inserts nothing while a group is bad.
    SendMessageW(Window(), WM_COMMAND, IDOK, 0);
    PumpMessages();
    EXPECT_EQ(Text(IDC_CHARACTERS), "AB");
}

TEST_F(DetailsWindow, OneAtATimeBesideTheMainWindowGoneWithIt) {
    HWND first = Window();
    Command(ID_CHARACTER_DETAILS);
    EXPECT_EQ(Window(), first);
    EXPECT_EQ(GetWindow(first, GW_OWNER), Main().m_hWnd);
    RECT main{}, details{};
    GetWindowRect(Main().m_hWnd, &main);
    GetWindowRect(first, &details);
    EXPECT_TRUE(details.left >= main.right || details.right <= main.left);

    // Moved and closed, it opens again where it was.
    SetWindowPos(first, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageW(first, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(Inside().Details(), nullptr);
    Command(ID_CHARACTER_DETAILS);
    ASSERT_NE(Window(), nullptr);
    GetWindowRect(Window(), &details);
    EXPECT_EQ(details.left, 40);
    EXPECT_EQ(details.top, 50);

    HWND second = Window();
    CloseMainWindow();
    EXPECT_FALSE(IsWindow(second));
}

}  // namespace
