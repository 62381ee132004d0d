// The characters box shows a character its font lacks in a face that has it,
// whichever way the character came in, and gives the characters around it
// the box's own font back.
#include "win/font_fallback.h"

#include <string>

#include "res/resource.h"
#include "tests/win/harness.h"
#include "win/clipboard.h"
#include "win/rich_edit.h"
#include "win/text.h"

namespace {

// The faces of the tests' prefix: Hanazono, Symbola and their stand-ins.
const char32_t kLacking[] = {0x1E9E /* ẞ */, 0x4DAE /* 䶮 */, 0x1F600 /* 😀 */, 0x20BB7 /* 𠮷 */};

class FontFallback : public MainWindowTest {
protected:
    HWND Box() { return Control(IDC_CHARACTERS); }
    HFONT BoxFont() { return reinterpret_cast<HFONT>(SendMessageW(Box(), WM_GETFONT, 0, 0)); }

    std::wstring FaceAt(size_t at, size_t units = 1) {
        CHARRANGE range{static_cast<LONG>(at), static_cast<LONG>(at + units)};
        SendMessageW(Box(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        SendMessageW(Box(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return (format.dwMask & CFM_FACE) ? format.szFaceName : L"(mixed)";
    }
    std::wstring OwnFace() {
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        SendMessageW(Box(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        return format.szFaceName;
    }
    // The face each character of the box should be in, by the box's font.
    void ExpectFaces(const std::u32string& text) {
        size_t at = 0;
        for (char32_t c : text) {
            const size_t units = c > 0xFFFF ? 2 : 1;
            const wchar_t* face = CFontFallback::FaceFor(BoxFont(), c);
            EXPECT_EQ(FaceAt(at, units), face ? face : OwnFace())
                << "U+" << std::hex << static_cast<unsigned>(c) << " at " << std::dec << at;
            at += units;
        }
    }
};

TEST_F(FontFallback, ThePrefixHasAFaceForEachCharacterTheBoxsFontLacks) {
    for (char32_t c : kLacking) {
        EXPECT_NE(CFontFallback::FaceFor(BoxFont(), c), nullptr) << std::hex << c;
    }
    // Those of the box's font, controls and a character no face has keep the box's font.
    for (char32_t c : {U'A', U'\u4E2D', U'\uD55C', U'\r', U'\u0378'}) {
        EXPECT_EQ(CFontFallback::FaceFor(BoxFont(), c), nullptr) << std::hex << c;
    }
}

TEST_F(FontFallback, EveryWayInGivesTheFaces) {
    const std::u32string text = U"A\u1E9E\u4E2D\u4DAE\U0001F600\U00020BB7b";
    const std::string bytes = Cp936(
        "A\xE1\xBA\x9E\xE4\xB8\xAD\xE4\xB6\xAE\xF0\x9F\x98\x80\xF0\xA0\xAE\xB7"
        "b");
    // Typed, one unit at a time: each character after another face gets its own.
    SetFocus(Box());
    TypeText(Box(),
             "A\xE1\xBA\x9E\xE4\xB8\xAD\xE4\xB6\xAE\xF0\x9F\x98\x80\xF0\xA0\xAE\xB7"
             "b");
    PumpMessages();
    ExpectFaces(text);
    // Put in by the window, as the palette and the details do, and as a paste does.
    Command(ID_CLEAR_CHARACTERS);
    Main().InsertCharacters(bytes);
    PumpMessages();
    ExpectFaces(text);
    // A whole new text, by the paste command.
    Command(ID_CLEAR_CHARACTERS);
    ASSERT_TRUE(CClipboard(Main()).WriteText(bytes));
    Command(ID_PASTE_CHARACTERS);
    PumpMessages();
    EXPECT_EQ(Main().Characters(), bytes);
    ExpectFaces(text);
}

TEST_F(FontFallback, ACharacterTypedOverAnotherFaceTakesTheBoxsFont) {
    SetFocus(Box());
    TypeText(Box(), "a\xF0\x9F\x98\x80z");
    PumpMessages();
    // Over the emoji, which the rich edit would give its face.
    SendMessageW(Box(), EM_SETSEL, 1, 3);
    TypeText(Box(), "x");
    PumpMessages();
    ExpectFaces(U"axz");
    // After it, where the rich edit continues its face.
    SendMessageW(Box(), EM_SETSEL, 3, 3);
    TypeText(Box(), "\xF0\x9F\x98\x80y");
    PumpMessages();
    ExpectFaces(U"axz\U0001F600y");
}

// A change with more runs than a change may format gives the faces to those
// nearest the caret, which after a paste is at its end.
TEST_F(FontFallback, AChangeOfManyRunsGivesFacesNearTheCaretFirst) {
    const size_t runs = CFontFallback::kMostRuns + 200;
    std::string text;
    for (size_t i = 0; i < runs; ++i) {
        text += Cp936("a\xF0\x9F\x98\x80");
    }
    Main().InsertCharacters(text);
    PumpMessages();
    const size_t length = runs * 3;
    ASSERT_EQ(Main().Document().CharacterCount(), length);
    const std::wstring emoji = CFontFallback::FaceFor(BoxFont(), 0x1F600);
    EXPECT_EQ(FaceAt(length - 2, 2), emoji);
    EXPECT_EQ(FaceAt(length - 3 * CFontFallback::kMostRuns + 1, 2), emoji);
    EXPECT_EQ(FaceAt(1, 2), OwnFace());
}

// The faces are steps of the rich edit's undo: an undo goes past them to the text.
TEST_F(FontFallback, UndoTakesTheTextAwayAndRedoBringsItBackWithItsFaces) {
    struct Way {
        const char* name;
        void (*undo)(HWND box);
    };
    const Way ways[] = {
        {"EM_UNDO", [](HWND box) { SendMessageW(box, EM_UNDO, 0, 0); }},
        {"WM_UNDO", [](HWND box) { SendMessageW(box, WM_UNDO, 0, 0); }},
        {"Ctrl+Z", [](HWND box) { PressKeyIn(box, 'Z', true); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Command(ID_CLEAR_CHARACTERS);
        SetFocus(Box());
        TypeText(Box(), "b");
        Main().InsertCharacters(Cp936("a\xF0\x9F\x98\x80"));
        PumpMessages();
        way.undo(Box());
        PumpMessages();
        EXPECT_EQ(WindowText(Box()), L"b");
        EXPECT_EQ(Main().Characters(), "b");
        SendMessageW(Box(), EM_REDO, 0, 0);
        PumpMessages();
        EXPECT_EQ(Main().Characters(), Cp936("ba\xF0\x9F\x98\x80"));
        ExpectFaces(U"ba\U0001F600");
    }
    // A typed emoji goes with its face in one step too.
    Command(ID_CLEAR_CHARACTERS);
    TypeText(Box(), "\xF0\x9F\x98\x80");
    PumpMessages();
    SendMessageW(Box(), EM_UNDO, 0, 0);
    PumpMessages();
    EXPECT_EQ(Main().Characters(), "");
}

}  // namespace
