// The character details window in-process: it follows the caret, the
// selection, edits, the palette and a double-click on a code; its code field
// inserts through the characters box as typing does; one window at a time,
// gone with the main window, its object freed.
#include <cstring>
#include <string>
#include <vector>

#include "app/win/details_link.h"
#include "palette/win/common_chars_dialog.h"
#include "render/lead_byte.h"
#include "render/text.h"
#include "res/resource.h"
#include "tests/win/harness.h"
#include "win/handles.h"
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
    std::string Panel() { return Shown(IDC_DETAIL_PANEL); }
    // The value after `label` in the panel; "<none>" where it shows none.
    std::string Value(const std::string& label) {
        const std::string text = "\r\n" + Panel();
        const std::size_t at = text.find("\r\n" + label + "\t");
        if (at == std::string::npos)
            return "<none>";
        const std::size_t start = at + label.size() + 3;
        return text.substr(start, text.find("\r\n", start) - start);
    }
    std::string Unicode() { return Value("Unicode"); }
    std::string Cell(int type, int radix) {
        std::string row = Value(CodeTypeLabel(static_cast<zentab::CodeType>(type))) + "\t";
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
    bool CopyEnabled() { return IsWindowEnabled(GetDlgItem(Window(), IDC_DETAIL_COPY)); }
};

TEST_F(DetailsWindow, FollowsTheCaretTheSelectionAndEdits) {
    // The hint alone, under no label, and nothing to copy.
    EXPECT_EQ(Panel(), Cp936("在字符框中输入或选择字符，这里显示它的详情"));
    EXPECT_FALSE(CopyEnabled());
    SetFocus(Characters());
    TypeText(Characters(), "A中");
    PumpMessages();
    EXPECT_TRUE(CopyEnabled());
    // The caret at the end: the last character.
    EXPECT_EQ(Unicode(), "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D");
    EXPECT_EQ(Value(Cp936("字符")), Cp936("中"));
    EXPECT_EQ(Value(Cp936("拼音")), Cp936("zhōng zhòng"));
    EXPECT_EQ(Cell(4, 3), "D6D0");
    EXPECT_EQ(Cell(6, 0), "11100100:10111000:10101101");
    EXPECT_EQ(Value(Cp936("URL 编码")), "%E4%B8%AD");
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
    EXPECT_EQ(Panel(), Cp936("在字符框中输入或选择字符，这里显示它的详情"));
    EXPECT_FALSE(CopyEnabled());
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

// The window through its subject alone: characters that the main window
// cannot hold yet, beyond code page 936.
class FakeSubject : public CDetailsSubject {
public:
    void SetText(std::u16string_view units) {
        m_text = zentab::Utf16ToText(units);
        m_starts.clear();
        for (std::size_t at = 0; at < m_text.size();) {
            m_starts.push_back(at);
            at += CharacterLength(m_text.data(), m_text.size(), at);
        }
    }
    const CharacterText& DetailsText() const override { return m_text; }
    std::size_t DetailsCharacterCount() const override { return m_starts.size(); }
    std::size_t DetailsByteOfCharacter(std::size_t index) const override {
        return m_starts.at(index);
    }
    CharacterRange DetailsSelection() const override { return selection; }
    std::optional<zentab::Form> DetailsForm() const override { return form; }
    void InsertAtCaret(const CharacterText& characters) override { inserted += characters; }
    void PlaceDetailsWindow(CWnd&, const std::optional<RECT>&) override {}
    void DetailsClosed() override { closed = true; }

    CharacterRange selection{0, 0};
    std::optional<zentab::Form> form = zentab::Form{zentab::CodeType::Gb18030, zentab::Radix::Hex};
    CharacterText inserted;
    bool closed = false;

private:
    CharacterText m_text;
    std::vector<std::size_t> m_starts;
};

class DetailsOfSubject : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_window = new CCharacterDetailsDialog(m_subject);
        ASSERT_TRUE(m_window->Create(IDD_CHARACTER_DETAILS, &Main()));
        m_hWnd = m_window->m_hWnd;
    }
    void TearDown() override {
        if (IsWindow(m_hWnd)) {
            DestroyWindow(m_hWnd);
        }
        EXPECT_TRUE(m_subject.closed);
        MainWindowTest::TearDown();
    }
    std::u16string Shown(int id) {
        const std::wstring text = WindowText(GetDlgItem(m_hWnd, id));
        return std::u16string(text.begin(), text.end());
    }
    // The value after `label` in the panel; "<none>" where it shows none.
    std::u16string Value(const std::u16string& label) {
        const std::u16string text = u"\r\n" + Shown(IDC_DETAIL_PANEL);
        const std::size_t at = text.find(u"\r\n" + label + u"\t");
        if (at == std::u16string::npos) {
            return u"<none>";
        }
        const std::size_t start = at + label.size() + 3;
        return text.substr(start, text.find(u"\r\n", start) - start);
    }
    std::u16string Cell(int type, int radix) {
        const std::u16string row =
            Value(zentab::TextToUtf16(CodeTypeLabel(static_cast<zentab::CodeType>(type)))) + u"\t";
        std::size_t at = 0;
        for (int i = 0; i < radix; ++i) {
            at = row.find(u'\t', at) + 1;
        }
        return row.substr(at, row.find(u'\t', at) - at);
    }
    // The forms programmers paste, each "label: value", in the panel's order.
    std::u16string Forms() {
        std::u16string forms;
        for (const char16_t* label : {u"C 字符串", u"UTF-16 转义", u"UTF-32 转义", u"HTML 十六进制",
                                      u"HTML 十进制", u"URL 编码"}) {
            const std::u16string value = Value(label);
            if (value != u"<none>") {
                forms += label + (u": " + value) + u"\n";
            }
        }
        return forms;
    }
    CDetailsPanel& Panel() {
        return *static_cast<CDetailsPanel*>(
            CWnd::FromHandlePermanent(GetDlgItem(m_hWnd, IDC_DETAIL_PANEL)));
    }
    void ShowCharacter(std::u16string_view text, std::size_t index) {
        m_subject.SetText(text);
        m_subject.selection = {index, index};
        m_window->Follow();
        PumpMessages();
    }

    FakeSubject m_subject;
    CCharacterDetailsDialog* m_window = nullptr;
    HWND m_hWnd = nullptr;
};

TEST_F(DetailsOfSubject, CharactersBeyondCodePage936) {
    const struct {
        const char* label;
        std::u16string character;
        std::u16string glyph;
        std::u16string unicode;
        std::u16string utf16Hex, gb18030Hex;
        std::u16string forms;  // as Forms() gives them
        // The lines of a Han character, where the data has them.
        std::u16string reading = u"<none>", strokes = u"<none>", definition = u"<none>";
    } cases[] = {
        {"emoji", u"\U0001F600", u"\U0001F600", u"U+1F600 GRINNING FACE", u"3DD800DE", u"9439FC36",
         u"C 字符串: \"\\x94\\x39\\xFC\\x36\"\nUTF-16 转义: \\uD83D\\uDE00\n"
         u"UTF-32 转义: \\U0001F600\nHTML 十六进制: &#x1F600;\nHTML 十进制: &#128512;\n"
         u"URL 编码: %F0%9F%98%80\n"},
        {"Extension B", u"\U00020BB7", u"\U00020BB7", u"U+20BB7 CJK UNIFIED IDEOGRAPH-20BB7",
         u"42D8B7DF", u"9534B235",
         u"C 字符串: \"\\x95\\x34\\xB2\\x35\"\nUTF-16 转义: \\uD842\\uDFB7\n"
         u"UTF-32 转义: \\U00020BB7\nHTML 十六进制: &#x20BB7;\nHTML 十进制: &#134071;\n"
         u"URL 编码: %F0%A0%AE%B7\n",
         u"<none>", u"6"},
        {"Extension A", u"\u4DAE", u"\u4DAE", u"U+4DAE CJK UNIFIED IDEOGRAPH-4DAE", u"AE4D",
         u"FE9F",
         u"C 字符串: \"\\xFE\\x9F\"\nUTF-16 转义: \\u4DAE\nHTML 十六进制: &#x4DAE;\n"
         u"HTML 十进制: &#19886;\nURL 编码: %E4%B6%AE\n",
         u"yǎn", u"9", u"used in personal names"},
        {"Korean", u"\uD55C", u"\uD55C", u"U+D55C HANGUL SYLLABLE HAN", u"5CD5", u"83368433",
         u"C 字符串: \"\\x83\\x36\\x84\\x33\"\nUTF-16 转义: \\uD55C\nHTML 十六进制: &#xD55C;\n"
         u"HTML 十进制: &#54620;\nURL 编码: %ED%95%9C\n"},
        {"two-byte GB 18030 code", u"\uFE10", u"\uFE10",
         u"U+FE10 PRESENTATION FORM FOR VERTICAL COMMA", u"10FE", u"A6D9",
         u"C 字符串: \"\\xA6\\xD9\"\nUTF-16 转义: \\uFE10\nHTML 十六进制: &#xFE10;\n"
         u"HTML 十进制: &#65040;\nURL 编码: %EF%B8%90\n"},
        {"lone surrogate", std::u16string(1, char16_t{0xDC00}), u"\\uDC00",
         u"U+DC00 <surrogate-DC00>", u"00DC", u"", u"UTF-16 转义: \\uDC00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ShowCharacter(u"A" + c.character + u"B", 1);
        EXPECT_EQ(Value(u"字符"), c.glyph);
        EXPECT_EQ(Value(u"Unicode"), c.unicode);
        EXPECT_EQ(Cell(7, 3), c.utf16Hex);
        EXPECT_EQ(Cell(8, 3), c.gb18030Hex);
        EXPECT_EQ(Cell(4, 3), u"");  // no GBK code
        EXPECT_EQ(Forms(), c.forms);
        // The lines of a Han character are there for those only.
        EXPECT_EQ(Value(u"拼音"), c.reading);
        EXPECT_EQ(Value(u"笔画"), c.strokes);
        EXPECT_EQ(Value(u"释义"), c.definition);
    }
    // A BIG-5 best fit is marked in its row's label, and only there.
    ShowCharacter(u"A㈠", 1);
    const std::u16string bestFit = Value(u"BIG-5 近似");
    EXPECT_EQ(bestFit.substr(bestFit.rfind(u'\t') + 1), u"A440");
    EXPECT_EQ(Value(u"BIG-5 码"), u"<none>");
    // Back to a character of code page 936: every line as before.
    ShowCharacter(u"A\u4E2D", 1);
    EXPECT_EQ(Value(u"Unicode"), u"U+4E2D CJK UNIFIED IDEOGRAPH-4E2D");
    EXPECT_EQ(Value(u"BIG-5 近似"), u"<none>");
    EXPECT_EQ(Cell(8, 3), u"D6D0");
    EXPECT_EQ(Value(u"URL 编码"), u"%E4%B8%AD");
    EXPECT_EQ(Value(u"UTF-32 转义"), u"<none>");
    EXPECT_EQ(Value(u"拼音"), u"zhōng zhòng");
}

// A label stands only beside a value: a Han character without a reading
// or definition in the data, and a lone surrogate without a C string,
// references or URL encoding, show no label with nothing after it.
TEST_F(DetailsOfSubject, DrawsNoLabelWithoutAValue) {
    const std::vector<std::wstring> han = {L"拼音", L"笔画", L"部首", L"释义"};
    const std::vector<std::wstring> forms = {L"C 字符串", L"HTML 十六进制", L"UTF-16 转义",
                                             L"HTML 十进制", L"URL 编码"};
    const auto with = [](std::vector<std::wstring> labels, std::vector<std::wstring> more) {
        labels.insert(labels.end(), more.begin(), more.end());
        return labels;
    };
    const struct {
        const char* name;
        std::u16string character;
        std::vector<std::wstring> labels;
    } cases[] = {
        {"code page 936", u"\u4E2D", with({L"Unicode"}, with(han, forms))},
        {"no reading or definition", u"\U00020BB7",
         with({L"Unicode", L"笔画", L"部首"}, {L"C 字符串", L"HTML 十六进制", L"UTF-16 转义",
                                               L"HTML 十进制", L"UTF-32 转义", L"URL 编码"})},
        {"lone surrogate", std::u16string(1, char16_t{0xD83D}), {L"Unicode", L"UTF-16 转义"}},
        {"not Han", u"A", with({L"Unicode"}, forms)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowCharacter(c.character + u"B", 0);
        EXPECT_EQ(Panel().LabelsDrawn(), c.labels);
    }
}

// A definition longer than the panel is wide ends at a word with an
// ellipsis; its tooltip and the panel's text give it whole.
TEST_F(DetailsOfSubject, ALongValueIsCutAtAWordAndGivenWholeElsewhere) {
    ShowCharacter(u"\u5350", 0);  // 卐
    const std::u16string whole = Value(u"释义");
    ASSERT_GT(whole.size(), 60u);
    const std::vector<std::wstring> drawn = Panel().TopLinesDrawn();
    ASSERT_EQ(drawn.size(), 5u);
    const std::wstring& cut = drawn[4];
    ASSERT_LT(cut.size(), whole.size());
    EXPECT_EQ(cut.back(), L'\u2026');
    const std::u16string kept(cut.begin(), cut.end() - 1);
    EXPECT_EQ(whole.substr(0, kept.size()), kept);
    // At the end of a word: a space or a mark follows in the whole text.
    const char16_t next = whole[kept.size()];
    EXPECT_TRUE(next == u' ' || next == u',' || next == u';') << int(next);
    EXPECT_EQ(Panel().TipText(4), zentab::Utf16ToText(whole));
    // A line that fits is drawn whole and has no tooltip.
    EXPECT_EQ(drawn[0], L"U+5350 CJK UNIFIED IDEOGRAPH-5350");
    EXPECT_EQ(Panel().TipText(0), "");
    // The next character's short definition takes the tooltip away.
    ShowCharacter(u"\u4E2D", 0);
    EXPECT_EQ(Panel().TipText(4), "");
}

// Tab goes through the window from top to bottom: the panel, the code field,
// Insert, Copy.
TEST_F(DetailsOfSubject, TabGoesTopToBottom) {
    // Insert and Copy take the focus only while they are enabled: with a
    // code typed and a character shown.
    ShowCharacter(u"\u4E2D", 0);
    SetWindowTextW(GetDlgItem(m_hWnd, IDC_DETAIL_CODE), L"D6D0");
    PumpMessages();
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(m_hWnd, IDC_DETAIL_INSERT)))
        << WindowText(GetDlgItem(m_hWnd, IDC_DETAIL_RESULT)).size();
    std::vector<int> order;
    HWND at = GetDlgItem(m_hWnd, IDC_DETAIL_PANEL);
    for (int i = 0; i < 4; ++i) {
        order.push_back(GetDlgCtrlID(at));
        at = GetNextDlgTabItem(m_hWnd, at, FALSE);
    }
    EXPECT_EQ(order, (std::vector<int>{IDC_DETAIL_PANEL, IDC_DETAIL_CODE, IDC_DETAIL_INSERT,
                                       IDC_DETAIL_COPY}));
    EXPECT_EQ(GetDlgCtrlID(at), IDC_DETAIL_PANEL);
}

TEST_F(DetailsOfSubject, TheCodeFieldTakesTheNewGroups) {
    const struct {
        std::optional<zentab::Form> form;
        const char* field;
        std::u16string characters;
    } cases[] = {
        {zentab::Form{zentab::CodeType::Gb18030, zentab::Radix::Hex}, "9439FC36 A6D9 U+20BB7",
         u"\U0001F600\uFE10\U00020BB7"},
        {zentab::Form{zentab::CodeType::Unicode, zentab::Radix::Hex}, "01F600", u"\U0001F600"},
        {zentab::Form{zentab::CodeType::Utf8, zentab::Radix::Decimal}, "240:159:152:128",
         u"\U0001F600"},
        {zentab::Form{zentab::CodeType::Utf16, zentab::Radix::Binary},
         "00111101110110000000000011011110", u"\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        m_subject.form = c.form;
        m_subject.inserted.clear();
        ShowCharacter(u"A", 0);
        HWND field = GetDlgItem(m_hWnd, IDC_DETAIL_CODE);
        SetWindowTextW(field, L"");
        TypeText(field, c.field);
        PumpMessages();
        EXPECT_EQ(Shown(IDC_DETAIL_RESULT), u"字符: " + c.characters);
        // The line draws each character the dialog's font lacks in another
        // face, as the system's static would not: 😀 and 𠮷 after "字符: ".
        HWND line = GetDlgItem(m_hWnd, IDC_DETAIL_RESULT);
        {
            OwnedMemoryDC memory(CreateCompatibleDC(nullptr));
            SendMessageW(line, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
        }
        const auto& faces =
            static_cast<CResultLine*>(CWnd::FromHandlePermanent(line))->FacesDrawn();
        ASSERT_GE(faces.size(), 5u);
        EXPECT_EQ(faces[0], nullptr);  // 字
        EXPECT_NE(faces[4], nullptr);  // the first decoded character
        SendMessageW(GetDlgItem(m_hWnd, IDC_DETAIL_INSERT), BM_CLICK, 0, 0);
        PumpMessages();
        EXPECT_EQ(m_subject.inserted, zentab::Utf16ToText(c.characters));
    }
}

// Groups copied as lines (from the codes box of a text of several lines,
// say) are pasted whole, every line of them, not only the first as a one-line
// edit box would paste them.
TEST_F(DetailsOfSubject, TheCodeFieldPastesEveryLine) {
    m_subject.form = zentab::Form{zentab::CodeType::QuWei, zentab::Radix::Decimal};
    m_subject.inserted.clear();
    ShowCharacter(u"A", 0);
    HWND field = GetDlgItem(m_hWnd, IDC_DETAIL_CODE);
    SetWindowTextW(field, L"1601 ");
    SendMessageW(field, EM_SETSEL, 5, 5);
    {
        ClipboardSession clipboard(nullptr);
        ASSERT_TRUE(clipboard.IsOpen());
        EmptyClipboard();
        const std::wstring lines = L"5448\r\n3630\t1602\n1603\r";
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (lines.size() + 1) * sizeof(wchar_t));
        std::memcpy(GlobalLock(block), lines.c_str(), (lines.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
        ASSERT_TRUE(SetClipboardData(CF_UNICODETEXT, block));
    }
    SendMessageW(field, WM_PASTE, 0, 0);
    PumpMessages();
    EXPECT_EQ(Shown(IDC_DETAIL_CODE), u"1601 5448 3630 1602 1603 ");
    EXPECT_EQ(Shown(IDC_DETAIL_RESULT), u"字符: 啊中木阿埃");
    // And it is one step of the box's undo, as its own paste is.
    SendMessageW(field, EM_UNDO, 0, 0);
    EXPECT_EQ(Shown(IDC_DETAIL_CODE), u"1601 ");
}

// What the field cannot hand on whole keeps Insert disabled and says why: a
// zero, which the characters box cannot hold, and a paste longer than the
// field, cut by its edit control, from the group where the cut fell.
TEST_F(DetailsOfSubject, TheCodeFieldRefusesWhatItCannotInsertWhole) {
    m_subject.form = zentab::Form{zentab::CodeType::QuWei, zentab::Radix::Decimal};
    ShowCharacter(u"A", 0);
    HWND field = GetDlgItem(m_hWnd, IDC_DETAIL_CODE);
    HWND insert = GetDlgItem(m_hWnd, IDC_DETAIL_INSERT);
    std::wstring paste;
    for (int i = 0; i < 3000; ++i) {
        paste += L"5448  ";
    }
    const struct {
        const wchar_t* name;
        std::wstring field;
        std::u16string result;
    } cases[] = {
        {L"zero", L"U+0041 U+0000 U+0042", u"第 2 组 \"U+0000\" 是空字符 U+0000，字符框无法容纳"},
        // 16,384 characters are 2,730 groups of six and four digits more.
        {L"long paste", paste,
         u"粘贴的内容超过代码框的 16384 个字符，从第 2731 组起被截掉，没有插入。请分几次粘贴"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_subject.inserted.clear();
        SetWindowTextW(field, L"");
        SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.field.c_str()));
        PumpMessages();
        EXPECT_EQ(Shown(IDC_DETAIL_RESULT), c.result);
        EXPECT_FALSE(IsWindowEnabled(insert));
        SendMessageW(m_hWnd, WM_COMMAND, IDOK, 0);
        PumpMessages();
        EXPECT_EQ(m_subject.inserted, "");
    }
    EXPECT_EQ(GetWindowTextLengthW(field), 16384);
}

// Each code stands whole in its column, the four-byte ones too, whose binary
// values are the longest.
TEST_F(DetailsOfSubject, EachCodeStandsInItsColumn) {
    for (const std::u16string& character :
         {std::u16string(u"\U0001F600"), std::u16string(u"\u4E2D"), std::u16string(u"\uFBF9"),
          std::u16string(u"A")}) {
        SCOPED_TRACE(zentab::Utf16ToText(character));
        ShowCharacter(character, 0);
        ExpectGridInColumns(Panel());
    }
    // Every column stays where it was: moving the caret repaints values only.
    ShowCharacter(u"\u4E2D", 0);
    const RECT hex = Panel().GridColumnRect(zentab::Radix::Hex);
    ShowCharacter(u"\U0001F600", 0);
    const RECT after = Panel().GridColumnRect(zentab::Radix::Hex);
    EXPECT_EQ(hex.left, after.left);
    // A binary value cut to fit is copied whole, with the panel and alone.
    EXPECT_EQ(Cell(6, 0), u"11110000:10011111:10011000:10000000");
    const RECT cell = Panel().GridCellRect(zentab::CodeType::Utf8, zentab::Radix::Binary);
    const LPARAM point = MAKELPARAM(cell.left + 6, (cell.top + cell.bottom) / 2);
    HWND panel = GetDlgItem(m_hWnd, IDC_DETAIL_PANEL);
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(panel, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(Panel().Selected(), "11110000:10011111:10011000:10000000");
}

// A click selects one value whole; the arrow keys move to the next.
TEST_F(DetailsOfSubject, AClickSelectsOneValue) {
    ShowCharacter(u"\U0001F600", 0);
    HWND panel = GetDlgItem(m_hWnd, IDC_DETAIL_PANEL);
    // The hex column of the Unicode row.
    const RECT cell = Panel().GridCellRect(zentab::CodeType::Unicode, zentab::Radix::Hex);
    const LPARAM point = MAKELPARAM(cell.left + 6, (cell.top + cell.bottom) / 2);
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(panel, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(Panel().Selected(), "01F600");
    // The rows above have no value in this column.
    SendMessageW(panel, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Panel().Selected(), "01F600");
    SendMessageW(panel, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Panel().Selected(), "F09F9880");
    SendMessageW(panel, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(Panel().Selected(), "240:159:152:128");
    // Another character: the selection goes, as an edit box's does.
    ShowCharacter(u"\U0001F600A", 1);
    EXPECT_EQ(Panel().Selected(), "");
}

}  // namespace
