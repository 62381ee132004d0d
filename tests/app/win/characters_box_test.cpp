// The characters box is a rich edit: its text and positions are an edit
// box's (CR LF, two units a break), it reports the edits it can know, pastes
// only text, hands a drop of files to the window, and takes what an input
// method commits as typed characters.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "res/resource.h"
#include "tests/win/harness.h"
#include "win/handles.h"
#include "win/long_work.h"
#include "win/rich_edit.h"
#include "win/text.h"

namespace {

class CharactersBox : public MainWindowTest {
protected:
    HWND Box() { return Control(IDC_CHARACTERS); }
    std::wstring BoxText() { return WindowText(Box()); }

    void SetBoxText(const wchar_t* text) {
        SetWindowTextW(Box(), text);
        PumpMessages();
    }
    void Select(DWORD start, DWORD end) {
        SendMessageW(Box(), EM_SETSEL, start, end);
        PumpMessages();
    }
    std::pair<DWORD, DWORD> Selection() {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(Box(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    // A key as the keyboard gives it, through the program's loop, with Ctrl
    // or Shift held when asked.
    void PressKey(UINT key, bool control = false, bool shift = false) {
        PressKeyIn(Box(), key, control, shift);
    }

    static void PutText(const std::wstring& text, UINT otherFormat = 0, const char* other = "") {
        ClipboardSession clipboard(nullptr);
        ASSERT_TRUE(clipboard.IsOpen());
        EmptyClipboard();
        auto put = [](UINT format, const void* data, size_t size) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
            std::memcpy(GlobalLock(block), data, size);
            GlobalUnlock(block);
            SetClipboardData(format, block);
        };
        if (!text.empty())
            put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        if (otherFormat)
            put(otherFormat, other, std::strlen(other) + 1);
    }
};

TEST_F(CharactersBox, IsTheNewestRichEditInRichTextWithoutALimit) {
    wchar_t name[32] = {};
    GetClassNameW(Box(), name, 32);
    EXPECT_EQ(_wcsicmp(name, MSFTEDIT_CLASS), 0) << name;
    EXPECT_NE(SendMessageW(Box(), EM_GETTEXTMODE, 0, 0) & TM_RICHTEXT, 0);
    // The rich edit's default limit would stop at 32K characters.
    std::wstring many;
    for (int line = 0; line < 1000; ++line) many += std::wstring(38, L'\u4E2D') + L"\r\n";
    SendMessageW(Box(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(many.c_str()));
    PumpMessages();
    EXPECT_EQ(GetWindowTextLengthW(Box()), 40000);
    EXPECT_EQ(Main().Characters().size(), 78000u);
}

// The scroll bar is always there, disabled while the text fits, as the codes
// box's is: the text never re-wraps when the bar comes, and both boxes have
// the same width for their text. So also in the new control that a long
// text gives way to.
TEST_F(CharactersBox, HasItsScrollBarAlwaysDisabledWhileTheTextFits) {
    const auto shown = [](HWND box) {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        GetScrollBarInfo(box, OBJID_VSCROLL, &info);
        return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
    };
    // Wine's GetScrollBarInfo judges the state by the range alone; asked for
    // the state that the bar has already, EnableScrollBar changes nothing and
    // says so.
    const auto disabled = [](HWND box) {
        if (!EnableScrollBar(box, SB_VERT, ESB_DISABLE_BOTH)) {
            return true;
        }
        EnableScrollBar(box, SB_VERT, ESB_ENABLE_BOTH);
        return false;
    };
    const auto expectFits = [&](bool fits, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(shown(Box()));
        EXPECT_EQ(disabled(Box()), fits);
    };
    // Taller than the box, and short enough to stay in the same control.
    std::wstring lines;
    for (int line = 0; line < 40; ++line) lines += L"\u6587\r\n";
    std::wstring many;
    for (int line = 0; line < 1000; ++line) many += std::wstring(38, L'\u6587') + L"\r\n";
    SetBoxText(L"ab");
    expectFits(true, "first start");
    RECT characters{}, codes{};
    GetClientRect(Box(), &characters);
    GetClientRect(Control(IDC_CODES), &codes);
    EXPECT_EQ(characters.right, codes.right);
    SetBoxText(lines.c_str());
    expectFits(false, "overflowing");
    SetBoxText(L"ab");
    expectFits(true, "short again");
    // The new control that a long text gives way to.
    SetBoxText(many.c_str());
    expectFits(false, "long");
    Command(ID_CLEAR_CHARACTERS);
    PumpMessages();
    expectFits(true, "new control");
    SetBoxText(lines.c_str());
    expectFits(false, "new control overflowing");
}

// A long text gives way to a new one in a new control (Wine's rich edit
// takes minutes to delete a megabyte): the box keeps its place, tab order,
// font, focus and ways.
TEST_F(CharactersBox, ALongTextGivesWayAsInAnEditBox) {
    std::wstring many;
    for (int line = 0; line < 1000; ++line) many += std::wstring(38, L'\u6587') + L"\r\n";
    SetBoxText(many.c_str());
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(Box(), WM_GETFONT, 0, 0));
    RECT before{};
    GetWindowRect(Box(), &before);
    SetFocus(Box());
    Command(ID_CLEAR_CHARACTERS);
    EXPECT_EQ(BoxText(), L"");
    EXPECT_EQ(Text(IDC_CODES), "");
    EXPECT_EQ(GetFocus(), Box());
    EXPECT_EQ(GetNextDlgTabItem(Main().m_hWnd, Box(), FALSE), Control(IDC_CODES));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Box(), WM_GETFONT, 0, 0)), font);
    EXPECT_NE(SendMessageW(Box(), EM_GETTEXTMODE, 0, 0) & TM_RICHTEXT, 0);
    RECT after{};
    GetWindowRect(Box(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    TypeText(Box(), "\xE4\xB8\xAD");
    PumpMessages();
    EXPECT_EQ(Text(IDC_CODES), "D6D0 ");
    EXPECT_EQ(Inside().Characters().LastEditHint().has_value(), true);
}

// A new whole text goes into a twin that then takes the box's place. With
// the focus in the box, the caret stands at the text's start as after any
// new text, and nothing is selected: a key typed next must not replace it
// all, nor the codes box show every code selected.
TEST_F(CharactersBox, ANewWholeTextInTheFocusedBoxIsNotSelected) {
    SetBoxText(L"old");
    SetFocus(Box());
    Select(1, 1);
    PutText(L"new \u4E2D\u6587");
    Command(ID_PASTE_CHARACTERS);
    PumpMessages();
    EXPECT_EQ(BoxText(), L"new \u4E2D\u6587");
    EXPECT_EQ(GetFocus(), Box());
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
    EXPECT_EQ(Main().Selection().start, 0u);
    EXPECT_EQ(Main().Selection().end, 0u);
}

TEST_F(CharactersBox, TextAndPositionsCountALineBreakAsTwoUnits) {
    Click(IDC_TYPE_UNICODE);
    Click(IDC_RADIX_HEX);
    SetBoxText(L"ab\r\ncd\r\n\r\nef");
    EXPECT_EQ(BoxText(), L"ab\r\ncd\r\n\r\nef");
    EXPECT_EQ(GetWindowTextLengthW(Box()), 12);

    Select(4, 4);  // before c
    EXPECT_EQ(Selection(), std::make_pair(DWORD{4}, DWORD{4}));
    TypeText(Box(), "x");
    PumpMessages();
    EXPECT_EQ(BoxText(), L"ab\r\nxcd\r\n\r\nef");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{5}, DWORD{5}));

    CHARRANGE range{11, 13};  // e f, after two more breaks
    SendMessageW(Box(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    range = {};
    SendMessageW(Box(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.cpMin, 11);
    EXPECT_EQ(range.cpMax, 13);
    // The codes of e and f are the ones selected.
    DWORD codesStart = 0;
    DWORD codesEnd = 0;
    SendMessageW(Control(IDC_CODES), EM_GETSEL, reinterpret_cast<WPARAM>(&codesStart),
                 reinterpret_cast<LPARAM>(&codesEnd));
    std::wstring codes = WindowText(Control(IDC_CODES));
    EXPECT_EQ(codes.substr(codesStart, codesEnd - codesStart), L"0065 0066");

    SendMessageW(Box(), EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{13}));
}

// Selecting all, or past the end, stops at the text's end: the rich edit's
// closing paragraph mark is never selected, which Wine would draw as a block,
// even in the empty box that the dialog selects as it gives it the focus.
TEST_F(CharactersBox, ASelectionStopsAtTheTextsEnd) {
    const struct {
        const wchar_t* text;
        LPARAM end;
        DWORD selectedEnd;
    } cases[] = {
        {L"", -1, 0}, {L"", 5, 0}, {L"ab", -1, 2}, {L"ab", 99, 2}, {L"a\r\nb", -1, 4},
    };
    for (const auto& c : cases) {
        SetBoxText(c.text);
        SendMessageW(Box(), EM_SETSEL, 0, c.end);
        EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, c.selectedEnd)) << c.end;
        // What the control itself holds selected, past the layer's mapping.
        auto control = reinterpret_cast<WNDPROC>(GetClassLongPtrW(Box(), GCLP_WNDPROC));
        CHARRANGE range{};
        CallWindowProcW(control, Box(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        GETTEXTLENGTHEX how{GTL_PRECISE | GTL_NUMCHARS, 1200};
        LRESULT length =
            CallWindowProcW(control, Box(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0);
        EXPECT_EQ(range.cpMax, length) << c.end;
    }
}

// A rich edit can hold no lone CR or LF: each is a line break, and the
// codes say so.
TEST_F(CharactersBox, ALoneCrOrLfPastedBecomesALineBreak) {
    Click(IDC_TYPE_UNICODE);
    Click(IDC_RADIX_HEX);
    PutText(L"a\nb\rc");
    Command(ID_PASTE_CHARACTERS);
    EXPECT_EQ(BoxText(), L"a\r\nb\r\nc");
    EXPECT_EQ(Text(IDC_CODES), "0061 000D 000A 0062 000D 000A 0063 ");
}

struct EditCase {
    const char* name;
    const wchar_t* before;
    DWORD start;  // selection before the edit
    DWORD end;
    void (*edit)(CharactersBox& test);
    bool known;  // whether the box reports what it replaced
};

class Edits : public CharactersBox, public ::testing::WithParamInterface<EditCase> {
public:
    using CharactersBox::PressKey;
    using CharactersBox::PutText;
    HWND BoxWindow() { return Box(); }
};

Edits& As(CharactersBox& test) {
    return static_cast<Edits&>(test);
}

// The reported edit, applied to the text before it, gives the text after it.
TEST_P(Edits, AreReportedExactlyOrNotAtAll) {
    const EditCase& c = GetParam();
    SetBoxText(c.before);
    Select(c.start, c.end);
    c.edit(*this);
    PumpMessages();
    std::wstring after = BoxText();
    ASSERT_NE(after, c.before);
    std::optional<CCharactersBox::EditHint> hint = Inside().Characters().LastEditHint();
    ASSERT_EQ(hint.has_value(), c.known);
    if (!hint)
        return;
    std::string text = Narrow(c.before);
    ASSERT_LE(hint->begin, hint->end);
    ASSERT_LE(hint->end, text.size());
    // Every character is one unit, and one or two bytes; the test texts'
    // characters before the edit are one byte each.
    text.replace(hint->begin, hint->end - hint->begin, hint->inserted);
    EXPECT_EQ(text, Narrow(after));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Edits,
    ::testing::Values(
        EditCase{"TypedAtTheEnd", L"ab\r\ncd", 6, 6,
                 [](CharactersBox& t) { TypeText(As(t).BoxWindow(), "\xE4\xB8\xAD"); }, true},
        EditCase{"TypedOverABreak", L"ab\r\ncd", 1, 5,
                 [](CharactersBox& t) { TypeText(As(t).BoxWindow(), "x"); }, true},
        EditCase{"BackspaceJoinsTwoLines", L"ab\r\ncd", 4, 4,
                 [](CharactersBox& t) { As(t).PressKey(VK_BACK); }, true},
        EditCase{"DeleteAtALineEnd", L"ab\r\ncd", 2, 2,
                 [](CharactersBox& t) { As(t).PressKey(VK_DELETE); }, true},
        EditCase{"ControlEnter", L"abcd", 2, 2,
                 [](CharactersBox& t) { As(t).PressKey(VK_RETURN, true); }, true},
        EditCase{"PastedLinesOverASelection", L"ab\r\ncd", 1, 5,
                 [](CharactersBox& t) {
                     Edits::PutText(L"x\r\ny\r\n");
                     As(t).PressKey('V', true);
                 },
                 true},
        EditCase{"CutWithShiftDelete", L"ab\r\ncd", 0, 5,
                 [](CharactersBox& t) { As(t).PressKey(VK_DELETE, false, true); }, true},
        EditCase{"InputMethodCharacter", L"ab", 1, 1,
                 [](CharactersBox& t) {
                     SendMessageW(As(t).BoxWindow(), WM_IME_CHAR, 0x6C49, 1);
                     PumpMessages();
                 },
                 true},
        // Undo and redo put back what they like: the window must compare.
        EditCase{"Redo", L"ab", 2, 2,
                 [](CharactersBox& t) {
                     TypeText(As(t).BoxWindow(), "xy");
                     SendMessageW(As(t).BoxWindow(), EM_UNDO, 0, 0);
                     SendMessageW(As(t).BoxWindow(), EM_REDO, 0, 0);
                 },
                 false}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// An edit that takes out a long selection leaves the rest in a new control:
// Wine's rich edit takes minutes to delete a megabyte itself. The box, the
// codes and the caret then stand as after the control's own edit, and the
// edit is reported exactly, so the codes are not built again whole.
class LongSelectionEdits;
struct LongSelectionCase {
    const char* name;
    void (*edit)(LongSelectionEdits& test);
    const wchar_t* inserted;
};

class LongSelectionEdits : public CharactersBox,
                           public ::testing::WithParamInterface<LongSelectionCase> {
public:
    using CharactersBox::PressKey;
    using CharactersBox::PutText;
    HWND BoxWindow() { return Box(); }
};

TEST_P(LongSelectionEdits, LeaveTheRestInANewControl) {
    const LongSelectionCase& c = GetParam();
    Click(IDC_TYPE_UNICODE);
    Click(IDC_RADIX_HEX);
    std::wstring middle;
    for (int line = 0; line < 1000; ++line) middle += std::wstring(38, L'\u6587') + L"\r\n";
    SetBoxText((L"ab\r\n" + middle + L"cd").c_str());
    HWND before = Box();
    SetFocus(Box());
    Select(4, static_cast<DWORD>(4 + middle.size()));
    c.edit(*this);
    PumpMessages();
    const std::wstring expected = L"ab\r\n" + std::wstring(c.inserted) + L"cd";
    EXPECT_EQ(BoxText(), expected);
    EXPECT_NE(Box(), before);
    EXPECT_EQ(GetFocus(), Box());
    EXPECT_EQ(Inside().Characters().LastEditHint().has_value(), true);
    EXPECT_EQ(Main().Characters(), Narrow(expected));
    std::string codes = "0061 0062 000D 000A ";
    for (wchar_t unit : std::wstring(c.inserted)) {
        char group[8];
        std::snprintf(group, sizeof group, "%04X ", static_cast<unsigned>(unit));
        codes += group;
    }
    EXPECT_EQ(Text(IDC_CODES), codes + "0063 0064 ");
    const DWORD caret = static_cast<DWORD>(4 + std::wcslen(c.inserted));
    EXPECT_EQ(Selection(), std::make_pair(caret, caret));
    // The next key is followed as any other.
    TypeText(Box(), "x");
    PumpMessages();
    EXPECT_EQ(Main().Characters(), Narrow(L"ab\r\n" + std::wstring(c.inserted) + L"xcd"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LongSelectionEdits,
    ::testing::Values(
        LongSelectionCase{"Delete", [](LongSelectionEdits& t) { t.PressKey(VK_DELETE); }, L""},
        LongSelectionCase{"Backspace", [](LongSelectionEdits& t) { t.PressKey(VK_BACK); }, L""},
        LongSelectionCase{"ControlX", [](LongSelectionEdits& t) { t.PressKey('X', true); }, L""},
        LongSelectionCase{
            "MenuDelete",
            [](LongSelectionEdits& t) { SendMessageW(t.BoxWindow(), WM_CLEAR, 0, 0); }, L""},
        LongSelectionCase{"TypedOver",
                          [](LongSelectionEdits& t) { TypeText(t.BoxWindow(), "\xE4\xB8\xAD"); },
                          L"\u4E2D"},
        LongSelectionCase{"PastedOver",
                          [](LongSelectionEdits& t) {
                              LongSelectionEdits::PutText(L"p\r\nq");
                              t.PressKey('V', true);
                          },
                          L"p\r\nq"}),
    [](const ::testing::TestParamInfo<LongSelectionCase>& info) { return info.param.name; });

// A long rest goes into the new control a piece at a time, with the window
// answering and its progress shown; Escape meanwhile leaves the box, the
// owner and the codes as they were.
struct EscapeAtFirstProgress : CTaskbarProgress {
    explicit EscapeAtFirstProgress(HWND box) : box(box) { SetTaskbarProgress(this); }
    ~EscapeAtFirstProgress() override { SetTaskbarProgress(nullptr); }
    DWORD Delay() const override { return 0; }
    void Show(HWND, std::uint64_t done, std::uint64_t total) override {
        ++shown;
        if (box && total && done < total) {
            PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
            box = nullptr;
        }
    }
    HWND box;
    int shown = 0;
};

TEST_F(CharactersBox, ALongRestGoesInPiecesAndEscapeCancelsTheEdit) {
    std::wstring kept;
    for (int line = 0; line < 1000; ++line) kept += std::wstring(38, L'\u6587') + L"\r\n";
    std::wstring removed;
    for (int line = 0; line < 4000; ++line) removed += std::wstring(38, L'\u4E2D') + L"\r\n";
    const std::wstring before = kept + removed;
    PutText(before);
    Command(ID_PASTE_CHARACTERS);
    ASSERT_EQ(GetWindowTextLengthW(Box()), static_cast<int>(before.size()));
    const std::string codes = Text(IDC_CODES);
    SetFocus(Box());
    const auto from = static_cast<DWORD>(kept.size());
    const auto to = static_cast<DWORD>(before.size());

    {
        EscapeAtFirstProgress progress(Box());
        Select(from, to);
        PressKey(VK_DELETE);
        PumpMessages();
        EXPECT_EQ(progress.box, nullptr) << "no progress while the rest went in";
    }
    EXPECT_EQ(GetWindowTextLengthW(Box()), static_cast<int>(before.size()));
    EXPECT_TRUE(Main().Characters() == Narrow(before));
    EXPECT_TRUE(Text(IDC_CODES) == codes);

    EscapeAtFirstProgress progress(nullptr);
    Select(from, to);
    PressKey(VK_DELETE);
    PumpMessages();
    EXPECT_GT(progress.shown, 1);
    EXPECT_TRUE(BoxText() == kept);
    EXPECT_TRUE(Main().Characters() == Narrow(kept));
    EXPECT_EQ(Inside().Characters().LastEditHint().has_value(), true);
    EXPECT_EQ(Selection(), std::make_pair(from, from));
    EXPECT_EQ(GetFocus(), Box());
}

// The new control that a long edit leaves has nothing to undo; the box
// keeps what the edit took out, and one undo puts it back the same way, as
// the window's edit of the box, with the codes and the selection as before.
class LongEditUndo : public CharactersBox {
protected:
    void SetUp() override {
        CharactersBox::SetUp();
        for (int line = 0; line < 1000; ++line) middle += std::wstring(38, L'\u6587') + L"\r\n";
        before = L"ab\r\n" + middle + L"cd";
        PutText(before);
        Command(ID_PASTE_CHARACTERS);
        ASSERT_TRUE(Main().Characters() == Narrow(before));
        codes = Text(IDC_CODES);
        ASSERT_FALSE(codes.empty());
        SetFocus(Box());
    }
    OpenMenu ChooseFromMenu(bool undo) {
        auto open = [&] {
            SendMessageW(Box(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Box()),
                         MAKELPARAM(-1, -1));
        };
        const UINT id = UndoId(ReadOpenMenu(open));
        return ReadOpenMenu(open, undo ? id : 0);
    }
    static UINT UndoId(const OpenMenu& menu) { return menu.Has(EM_UNDO) ? EM_UNDO : WM_UNDO; }
    void ExpectBefore(DWORD start, DWORD end) {
        EXPECT_TRUE(BoxText() == before);
        EXPECT_TRUE(Main().Characters() == Narrow(before));
        EXPECT_TRUE(Text(IDC_CODES) == codes);
        EXPECT_EQ(Selection(), std::make_pair(start, end));
        EXPECT_EQ(Main().Selection().start, std::size_t{start});
        EXPECT_EQ(Main().Selection().end, std::size_t{end});
        EXPECT_EQ(GetFocus(), Box());
    }

    std::wstring middle;
    std::wstring before;
    std::string codes;
};

TEST_F(LongEditUndo, SelectAllDeleteIsUndoneAndRedoneWithTheKeys) {
    const auto all = static_cast<DWORD>(before.size());
    Select(0, all);
    PressKey(VK_DELETE);
    ASSERT_EQ(BoxText(), L"");
    ASSERT_EQ(Main().Characters(), "");
    EXPECT_NE(SendMessageW(Box(), EM_CANUNDO, 0, 0), 0);
    PressKey('Z', true);
    ExpectBefore(0, all);
    // Followed from the box's report, not found by comparing the texts.
    EXPECT_TRUE(Inside().Characters().LastEditHint().has_value());
    EXPECT_NE(SendMessageW(Box(), EM_CANREDO, 0, 0), 0);
    PressKey('Y', true);
    EXPECT_EQ(BoxText(), L"");
    EXPECT_EQ(Main().Characters(), "");
    EXPECT_EQ(Text(IDC_CODES), "");
    PressKey('Z', true);
    ExpectBefore(0, all);
}

TEST_F(LongEditUndo, ACutIsUndoneFromTheMenu) {
    const auto from = static_cast<DWORD>(4);
    const auto to = static_cast<DWORD>(4 + middle.size());
    Select(from, to);
    PressKey('X', true);
    ASSERT_EQ(BoxText(), L"ab\r\ncd");
    OpenMenu menu = ChooseFromMenu(true);
    EXPECT_TRUE(menu.Enabled(UndoId(menu)));
    PumpMessages();
    ExpectBefore(from, to);
    // The text is the clipboard's still.
    EXPECT_EQ(WindowText(Box()).substr(4, middle.size()), middle);
}

// A later edit is the control's own to undo, and the control's undo stops
// where the long edit left a new control.
TEST_F(LongEditUndo, ALaterEditIsUndoneAloneAndTheLongOneStays) {
    Select(4, static_cast<DWORD>(4 + middle.size()));
    PressKey(VK_DELETE);
    TypeText(Box(), "x");
    PumpMessages();
    ASSERT_EQ(BoxText(), L"ab\r\nxcd");
    PressKey('Z', true);
    EXPECT_EQ(BoxText(), L"ab\r\ncd");
    EXPECT_EQ(Main().Characters(), "ab\r\ncd");
    EXPECT_EQ(SendMessageW(Box(), EM_CANUNDO, 0, 0), 0);
    PressKey('Z', true);
    EXPECT_EQ(BoxText(), L"ab\r\ncd");
    EXPECT_EQ(Main().Characters(), "ab\r\ncd");
    EXPECT_EQ(Text(IDC_CODES), Main().Codes());
    OpenMenu menu = ChooseFromMenu(false);
    EXPECT_FALSE(menu.Enabled(UndoId(menu)));
}

// The old text goes back into a twin a piece at a time; Escape meanwhile
// leaves the box as the deletion left it, still able to undo it.
TEST_F(LongEditUndo, EscapeDuringTheUndoKeepsTheDeletion) {
    const auto all = static_cast<DWORD>(before.size());
    Select(0, all);
    PressKey(VK_DELETE);
    ASSERT_EQ(BoxText(), L"");
    {
        EscapeAtFirstProgress progress(Box());
        PressKey('Z', true);
        PumpMessages();
        EXPECT_EQ(progress.box, nullptr) << "no progress while the old text went in";
    }
    EXPECT_EQ(BoxText(), L"");
    EXPECT_EQ(Main().Characters(), "");
    EXPECT_EQ(Text(IDC_CODES), "");
    PressKey('Z', true);
    ExpectBefore(0, all);
}

TEST_F(CharactersBox, PastesOnlyText) {
    SetBoxText(L"keep");
    Select(4, 4);
    // Formatting that another program offers beside the text stays behind.
    PutText(L"plain", RegisterClipboardFormatW(L"Rich Text Format"), "{\\rtf1 {\\b bold}}");
    PressKey('V', true);
    EXPECT_EQ(BoxText(), L"keepplain");
    // A clipboard without text pastes nothing, with any key.
    PutText(L"", RegisterClipboardFormatW(L"Rich Text Format"), "{\\rtf1 {\\b bold}}");
    PressKey(VK_INSERT, false, true);
    SendMessageW(Box(), WM_PASTE, 0, 0);
    PumpMessages();
    EXPECT_EQ(BoxText(), L"keepplain");
    EXPECT_EQ(Text(IDC_CODES), Main().Codes());
}

// Wine's input method support cannot be driven here; what can be is that
// the composition stays out of the text and the committed characters go in
// as typed ones, with their codes.
TEST_F(CharactersBox, InputMethodMessagesLeaveOnlyCommittedCharacters) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    SetFocus(Box());
    SendMessageW(Box(), WM_IME_STARTCOMPOSITION, 0, 0);
    SendMessageW(Box(), WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    SendMessageW(Box(), WM_IME_ENDCOMPOSITION, 0, 0);
    PumpMessages();
    EXPECT_EQ(BoxText(), L"");
    for (wchar_t c : std::wstring(L"\u4E2D\u6587")) SendMessageW(Box(), WM_IME_CHAR, c, 1);
    PumpMessages();
    EXPECT_EQ(BoxText(), L"\u4E2D\u6587");
    EXPECT_EQ(Text(IDC_CODES), "D6D0 CEC4 ");
}

// The system's menu names Undo by EM_UNDO under Wine and by WM_UNDO on Windows.
UINT UndoId(const OpenMenu& menu) {
    return menu.Has(EM_UNDO) ? EM_UNDO : WM_UNDO;
}

TEST_F(CharactersBox, HasTheSystemsContextMenuOfAnEditBox) {
    struct Case {
        const char* name;
        DWORD start, end;
        bool clipboardText;
        std::vector<UINT> enabled;  // WM_UNDO for Undo, whichever id it has
    } cases[] = {
        {"NothingSelected", 2, 2, false, {WM_UNDO, EM_SETSEL}},
        {"PartSelected", 1, 2, true, {WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, EM_SETSEL}},
        {"AllSelected", 0, 3, false, {WM_UNDO, WM_CUT, WM_COPY, WM_CLEAR}},
    };
    TypeText(Box(), "abc");
    PumpMessages();
    ASSERT_NE(SendMessageW(Box(), EM_CANUNDO, 0, 0), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clipboardText) {
            PutText(L"x");
        } else {
            ClipboardSession clipboard(nullptr);
            EmptyClipboard();
        }
        Select(c.start, c.end);
        OpenMenu menu = ReadOpenMenu([&] {
            SendMessageW(Box(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Box()),
                         MAKELPARAM(-1, -1));
        });
        ASSERT_FALSE(menu.items.empty());
        ASSERT_TRUE(menu.Has(UndoId(menu)));
        for (auto [id, on] : menu.items) {
            UINT named = id == EM_UNDO ? WM_UNDO : id;
            bool expected = std::find(c.enabled.begin(), c.enabled.end(), named) != c.enabled.end();
            EXPECT_EQ(on, expected) << "item " << id;
        }
    }
    EXPECT_EQ(BoxText(), L"abc");
}

TEST_F(CharactersBox, TheContextMenusUndoTakesBackTheLastEdit) {
    // The codes of "", "x", "xy" and "xyz", to know those of what the undo leaves.
    std::vector<std::string> codes{Text(IDC_CODES)};
    for (const char* typed : {"x", "y", "z"}) {
        TypeText(Box(), typed);
        PumpMessages();
        codes.push_back(Text(IDC_CODES));
    }
    auto openMenu = [&](UINT choose) {
        return ReadOpenMenu(
            [&] {
                SendMessageW(Box(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Box()),
                             MAKELPARAM(-1, -1));
            },
            choose);
    };
    const UINT undo = UndoId(openMenu(0));
    OpenMenu menu = openMenu(undo);
    ASSERT_TRUE(menu.Enabled(undo));
    const std::wstring left = BoxText();
    ASSERT_LT(left.size(), 3u);
    EXPECT_EQ(left, std::wstring(L"xyz").substr(0, left.size()));
    EXPECT_EQ(Text(IDC_CODES), codes[left.size()]);
}

TEST_F(CharactersBox, AnswersWithTheFontItWasGivenAndItsMargins) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(Box(), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Inside().Characters().GetMargins(), EditBoxMargins(font));
    EXPECT_EQ(SendMessageW(Control(IDC_CODES), EM_GETMARGINS, 0, 0),
              static_cast<LRESULT>(EditBoxMargins(font)));
}

}  // namespace

namespace {

// A line longer than the box wraps before the scroll bar, whatever control
// holds the text: the first one, one a long text gave way to, and one that
// took a long rest a piece at a time; also after the box changes its size.
class CharactersBoxWrap : public CharactersBox {
protected:
    // The text's rectangle within the client area, and the last character
    // of the first line ending before its right edge.
    void ExpectWrapsInside(const char* step) {
        SCOPED_TRACE(step);
        HWND box = Box();
        ExpectFullLineWrapsInside(box);
        RECT client{};
        RECT text{};
        GetClientRect(box, &client);
        SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        EXPECT_EQ(text.left, client.left + 1) << "where a box without the bar starts";
    }
    void Resize(int wider) {
        RECT window{};
        GetWindowRect(Box(), &window);
        MapWindowPoints(nullptr, GetParent(Box()), reinterpret_cast<POINT*>(&window), 2);
        MoveWindow(Box(), window.left, window.top, window.right - window.left + wider,
                   window.bottom - window.top, TRUE);
        PumpMessages();
    }
    static std::wstring Lines(int count, wchar_t character) {
        std::wstring lines;
        for (int line = 0; line < count; ++line) lines += std::wstring(38, character) + L"\r\n";
        return lines;
    }
    const std::wstring line = std::wstring(40, L'\u4E2D');
};

TEST_F(CharactersBoxWrap, InTheFirstControlAndAtEverySize) {
    SetBoxText(line.c_str());
    ExpectWrapsInside("first");
    Resize(-20);
    ExpectWrapsInside("narrower");
    Resize(20);
    ExpectWrapsInside("wide again");
}

TEST_F(CharactersBoxWrap, InTheNewControlALongTextGivesWayTo) {
    SetBoxText(Lines(1000, L'\u6587').c_str());
    HWND before = Box();
    SetBoxText(line.c_str());
    ASSERT_NE(Box(), before);
    ExpectWrapsInside("new control");
    Resize(-20);
    ExpectWrapsInside("new control narrower");
}

TEST_F(CharactersBoxWrap, InTheControlThatTookALongRestInPieces) {
    const std::wstring kept = line + L"\r\n" + Lines(1000, L'\u6587');
    const std::wstring before = kept + Lines(4000, L'\u4E2D');
    PutText(before);
    Command(ID_PASTE_CHARACTERS);
    ASSERT_EQ(GetWindowTextLengthW(Box()), static_cast<int>(before.size()));
    HWND old = Box();
    SetFocus(Box());
    Select(static_cast<DWORD>(kept.size()), static_cast<DWORD>(before.size()));
    PressKey(VK_DELETE);
    PumpMessages();
    ASSERT_TRUE(BoxText() == kept);
    ASSERT_NE(Box(), old);
    SendMessageW(Box(), EM_SETSEL, 0, 0);
    SendMessageW(Box(), EM_SCROLLCARET, 0, 0);
    PumpMessages();
    ExpectWrapsInside("filled in pieces");
    Resize(-20);
    ExpectWrapsInside("filled in pieces narrower");
}

}  // namespace
