// How fast the real main window answers, under Wine:
//   tools/wine-run build/windows/bench/wine-main/main_window_bench.exe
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
#include <string>
#include <vector>

#include "app/code_app.h"
#include "app/code_dialog.h"
#include "bench/mixed_text.h"
#include "res/resource.h"
#include "win/text.h"

namespace {

CCodeApp g_app;
HKEY g_userRoot = nullptr;
const wchar_t kBenchRoot[] = L"Software\\ZentabMainWindowBench";

// The window reads and writes its settings; keep them out of the user's.
void IsolateUserRegistry() {
    std::wstring path = std::wstring(kBenchRoot) + L"\\" + std::to_wstring(GetCurrentProcessId());
    RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &g_userRoot, nullptr);
    HKEY software = nullptr;
    RegCreateKeyExW(g_userRoot, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software,
                    nullptr);
    RegCloseKey(software);
    RegOverridePredefKey(HKEY_CURRENT_USER, g_userRoot);
}

void EndIsolation() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(g_userRoot);
    std::wstring path = std::wstring(kBenchRoot) + L"\\" + std::to_wstring(GetCurrentProcessId());
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
}

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Milliseconds(double since) {
    return (Now() - since) * 1000.0;
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!g_app.PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Paints whatever is waiting, the boxes included, as the loop would next.
void PaintNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The first `count` characters of the mixed text: a lead byte takes its trail.
std::string MixedCharacters(size_t count) {
    std::string bytes = MixedText(count * 2 + 16);
    size_t end = 0;
    for (size_t n = 0; n < count && end < bytes.size(); ++n) {
        auto byte = static_cast<unsigned char>(bytes[end]);
        end += (byte >= 0x81 && byte <= 0xFE) ? 2 : 1;
    }
    return bytes.substr(0, std::min(end, bytes.size()));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
    const wchar_t typed[] = L"a\u4E2D";
    for (const char* where : {"end", "start"}) {
        LRESULT at = where[0] == 'e' ? GetWindowTextLengthW(box) : 0;
        SendMessageW(box, EM_SETSEL, at, at);
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            double start = Now();
            SendMessageW(box, WM_CHAR, typed[i % 2], 1);
            PaintNow(main.m_hWnd);
            times.push_back(Milliseconds(start));
            Pump();
        }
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
    CCodeDialog::RenderCodes(characters, rendered, main.m_codeType, main.m_radix);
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
    IsolateUserRegistry();
    if (!g_app.InitInstance()) {
        std::fprintf(stderr, "the main window could not be created\n");
        EndIsolation();
        return 1;
    }
    CCodeDialog& main = *g_app.m_mainDialog;
    if (argc > 4) {
        SendDlgItemMessageW(main.m_hWnd, IDC_TYPE_ASCII + _wtoi(argv[3]), BM_CLICK, 0, 0);
        SendDlgItemMessageW(main.m_hWnd, IDC_RADIX_BINARY + _wtoi(argv[4]), BM_CLICK, 0, 0);
    }
    Pump();
    std::printf("code type %d, radix %d\n", main.m_codeType, main.m_radix);
    Keystrokes(main, std::max(keystrokes, 1), characters);
    Paste(main);

    main.DestroyWindow();
    Pump();
    g_app.ExitInstance();
    EndIsolation();
    return 0;
}
