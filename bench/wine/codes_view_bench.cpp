// The main window with its codes box as a text view, under Wine:
//   tools/wine-run build/windows/bench/wine/codes_view_bench.exe [CASE [BYTES]]
// CASE is one of the names below, or "all" (the default) for every case but
// "paragraph", which takes minutes: the characters box is the platform's
// edit control, and Wine lays out a long paragraph there in quadratic time.
//   paste64k   64 KiB of mixed text pasted, UTF-8 binary, until the codes show
//   paste1m    1 MiB with 80-byte lines pasted, zone/position decimal
//   keys30k    a keystroke at the end and at the start of a 30,000-character box
//   keys1m     a keystroke at the end of a 1 MiB text
//   caret1m    a caret move in a 1 MiB text, until its codes are selected and shown
//   paragraph  1 MiB (or BYTES) in one paragraph pasted, zone/position decimal
// Each paste prints the command, the painting after it, and the shares of the
// two boxes measured on their own with the same texts.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/win/code_app.h"
#include "app/win/code_dialog.h"
#include "bench/mixed_text.h"
#include "bench/wine/window_bench.h"
#include "res/resource.h"
#include "tests/win/main_window_inside.h"
#include "win/clipboard.h"
#include "win/controls.h"
#include "win/text.h"

namespace {

class Bench {
public:
    explicit Bench(CCodeDialog& main) : m_main(main) {}

    void Form(zentab::CodeType codeType, zentab::Radix radix) {
        ChooseForm(m_main, {codeType, radix});
        Pump();
    }

    // The paste command from the clipboard until both boxes are painted.
    void Paste(const char* name, const std::string& text, double target) {
        m_main.OnClearCharacters();
        PaintNow(m_main.m_hWnd);
        CClipboard(m_main).WriteText(text);
        double start = Now();
        m_main.OnPasteCharacters();
        double command = Milliseconds(start);
        double paintStart = Now();
        PaintNow(m_main.m_hWnd);
        double paint = Milliseconds(paintStart);
        double total = Milliseconds(start);
        std::printf("%s: %zu KiB pasted, %zu KiB of codes: %.0f ms until shown (target %.0f ms)\n",
                    name, text.size() / 1024, m_main.Codes().size() / 1024, total, target);
        std::printf("  paste command %.0f ms, painting %.0f ms\n", command, paint);
        Shares(text);
        Pump();
    }

    // The two boxes on their own, from empty, with the same texts.
    void Shares(const std::string& text) {
        HWND characters = m_main.GetDlgItem(IDC_CHARACTERS);
        HWND codes = m_main.GetDlgItem(IDC_CODES);
        std::wstring wideCharacters = Widen(text);
        CodeText codeText = m_main.Codes();

        SetWindowTextW(characters, L"");
        PaintNow(characters);
        double start = Now();
        SetWindowTextW(characters, wideCharacters.c_str());
        PaintNow(characters);
        double box = Milliseconds(start);

        SetWindowTextW(codes, L"");
        PaintNow(codes);
        start = Now();
        MainWindowInside(m_main).Codes().SetText(codeText);
        PaintNow(codes);
        double view = Milliseconds(start);

        start = Now();
        CodeText rendered;
        CodeIndex index;
        if (std::optional<zentab::Form> form = zentab::MakeForm(MainWindowInside(m_main).CodeType(),
                                                                MainWindowInside(m_main).Radix()))
            ::RenderCodes(text, rendered, *form, &index);
        double render = Milliseconds(start);
        std::printf(
            "  shares: characters box set and painted %.0f ms, codes view set and "
            "painted %.1f ms, rendering with the index %.1f ms\n",
            box, view, render);
    }

    void SetText(const std::string& text) {
        m_main.SetDlgItemText(IDC_CHARACTERS, text);
        m_main.OnConvert();
        PaintNow(m_main.m_hWnd);
        Pump();
    }

    // Typed characters, each until the new codes are painted.
    void Keystrokes(const char* name, const std::string& text, bool atEnd, int count,
                    double target) {
        SetText(text);
        HWND box = m_main.GetDlgItem(IDC_CHARACTERS);
        SetFocus(box);
        LRESULT at = atEnd ? GetWindowTextLengthW(box) : 0;
        SendMessageW(box, EM_SETSEL, at, at);
        Pump();
        std::vector<double> times = TimeKeystrokes(box, m_main.m_hWnd, count);
        std::printf(
            "%s: a keystroke at the %s of %zu KiB (%d characters): median %.1f ms, "
            "worst %.1f ms (%d keys; target %.0f ms)\n",
            name, atEnd ? "end" : "start", text.size() / 1024,
            static_cast<int>(GetWindowTextLengthW(box)), Median(times),
            *std::max_element(times.begin(), times.end()), count, target);
    }

    // Arrow keys in the characters box, each until the codes of the character
    // at the caret are selected and painted.
    void CaretMoves(const char* name, const std::string& text, int count, double target) {
        SetText(text);
        HWND box = m_main.GetDlgItem(IDC_CHARACTERS);
        SetFocus(box);
        LRESULT middle = GetWindowTextLengthW(box) / 2;
        SendMessageW(box, EM_SETSEL, middle, middle);
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
        PaintNow(m_main.m_hWnd);
        Pump();
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            UINT key = i % 4 == 3 ? VK_DOWN : VK_RIGHT;
            double start = Now();
            SendMessageW(box, WM_KEYDOWN, key, 1);
            SendMessageW(box, WM_KEYUP, key, 0xC0000001);
            PaintNow(m_main.m_hWnd);
            times.push_back(Milliseconds(start));
            Pump();
        }
        DWORD codesStart = 0;
        DWORD codesEnd = 0;
        SendDlgItemMessageW(m_main.m_hWnd, IDC_CODES, EM_GETSEL,
                            reinterpret_cast<WPARAM>(&codesStart),
                            reinterpret_cast<LPARAM>(&codesEnd));
        std::printf(
            "%s: a caret move in %zu KiB, to its codes selected and shown: median %.1f "
            "ms, worst %.1f ms (%d moves; target %.0f ms; codes %lu..%lu selected)\n",
            name, text.size() / 1024, Median(times), *std::max_element(times.begin(), times.end()),
            count, target, codesStart, codesEnd);
    }

private:
    CCodeDialog& m_main;
};

bool Wanted(const std::wstring& chosen, const wchar_t* name) {
    return chosen == name || (chosen == L"all" && std::wstring(name) != L"paragraph");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring chosen = argc > 1 ? argv[1] : L"all";
    std::size_t bytes = argc > 2 ? static_cast<std::size_t>(_wtoi(argv[2])) : (1u << 20);
    setvbuf(stdout, nullptr, _IONBF, 0);
    IsolatedUserRegistry registry;
    CCodeDialog* main = StartMainWindow();
    if (!main)
        return 1;
    Bench bench(*main);

    if (Wanted(chosen, L"paste64k")) {
        bench.Form(zentab::CodeType::Utf8, zentab::Radix::Binary);
        bench.Paste("paste64k", Reflow(MixedText(64 * 1024), -1), 1000);
    }
    if (Wanted(chosen, L"paste1m")) {
        bench.Form(zentab::CodeType::QuWei, zentab::Radix::Decimal);
        bench.Paste("paste1m", Reflow(MixedText(1u << 20), 80), 3000);
    }
    if (Wanted(chosen, L"keys30k")) {
        bench.Form(zentab::CodeType::QuWei, zentab::Radix::Decimal);
        std::string text = MixedCharacters(30000);
        bench.Keystrokes("keys30k", text, true, 20, 20);
        bench.Keystrokes("keys30k", text, false, 20, 20);
    }
    if (Wanted(chosen, L"keys1m")) {
        bench.Form(zentab::CodeType::QuWei, zentab::Radix::Decimal);
        bench.Keystrokes("keys1m", Reflow(MixedText(1u << 20), 80), true, 10, 150);
    }
    if (Wanted(chosen, L"caret1m")) {
        bench.Form(zentab::CodeType::QuWei, zentab::Radix::Decimal);
        bench.CaretMoves("caret1m", Reflow(MixedText(1u << 20), 80), 20, 20);
    }
    if (Wanted(chosen, L"paragraph")) {
        bench.Form(zentab::CodeType::QuWei, zentab::Radix::Decimal);
        bench.Paste("paragraph", Reflow(MixedText(bytes), 0), 0);
    }

    StopMainWindow();
    return 0;
}
