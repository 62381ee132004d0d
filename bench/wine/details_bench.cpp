// The character details window following the caret at the end of a 1 MiB
// text, under Wine:
//   tools/wine-run build/windows/bench/wine/details_bench.exe [MOVES]
// Each arrow key is timed until the main window and the details window are
// painted; the same moves without the details window give its share.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/code_dialog.h"
#include "app/details_link.h"
#include "bench/mixed_text.h"
#include "bench/wine/window_bench.h"
#include "res/resource.h"
#include "tests/win/main_window_inside.h"
#include "win/clipboard.h"

namespace {

// Left and Right in turn at the end of the text, so that every move changes
// the character at the caret.
std::vector<double> TimeMoves(CCodeDialog& main, HWND details, int count) {
    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    SetFocus(box);
    const LRESULT end = GetWindowTextLengthW(box);
    SendMessageW(box, EM_SETSEL, end - 2, end - 2);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    PaintNow(main.m_hWnd);
    if (details)
        PaintNow(details);
    Pump();
    std::vector<double> times, keys, paints;
    for (int i = 0; i < count; ++i) {
        const UINT key = i % 2 ? VK_LEFT : VK_RIGHT;
        const double start = Now();
        SendMessageW(box, WM_KEYDOWN, key, 1);
        SendMessageW(box, WM_KEYUP, key, 0xC0000001);
        const double keyed = Milliseconds(start);
        PaintNow(main.m_hWnd);
        const double mainPainted = Milliseconds(start);
        if (details)
            PaintNow(details);
        times.push_back(Milliseconds(start));
        keys.push_back(keyed);
        paints.push_back(mainPainted - keyed);
        Pump();
    }
    std::printf("  (the key handled: median %.1f ms; the main window painted: median %.1f ms)\n",
                Median(keys), Median(paints));
    return times;
}

void Report(const char* what, const std::vector<double>& times, double target) {
    std::printf("%s: median %.1f ms, worst %.1f ms (%zu moves%s)\n", what, Median(times),
                *std::max_element(times.begin(), times.end()), times.size(),
                target > 0 ? "; target 20 ms" : "");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int moves = argc > 1 ? _wtoi(argv[1]) : 40;
    setvbuf(stdout, nullptr, _IONBF, 0);
    IsolatedUserRegistry registry;
    CCodeDialog* main = StartMainWindow();
    if (!main)
        return 1;
    ChooseForm(*main, {zentab::CodeType::Gbk, zentab::Radix::Hex});
    const std::string text = Reflow(MixedText(1u << 20), 80);
    CClipboard(*main).WriteText(text);
    main->OnPasteCharacters();
    Pump();
    std::printf("details1m: %zu KiB of text, %zu KiB of codes\n", text.size() / 1024,
                main->Codes().size() / 1024);

    Report("  caret move, no details window", TimeMoves(*main, nullptr, moves), 0);
    main->OnCharacterDetails();
    Pump();
    HWND details =
        MainWindowInside(*main).Details() ? MainWindowInside(*main).Details()->m_hWnd : nullptr;
    if (!details) {
        std::fprintf(stderr, "details1m: the details window did not open\n");
        return 1;
    }
    Report("  caret move to the details window updated", TimeMoves(*main, details, moves), 20);

    StopMainWindow();
    return 0;
}
