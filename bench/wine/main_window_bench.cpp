// How fast the real main window answers, under Wine:
//   tools/wine-run build/windows/bench/wine/main_window_bench.exe
//       [KEYSTROKES [CHARACTERS [TYPE RADIX]]]
// TYPE and RADIX are the indices of the radio buttons (default 1 2).
// keystroke: one typed character in a characters box that holds 30,000
//   characters, at its end and at its start, until the new codes are painted
//   (target: 50 ms);
// paste: a 1 MiB character text set into the box and converted, until the
//   codes are painted (target: 1 s), with the time of each step.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/win/code_app.h"
#include "app/win/code_dialog.h"
#include "bench/mixed_text.h"
#include "bench/wine/window_bench.h"
#include "res/resource.h"
#include "tests/win/main_window_inside.h"
#include "win/text.h"

namespace {

void Keystrokes(CCodeDialog& main, int count, size_t characters) {
    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    double t = Now();
    main.SetDlgItemText(IDC_CHARACTERS, MixedCharacters(characters));
    std::printf("  setup: set %.0f ms", Milliseconds(t));
    t = Now();
    main.OnConvert();
    std::printf(", convert %.0f ms", Milliseconds(t));
    t = Now();
    PaintNow(main.m_hWnd);
    std::printf(", paint %.0f ms\n", Milliseconds(t));
    SetFocus(box);

    // At the end, where one types on; at the start, where the whole text moves.
    for (const char* where : {"end", "start"}) {
        LRESULT at = where[0] == 'e' ? GetWindowTextLengthW(box) : 0;
        SendMessageW(box, EM_SETSEL, at, at);
        std::vector<double> times = TimeKeystrokes(box, main.m_hWnd, count);
        std::printf(
            "keystroke at the %s of a %zu-character box: median %.1f ms, worst %.1f ms "
            "(%d keys; target 50 ms)\n",
            where, characters, Median(times), *std::max_element(times.begin(), times.end()), count);
    }
    // What the window's own work costs, with the edit box's out of the way:
    // OnConvert again over the same text reads, renders and compares, and
    // lays out nothing.
    std::vector<double> converts;
    for (int i = 0; i < count; ++i) {
        double start = Now();
        main.OnConvert();
        converts.push_back(Milliseconds(start));
    }
    std::printf("  OnConvert with the codes unchanged: median %.1f ms\n", Median(converts));
    std::printf("  codes box now %zu bytes\n", main.GetDlgItemText(IDC_CODES).size());
}

void Paste(CCodeDialog& main) {
    std::string text = MixedText(1 << 20);
    main.SetDlgItemText(IDC_CHARACTERS, "");
    main.SetDlgItemText(IDC_CODES, "");
    PaintNow(main.m_hWnd);

    double start = Now();
    main.SetDlgItemText(IDC_CHARACTERS, text);
    double setText = Milliseconds(start);
    double convertStart = Now();
    main.OnConvert();
    double convert = Milliseconds(convertStart);
    double paintStart = Now();
    PaintNow(main.m_hWnd);
    double paint = Milliseconds(paintStart);
    double total = Milliseconds(start);
    std::printf("1 MiB text set and converted: %.0f ms (target 1000 ms)\n", total);
    std::printf("  set the characters box %.0f ms, OnConvert %.0f ms, paint %.0f ms\n", setText,
                convert, paint);

    // OnConvert's steps on their own, on the same texts.
    double t = Now();
    std::string characters = main.GetDlgItemText(IDC_CHARACTERS);
    double readCharacters = Milliseconds(t);
    t = Now();
    std::string codes = main.GetDlgItemText(IDC_CODES);
    double readCodes = Milliseconds(t);
    t = Now();
    CodeText rendered;
    if (std::optional<zentab::Form> form =
            zentab::MakeForm(MainWindowInside(main).CodeType(), MainWindowInside(main).Radix()))
        RenderCodes(characters, rendered, *form);
    double render = Milliseconds(t);
    t = Now();
    main.SetDlgItemText(IDC_CODES, rendered);
    double setCodes = Milliseconds(t);
    std::printf(
        "  of which: read characters %.0f ms, read codes %.0f ms (%zu bytes), "
        "render %.0f ms, set codes %.0f ms\n",
        readCharacters, readCodes, codes.size(), render, setCodes);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int keystrokes = argc > 1 ? _wtoi(argv[1]) : 20;
    size_t characters = argc > 2 ? static_cast<size_t>(_wtoi(argv[2])) : 30000;
    setvbuf(stdout, nullptr, _IONBF, 0);
    IsolatedUserRegistry registry;
    CCodeDialog* window = StartMainWindow();
    if (!window)
        return 1;
    CCodeDialog& main = *window;
    if (argc > 4) {
        std::optional<zentab::Form> form = zentab::MakeForm(_wtoi(argv[3]), _wtoi(argv[4]));
        if (!form) {
            std::fprintf(stderr, "no such code type and radix: %ls %ls\n", argv[3], argv[4]);
            return 2;
        }
        ChooseForm(main, *form);
    }
    Pump();
    std::printf("code type %d, radix %d\n", MainWindowInside(main).CodeType(),
                MainWindowInside(main).Radix());
    Keystrokes(main, std::max(keystrokes, 1), characters);
    Paste(main);

    StopMainWindow();
    return 0;
}
