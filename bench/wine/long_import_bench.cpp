// Whether the main window stays alive while it imports a large file, under
// Wine. Another thread asks the window for an answer (WM_NULL) every 10 ms
// throughout the real Import command; the longest wait for an answer is the
// longest stretch in which the window was frozen.
//   wine long_import_bench.exe [COLUMNS [MIB ...]]      (default: 0 16 32)
// COLUMNS 0 keeps the generator's lines of several hundred bytes; 80 breaks
// them as most text files are.
// For each size it imports into empty boxes with Escape pressed at once and
// prints how soon the command gave up and whether both boxes stayed empty; then it imports the
// whole file and prints the command's time and the longest stretch.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/win/code_app.h"
#include "app/win/code_dialog.h"
#include "bench/mixed_text.h"
#include "bench/wine/window_bench.h"
#include "res/resource.h"
#include "win/file_dialog.h"
#include "win/prompts.h"

namespace {

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(out);
}

size_t TextLength(HWND main, int id) {
    return static_cast<size_t>(GetWindowTextLengthW(GetDlgItem(main, id)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    size_t columns = argc > 1 ? std::wcstoul(argv[1], nullptr, 10) : 0;
    std::vector<size_t> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::wcstoul(argv[i], nullptr, 10));
    if (sizes.empty())
        sizes = {16, 32};

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"zentab-long-import-bench.txt";
    BenchChosenFile prompts(path);
    SetPrompts(&prompts);
    IsolatedUserRegistry registry;
    CCodeDialog* main = StartMainWindow();
    if (!main)
        return 1;
    HWND window = main->m_hWnd;
    HWND box = main->GetDlgItem(IDC_CHARACTERS);
    ChooseForm(*main, zentab::Form{zentab::CodeType::QuWei, zentab::Radix::Decimal});

    std::printf("import of mixed text, %s, quwei/dec; times in seconds\n",
                columns ? "short lines" : "the generator's lines");
    // "frozen": the longest wait for an answer, "at": when it began after the
    // command's start; "gave up": how long the command took with Escape
    // pressed as it began.
    std::printf("%6s %9s %9s %9s | %9s %s\n", "MiB", "command", "frozen", "at", "gave up",
                "boxes kept");
    for (size_t mib : sizes) {
        WriteFileBytes(path,
                       Reflow(MixedText(mib << 20), columns ? static_cast<int>(columns) : -1));
        SendMessageW(window, WM_COMMAND, ID_CLEAR_CHARACTERS, 0);
        Pump();

        // Cancelled at once, from empty boxes, which must stay empty: a
        // rich edit under Wine takes minutes to give up megabytes again.
        Watcher canceller(window);
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
        double start = Now();
        SendMessageW(window, WM_COMMAND, ID_IMPORT_TEXT, 0);
        double end = Now();
        canceller.Stop();
        Pump();
        bool kept = TextLength(window, IDC_CHARACTERS) == 0 && TextLength(window, IDC_CODES) == 0;

        double first = Now();
        Watcher watcher(window);
        SendMessageW(window, WM_COMMAND, ID_IMPORT_TEXT, 0);
        PaintNow(window);
        double command = Now() - first;
        watcher.Stop();
        if (TextLength(window, IDC_CODES) == 0) {
            std::fprintf(stderr, "no codes shown\n");
            return 1;
        }

        std::printf("%6zu %9.3f %9.3f %9.3f | %9.3f %s\n", mib, command, watcher.Longest(),
                    watcher.LongestStart() - first, end - start, kept ? "yes" : "NO");
        std::fflush(stdout);
    }

    StopMainWindow();
    SetPrompts(nullptr);
    DeleteFileW(path.c_str());
    return 0;
}
