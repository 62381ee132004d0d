// The largest texts and codes the main window holds, under Wine: a mixed
// text pasted in GBK hex, then a switch to each larger form, then a keystroke
// at the end; after each step whether the window took it or said it cannot,
// whether both boxes and the owner agree, and how much of the process's
// address space is in use, and the peak working set so far:
//   tools/wine-run build/windows/bench/wine/limits_bench.exe [MIB]
#include <windows.h>

// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/win/code_app.h"
#include "app/win/code_dialog.h"
#include "bench/mixed_text.h"
#include "bench/wine/window_bench.h"
#include "res/resource.h"
#include "win/clipboard.h"
#include "win/prompts.h"

namespace {

// Counts the messages instead of showing them.
class CountedPrompts : public CPrompts {
public:
    int MessageBox(HWND, const std::wstring&, const std::wstring&, UINT) override {
        ++m_boxes;
        return IDOK;
    }
    INT_PTR RunFileDialog(CFileDialog&) override { return IDCANCEL; }
    int m_boxes = 0;
};

double UsedMiB() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    GlobalMemoryStatusEx(&status);
    return static_cast<double>(status.ullTotalVirtual - status.ullAvailVirtual) / (1 << 20);
}

// Looked up, so the bench links nothing more: kernel32 has had it since Windows 7.
double PeakWorkingSetMiB() {
    using Query = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
    static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "K32GetProcessMemoryInfo")));
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!query || !query(GetCurrentProcess(), &counters, sizeof(counters)))
        return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20);
}

void Report(const char* step, CCodeDialog& main, CountedPrompts& prompts, double started) {
    double ms = Milliseconds(started);
    size_t characterUnits =
        static_cast<size_t>(GetWindowTextLengthW(main.GetDlgItem(IDC_CHARACTERS)));
    size_t codeUnits = static_cast<size_t>(GetWindowTextLengthW(main.GetDlgItem(IDC_CODES)));
    std::printf(
        "%s: %.0f ms, %s; %zu KiB of characters, %zu KiB of codes; the boxes hold %zu and %zu "
        "units; %.0f MiB of address space in use, peak working set %.0f MiB\n",
        step, ms, prompts.m_boxes ? "refused with a message" : "taken",
        main.Characters().size() / 1024, main.Codes().size() / 1024, characterUnits, codeUnits,
        UsedMiB(), PeakWorkingSetMiB());
    prompts.m_boxes = 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // MiB of mixed text before its line breaks go in; a fraction is taken.
    double mib = argc > 1 ? _wtof(argv[1]) : 16;
    setvbuf(stdout, nullptr, _IONBF, 0);
    IsolatedUserRegistry registry;
    CountedPrompts prompts;
    SetPrompts(&prompts);
    CCodeDialog* window = StartMainWindow();
    if (!window)
        return 1;
    CCodeDialog& main = *window;
    ChooseForm(main, {zentab::CodeType::Gbk, zentab::Radix::Hex});
    Pump();
    std::printf("before: %.0f MiB of address space in use\n", UsedMiB());

    CClipboard(main).WriteText(Reflow(MixedText(static_cast<std::size_t>(mib * (1u << 20))), 80));
    double start = Now();
    main.OnPasteCharacters();
    PaintNow(main.m_hWnd);
    Report("paste, GBK hex", main, prompts, start);

    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    auto keystroke = [&](const char* name) {
        LRESULT end = GetWindowTextLengthW(box);
        SendMessageW(box, EM_SETSEL, end, end);
        double started = Now();
        SendMessageW(box, WM_CHAR, L'\u4E2D', 1);
        PaintNow(main.m_hWnd);
        Report(name, main, prompts, started);
    };
    keystroke("  a keystroke at the end");
    const std::pair<const char*, zentab::Form> forms[] = {
        {"GBK binary", {zentab::CodeType::Gbk, zentab::Radix::Binary}},
        {"UTF-8 binary", {zentab::CodeType::Utf8, zentab::Radix::Binary}}};
    for (const auto& [name, form] : forms) {
        start = Now();
        ChooseForm(main, form);
        PaintNow(main.m_hWnd);
        Report(name, main, prompts, start);
        keystroke("  a keystroke at the end");
    }

    StopMainWindow();
    SetPrompts(nullptr);
    return 0;
}
