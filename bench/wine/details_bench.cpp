// The character details window following the main window, under Wine:
//   tools/wine-run build/windows/bench/wine/details_bench.exe [MOVES] [ROUNDS] [KEYS]
// A caret move at the end of 1 MiB, timed until the main window and the
// details window are painted, with the details window open as a ratio to the
// same move with it closed, in ROUNDS rounds of MOVES moves each; then a
// keystroke at the end of 4 MiB with the details window closed and open
// (KEYS 0 leaves those out).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/win/code_dialog.h"
#include "app/win/details_link.h"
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
    if (details) {
        PaintNow(details);
    }
    Pump();
    std::vector<double> times, keys, paints, detailsPaints;
    for (int i = 0; i < count; ++i) {
        const UINT key = i % 2 ? VK_LEFT : VK_RIGHT;
        const double start = Now();
        SendMessageW(box, WM_KEYDOWN, key, 1);
        SendMessageW(box, WM_KEYUP, key, 0xC0000001);
        const double keyed = Milliseconds(start);
        PaintNow(main.m_hWnd);
        const double mainPainted = Milliseconds(start);
        if (details) {
            PaintNow(details);
        }
        times.push_back(Milliseconds(start));
        keys.push_back(keyed);
        paints.push_back(mainPainted - keyed);
        detailsPaints.push_back(times.back() - mainPainted);
        Pump();
    }
    std::printf(
        "  (the key handled: median %.2f ms; the main window painted: median %.2f ms; the "
        "details window painted: median %.2f ms)\n",
        Median(keys), Median(paints), Median(detailsPaints));
    return times;
}

void Report(const char* what, const std::vector<double>& times, double target) {
    std::printf("%s: median %.1f ms, worst %.1f ms (%zu%s)\n", what, Median(times),
                *std::max_element(times.begin(), times.end()), times.size(),
                target > 0 ? "; target 20 ms" : "");
}

HWND DetailsWindow(CCodeDialog& main) {
    CCharacterDetailsDialog* details = MainWindowInside(main).Details();
    return details ? details->m_hWnd : nullptr;
}

HWND OpenDetails(CCodeDialog& main) {
    main.OnCharacterDetails();
    Pump();
    return DetailsWindow(main);
}

void CloseDetails(CCodeDialog& main) {
    if (HWND details = DetailsWindow(main)) {
        SendMessageW(details, WM_CLOSE, 0, 0);
        Pump();
    }
}

void Paste(CCodeDialog& main, const std::string& text) {
    main.OnClearCharacters();
    CClipboard(main).WriteText(text);
    main.OnPasteCharacters();
    Pump();
}

// Keys typed at the end of the text (a letter, then a Chinese character), each
// timed until the main window and the details window are painted.
std::vector<double> TimeTyping(CCodeDialog& main, HWND details, int count) {
    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    PaintNow(main.m_hWnd);
    if (details) {
        PaintNow(details);
    }
    Pump();
    const wchar_t typed[] = L"a\u4E2D";
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const double start = Now();
        SendMessageW(box, WM_CHAR, typed[i % 2], 1);
        PaintNow(main.m_hWnd);
        if (details) {
            PaintNow(details);
        }
        times.push_back(Milliseconds(start));
        Pump();
    }
    return times;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int moves = argc > 1 ? _wtoi(argv[1]) : 40;
    const int rounds = argc > 2 ? _wtoi(argv[2]) : 5;
    const int keys = argc > 3 ? _wtoi(argv[3]) : 20;
    setvbuf(stdout, nullptr, _IONBF, 0);
    IsolatedUserRegistry registry;
    CCodeDialog* main = StartMainWindow();
    if (!main) {
        return 1;
    }
    ChooseForm(*main, {zentab::CodeType::Gbk, zentab::Radix::Hex});
    const std::string text = Reflow(MixedText(1u << 20), 80);
    Paste(*main, text);
    std::printf("details1m: %zu KiB of text, %zu KiB of codes\n", text.size() / 1024,
                main->Codes().size() / 1024);

    // Closed and open in turn, so that both see the same state of the system.
    std::vector<double> closedAll, openAll, ratios;
    for (int round = 0; round < rounds; ++round) {
        CloseDetails(*main);
        std::vector<double> closed = TimeMoves(*main, nullptr, moves);
        HWND details = OpenDetails(*main);
        if (!details) {
            std::fprintf(stderr, "details1m: the details window did not open\n");
            return 1;
        }
        std::vector<double> open = TimeMoves(*main, details, moves);
        ratios.push_back(Median(open) / Median(closed));
        std::printf("  round %d: closed median %.2f ms, open median %.2f ms, ratio %.2f\n", round,
                    Median(closed), Median(open), ratios.back());
        closedAll.insert(closedAll.end(), closed.begin(), closed.end());
        openAll.insert(openAll.end(), open.begin(), open.end());
    }
    Report("  caret move, no details window", closedAll, 0);
    Report("  caret move to the details window updated", openAll, 20);
    std::printf(
        "details1m: caret move open / closed: median ratio %.2f over %d rounds (target "
        "at most 2)\n",
        Median(ratios), rounds);

    if (keys <= 0) {
        StopMainWindow();
        return 0;
    }
    if (keys <= 0) {
        StopMainWindow();
        return 0;
    }
    CloseDetails(*main);
    const std::string large = Reflow(MixedText(4u << 20), 80);
    Paste(*main, large);
    std::printf("details4m: %zu KiB of text, %zu KiB of codes\n", large.size() / 1024,
                main->Codes().size() / 1024);
    Report("  keystroke at the end, no details window", TimeTyping(*main, nullptr, keys), 0);
    HWND details = OpenDetails(*main);
    if (!details) {
        std::fprintf(stderr, "details4m: the details window did not open\n");
        return 1;
    }
    Report("  keystroke at the end, details window open", TimeTyping(*main, details, keys), 0);

    StopMainWindow();
    return 0;
}
