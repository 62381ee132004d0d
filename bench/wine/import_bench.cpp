// How long importing a large text file blocks the main window, under Wine.
// Runs the real command on the real window with a 4 MiB (or the given size)
// mixed text, then lets the window paint, and prints the time of each step:
//   wine import_bench.exe [BYTES] [COLUMNS] [RUNS]
// COLUMNS 0 (the default) keeps the generator's own line breaks, which make
// lines of several hundred bytes; 80 gives lines as most text files have.
// "frozen" is the command and the painting after it; "box" and "convert"
// split the command's window work into its two steps.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/text_import.h"
#include "app/win/code_app.h"
#include "app/win/code_dialog.h"
#include "bench/mixed_text.h"
#include "bench/wine/window_bench.h"
#include "render/lead_byte.h"
#include "res/resource.h"
#include "win/file_dialog.h"
#include "win/prompts.h"

namespace {

// Line feeds alone, as most text files written today have them; with
// `columns`, the lines are broken again after about that many bytes.
std::string WithLineFeeds(const std::string& text, size_t columns) {
    std::string file;
    file.reserve(text.size() + text.size() / 32);
    size_t column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char byte = text[i];
        if (byte == '\r')
            continue;
        if (byte == '\n' && columns)
            continue;
        file += byte;
        ++column;
        if (CharacterLength(text.data(), text.size(), i) == 2) {
            file += text[++i];
            ++column;
        }
        if (byte == '\n')
            column = 0;
        if (columns && column >= columns) {
            file += '\n';
            column = 0;
        }
    }
    return file;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    size_t size = argc > 1 ? std::wcstoul(argv[1], nullptr, 10) : 4u << 20;
    size_t columns = argc > 2 ? std::wcstoul(argv[2], nullptr, 10) : 0;
    int runs = argc > 3 ? _wtoi(argv[3]) : 1;

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"zentab-import-bench.txt";
    std::string file = WithLineFeeds(MixedText(size), columns);
    {
        HANDLE out =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(out, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
        CloseHandle(out);
    }
    BenchChosenFile prompts(path);
    SetPrompts(&prompts);

    IsolatedUserRegistry registry;
    CCodeApp& app = BenchApp();
    if (!app.InitInstance())
        return 1;
    CCodeDialog& main = *app.m_mainDialog;
    Pump();

    std::printf("file: %zu bytes of mixed text, LF line ends, %s; times in seconds\n", file.size(),
                columns ? "short lines" : "the generator's lines");
    std::printf("%-10s %7s %8s %7s %7s | %7s %8s\n", "form", "lines", "command", "paint", "frozen",
                "box", "convert");
    struct Form {
        const char* name;
        zentab::Form form;
    } forms[] = {{"quwei/dec", {zentab::CodeType::QuWei, zentab::Radix::Decimal}}};
    double worst = 0;
    for (const Form& form : forms) {
        ChooseForm(main, form.form);
        for (int run = 0; run < runs; ++run) {
            SendMessageW(main.m_hWnd, WM_COMMAND, ID_CLEAR_CHARACTERS, 0);
            Pump();
            // The file's lines alone, as the command builds them.
            double start = Now();
            CharacterText lines = TextModeText(file);
            double linesTime = Now() - start;

            // The whole command: the window answers nothing until it returns.
            start = Now();
            SendMessageW(main.m_hWnd, WM_COMMAND, ID_IMPORT_TEXT, 0);
            double command = Now() - start;
            start = Now();
            RedrawWindow(main.m_hWnd, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            Pump();
            double paint = Now() - start;
            size_t codes = static_cast<size_t>(GetWindowTextLengthW(main.GetDlgItem(IDC_CODES)));
            if (codes == 0) {
                std::fprintf(stderr, "no codes shown\n");
                return 1;
            }

            // Its two window steps again, one by one: the characters box
            // taking the text, then the conversion filling the codes box.
            SendMessageW(main.m_hWnd, WM_COMMAND, ID_CLEAR_CHARACTERS, 0);
            Pump();
            start = Now();
            main.SetDlgItemText(IDC_CHARACTERS, lines);
            double box = Now() - start;
            start = Now();
            main.OnConvert();
            double convert = Now() - start;
            Pump();

            worst = std::max(worst, command + paint);
            std::printf(
                "%-10s %7.3f %8.3f %7.3f %7.3f | %7.3f %8.3f  (%zu characters, %zu codes)\n",
                form.name, linesTime, command, paint, command + paint, box, convert,
                static_cast<size_t>(GetWindowTextLengthW(main.GetDlgItem(IDC_CHARACTERS))), codes);
            std::fflush(stdout);
        }
    }
    std::printf("longest time the window did not respond: %.3f s\n", worst);

    SendMessageW(main.m_hWnd, WM_CLOSE, 0, 0);
    Pump();
    app.ExitInstance();
    SetPrompts(nullptr);
    DeleteFileW(path.c_str());
    return 0;
}
