// The text view on its own under Wine, at the codes box's size and font:
//   tools/wine-run build/windows/bench/wine/text_view_bench.exe [CHARACTER_BYTES]
// For a few forms of the codes of a mixed text (1 MiB by default): the whole
// code text set and laid out; one screen painted at the top and in the middle;
// one code group appended and one put in front, as the main window replaces
// only what differs; a selection moved and scrolled into view. Each first as
// an edit box is driven (UTF-16 text, the differing span found by reading the
// view back), then through the codes box's own calls (code page 936 bytes and
// byte offsets), with a selection at the very end right after a new text.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/win/box_font.h"
#include "bench/mixed_text.h"
#include "bench/wine/window_bench.h"
#include "render/codes.h"
#include "textview/win/codes_box.h"
#include "textview/win/text_view.h"
#include "win/controls.h"
#include "win/text.h"

namespace {

using zentab::CodeType;
using zentab::Radix;

struct Form {
    const char* name;
    zentab::Form form;
    size_t characterBytes;  // 0: the size given on the command line
    // A line break after about this many bytes; -1 keeps the text's own, 0
    // takes them all out.
    int lineBytes;
};

double RepaintTime(HWND view) {
    double start = Now();
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    GdiFlush();
    return Milliseconds(start);
}

// The same through the codes box's calls, in code page 936 bytes that an
// owner holds and changes, telling the box after each change.
void RunCodesBox(CCodesBox& box, const std::string& codes) {
    HWND view = box.m_hWnd;
    StringSource empty;
    box.Attach(empty);
    // With room to grow, as the window's document makes room before a change.
    StringSource owned;
    owned.Text().reserve(codes.size() + 64);
    owned.Text() = codes;
    double start = Now();
    bool taken = box.Attach(owned);
    RepaintTime(view);
    double set = Milliseconds(start);
    // Right after a new text, before the rest is laid out in idle time.
    start = Now();
    box.SelectCodes(codes.size() - 9, codes.size() - 1);
    RepaintTime(view);
    double selectEnd = Milliseconds(start);
    Pump();
    start = Now();
    owned.Text().append("01010101 ");
    box.CodesReplaced(codes.size(), codes.size(), 9);
    RepaintTime(view);
    double append = Milliseconds(start);
    start = Now();
    owned.Text().insert(0, "01010101 ");
    box.CodesReplaced(0, 0, 9);
    RepaintTime(view);
    double prepend = Milliseconds(start);
    std::vector<double> moves;
    const size_t size = codes.size() + 18;
    for (int i = 1; i <= 20; ++i) {
        size_t at = size * static_cast<size_t>(i) / 21;
        start = Now();
        box.SelectCodes(at, at + 12);
        RepaintTime(view);
        moves.push_back(Milliseconds(start));
    }
    std::sort(moves.begin(), moves.end());
    std::printf(
        "%-28s codes box: set and painted %6.1f ms%s, end selected at once %6.1f ms, group "
        "appended %4.1f ms, put in front %5.1f ms, selection moved: median %4.1f ms, worst %4.1f "
        "ms\n",
        "", set, taken ? "" : " (not taken)", selectEnd, append, prepend, moves[moves.size() / 2],
        moves.back());
    box.Attach(empty);
}

void Run(CEdit& edit, CCodesBox& box, const Form& form, size_t defaultBytes) {
    HWND view = edit.m_hWnd;
    size_t bytes = form.characterBytes ? form.characterBytes : defaultBytes;
    std::string characters = Reflow(MixedText(bytes), form.lineBytes);
    CodeText codes;
    RenderCodes(characters, codes, form.form);
    std::wstring wide = Widen(codes);

    SetWindowTextW(view, L"");
    double start = Now();
    SendMessageW(view, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    double set = Milliseconds(start);
    double paintTop = RepaintTime(view);
    LRESULT lines = SendMessageW(view, EM_GETLINECOUNT, 0, 0);
    SendMessageW(view, EM_LINESCROLL, 0, lines / 2);
    double paintMiddle = RepaintTime(view);
    std::printf(
        "%-28s %8zu KiB of text, %6zu KiB of codes, %7ld lines: set %6.1f ms, "
        "paint top %4.1f ms, middle %4.1f ms\n",
        form.name, characters.size() / 1024, wide.size() / 1024, static_cast<long>(lines), set,
        paintTop, paintMiddle);

    // The main window replaces only the span that differs.
    std::string appended = codes + "01010101 ";
    start = Now();
    edit.SetText(appended);
    double append = Milliseconds(start);
    std::string prepended = "01010101 " + codes;
    start = Now();
    edit.SetText(prepended);
    double prepend = Milliseconds(start);
    std::vector<double> moves;
    for (int i = 1; i <= 20; ++i) {
        size_t at = prepended.size() * static_cast<size_t>(i) / 21;
        start = Now();
        SendMessageW(view, EM_SETSEL, at, static_cast<LPARAM>(at + 12));
        SendMessageW(view, EM_SCROLLCARET, 0, 0);
        RepaintTime(view);
        moves.push_back(Milliseconds(start));
    }
    std::sort(moves.begin(), moves.end());
    std::printf(
        "%-28s group appended %5.1f ms, put in front %6.1f ms, "
        "selection moved and shown: median %4.1f ms, worst %4.1f ms\n",
        "", append, prepend, moves[moves.size() / 2], moves.back());
    SetWindowTextW(view, L"");
    RunCodesBox(box, codes);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    size_t bytes = argc > 1 ? static_cast<size_t>(_wtoi(argv[1])) : (1u << 20);
    setvbuf(stdout, nullptr, _IONBF, 0);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterTextView(instance))
        return 1;
    // The codes box's size in the main window.
    HWND frame = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 360, 160, nullptr,
                                 nullptr, instance, nullptr);
    HWND view = CreateWindowExW(WS_EX_STATICEDGE, kTextViewClass, L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0, 324, 143,
                                frame, nullptr, instance, nullptr);
    SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(BoxFont().get()), FALSE);
    // A second view, in the same place, for the codes box's own calls.
    HWND codesView = CreateWindowExW(WS_EX_STATICEDGE, kTextViewClass, L"",
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0, 324,
                                     143, frame, nullptr, instance, nullptr);
    SendMessageW(codesView, WM_SETFONT, reinterpret_cast<WPARAM>(BoxFont().get()), FALSE);
    Pump();

    const Form forms[] = {
        {"UTF-8 binary, 64 KiB", {CodeType::Utf8, Radix::Binary}, 64 * 1024, -1},
        {"UTF-8 binary, one paragraph", {CodeType::Utf8, Radix::Binary}, 64 * 1024, 0},
        {"zone/position decimal, 80", {CodeType::QuWei, Radix::Decimal}, 0, 80},
        {"GBK hex, one paragraph", {CodeType::Gbk, Radix::Hex}, 0, 0},
        {"UTF-16 binary", {CodeType::Utf16, Radix::Binary}, 0, -1},
        // A switch of the code type at 4 MiB.
        {"GBK hex, 4 MiB", {CodeType::Gbk, Radix::Hex}, 4u << 20, -1},
        {"UTF-16 binary, 4 MiB", {CodeType::Utf16, Radix::Binary}, 4u << 20, -1},
    };
    // Driven as the main window drives its codes box.
    CEdit edit;
    edit.SubclassWindow(view);
    CCodesBox box;
    box.SubclassWindow(codesView);
    for (const Form& form : forms) {
        Run(edit, box, form, bytes);
        Pump();
    }
    DestroyWindow(frame);
    Pump();
    return 0;
}
