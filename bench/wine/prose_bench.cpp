// The main window on real texts, Chinese prose, under Wine:
//   tools/wine-run build/windows/bench/wine/prose_bench.exe [CASE [REPEATS]]
// CASE is one of these, or "all" (the default) for every one in turn:
//   pastes     1 MiB and 4 MiB of prose with paragraphs of 200 B, 2 KB, 8 KB,
//              32 KB and 128 KB pasted, until both boxes are shown
//   paste:M:P  one of those: M MiB (1 or 4) with paragraphs of P bytes
//   paragraph  one 128 KB paragraph without punctuation pasted, then a
//              keystroke at its end and at its start
//   keys       a keystroke at the end of 1 MiB and of 4 MiB (2 KB paragraphs)
//   switch     a switch of the code type at 4 MiB
//   caret      a caret move at the end of 4 MiB, until its codes are
//              selected and shown
//   lacking:M  M MiB of prose (2 KB paragraphs) in which one character in
//              ten is one that the boxes' font lacks (ẞ, 䶮, 😀, 𠮷), pasted:
//              what the faces for them cost (not part of "all")
//   limit:M    M MiB of prose (2 KB paragraphs, zone/position decimal)
//              pasted: whether the window takes it, shows it whole in both
//              boxes and follows a keystroke at its end (not part of "all")
// REPEATS is how often each paste runs, and how many keys or moves each
// keyboard case times (defaults 3 and 20). Each line gives the median and
// the worst.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/win/code_app.h"
#include "app/win/code_dialog.h"
#include "bench/prose_text.h"
#include "bench/wine/window_bench.h"
#include "render/lead_byte.h"
#include "res/resource.h"
#include "win/clipboard.h"
#include "win/prompts.h"
#include "win/text.h"

namespace {

// Counts the message boxes instead of showing them: a refusal must not stop
// the benchmark.
struct CountingPrompts : CPrompts {
    int MessageBox(HWND, const std::wstring&, const std::wstring&, UINT) override {
        ++boxes;
        return IDOK;
    }
    int boxes = 0;
};

struct Figures {
    double median;
    double worst;
};

Figures Summary(const std::vector<double>& times) {
    return {Median(times), *std::max_element(times.begin(), times.end())};
}

class Bench {
public:
    Bench(CCodeDialog& main, int repeats) : m_main(main), m_repeats(repeats) {}

    // The paste command from the clipboard until both boxes are painted.
    void Paste(const char* name, const std::string& text, double target) {
        std::vector<double> times;
        for (int i = 0, runs = PasteRuns(text); i < runs; ++i) {
            m_main.OnClearCharacters();
            Pump();
            PaintNow(m_main.m_hWnd);
            CClipboard(m_main).WriteText(text);
            double start = Now();
            m_main.OnPasteCharacters();
            Pump();
            PaintNow(m_main.m_hWnd);
            times.push_back(Milliseconds(start));
        }
        Figures f = Summary(times);
        std::printf("%s: %zu KiB pasted, %zu KiB of codes: median %.0f ms, worst %.0f ms (%zu runs",
                    name, text.size() / 1024, m_main.Codes().size() / 1024, f.median, f.worst,
                    times.size());
        if (target > 0)
            std::printf("; target %.0f ms", target);
        std::printf(")\n");
    }

    // The whole text in the box as a paste leaves it, codes and all.
    void Load(const std::string& text) {
        CClipboard(m_main).WriteText(text);
        m_main.OnPasteCharacters();
        Pump();
        PaintNow(m_main.m_hWnd);
    }

    // Typed characters at `at` (characters from the start, or from the end
    // when negative), each until the new codes are painted.
    void Keystrokes(const char* name, const char* where, long at, double target) {
        HWND box = m_main.GetDlgItem(IDC_CHARACTERS);
        SetFocus(box);
        long length = GetWindowTextLengthW(box);
        long caret = at < 0 ? length + 1 + at : at;
        SendMessageW(box, EM_SETSEL, caret, caret);
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
        Pump();
        PaintNow(m_main.m_hWnd);
        const wchar_t typed[] = L"a\u4E2D";
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            double start = Now();
            SendMessageW(box, WM_CHAR, typed[i % 2], 1);
            Pump();
            PaintNow(m_main.m_hWnd);
            times.push_back(Milliseconds(start));
        }
        Figures f = Summary(times);
        std::printf(
            "%s: a keystroke at the %s of %ld characters: median %.1f ms, worst %.1f ms "
            "(%d keys; target %.0f ms)\n",
            name, where, length, f.median, f.worst, m_repeats, target);
    }

    // Clicks between two code types, each until the new codes are painted.
    void Switches(const char* name, double target) {
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            int button = i % 2 ? IDC_TYPE_QUWEI : IDC_TYPE_GBK;
            double start = Now();
            SendDlgItemMessageW(m_main.m_hWnd, button, BM_CLICK, 0, 0);
            Pump();
            PaintNow(m_main.m_hWnd);
            times.push_back(Milliseconds(start));
        }
        Figures f = Summary(times);
        std::printf(
            "%s: a switch of the code type at %zu KiB: median %.0f ms, worst %.0f ms "
            "(%d switches; target %.0f ms)\n",
            name, m_main.Characters().size() / 1024, f.median, f.worst, m_repeats, target);
    }

    // Left and right near the end of the text, each until the codes of the
    // character at the caret are selected and painted.
    void CaretMoves(const char* name, double target) {
        HWND box = m_main.GetDlgItem(IDC_CHARACTERS);
        SetFocus(box);
        long length = GetWindowTextLengthW(box);
        SendMessageW(box, EM_SETSEL, length - 8, length - 8);
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
        Pump();
        PaintNow(m_main.m_hWnd);
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            UINT key = i % 8 < 4 ? VK_RIGHT : VK_LEFT;
            double start = Now();
            SendMessageW(box, WM_KEYDOWN, key, 1);
            SendMessageW(box, WM_KEYUP, key, 0xC0000001);
            Pump();
            PaintNow(m_main.m_hWnd);
            times.push_back(Milliseconds(start));
        }
        DWORD codesStart = 0;
        DWORD codesEnd = 0;
        SendDlgItemMessageW(m_main.m_hWnd, IDC_CODES, EM_GETSEL,
                            reinterpret_cast<WPARAM>(&codesStart),
                            reinterpret_cast<LPARAM>(&codesEnd));
        Figures f = Summary(times);
        std::printf(
            "%s: a caret move at the end of %ld characters, to its codes selected and "
            "shown: median %.1f ms, worst %.1f ms (%d moves; target %.0f ms; codes "
            "%lu..%lu selected)\n",
            name, length, f.median, f.worst, m_repeats, target, codesStart, codesEnd);
    }

    // A paste as large as the window may take: taken, shown, edited?
    void Limit(std::size_t mebibytes) {
        CountingPrompts prompts;
        SetPrompts(&prompts);
        m_main.OnClearCharacters();
        Pump();
        std::string text = ChineseProse(mebibytes << 20, 2048);
        bool onClipboard = CClipboard(m_main).WriteText(text);
        double start = Now();
        m_main.OnPasteCharacters();
        Pump();
        PaintNow(m_main.m_hWnd);
        double pasted = Milliseconds(start);
        HWND box = m_main.GetDlgItem(IDC_CHARACTERS);
        long shownCharacters = GetWindowTextLengthW(box);
        long shownCodes = GetWindowTextLengthW(m_main.GetDlgItem(IDC_CODES));
        std::printf(
            "limit %zu MiB: clipboard %s, %d stop boxes, %.0f ms; characters box %ld "
            "units, codes box %ld units, codes %zu bytes\n",
            mebibytes, onClipboard ? "filled" : "refused", prompts.boxes, pasted, shownCharacters,
            shownCodes, m_main.Codes().size());
        if (prompts.boxes == 0 && shownCharacters > 0) {
            std::size_t codesBefore = m_main.Codes().size();
            SetFocus(box);
            SendMessageW(box, EM_SETSEL, shownCharacters, shownCharacters);
            start = Now();
            SendMessageW(box, WM_CHAR, 0x4E2D, 1);
            Pump();
            PaintNow(m_main.m_hWnd);
            std::printf(
                "  a keystroke at its end: %.0f ms, %d stop boxes, codes %zu -> %zu bytes\n",
                Milliseconds(start), prompts.boxes, codesBefore, m_main.Codes().size());
        }
        m_main.OnClearCharacters();
        Pump();
        SetPrompts(nullptr);
    }

private:
    // Pastes that take minutes run once.
    int PasteRuns(const std::string& text) const {
        return text.size() > (1u << 20) ? std::min(m_repeats, 2) : m_repeats;
    }

    CCodeDialog& m_main;
    int m_repeats;
};

constexpr std::size_t kMiB = 1u << 20;
constexpr std::size_t kParagraphSizes[] = {200, 2048, 8192, 32768, 131072};

void PasteProse(Bench& bench, std::size_t mebibytes, std::size_t paragraph) {
    char name[64];
    std::snprintf(name, sizeof name, "paste %zu MiB, %zu-byte paragraphs", mebibytes, paragraph);
    double target = paragraph == 2048 ? (mebibytes == 1 ? 2000 : 8000) : 0;
    bench.Paste(name, ChineseProse(mebibytes * kMiB, paragraph), target);
}

// Prose with one character in ten replaced by one that the boxes' font lacks.
std::string ProseLacking(std::size_t size) {
    const std::string prose = ChineseProse(size, 2048);
    const std::string lacking[] = {Narrow(L"\u1E9E"), Narrow(L"\u4DAE"), Narrow(L"\U0001F600"),
                                   Narrow(L"\U00020BB7")};
    std::string text;
    text.reserve(prose.size() + prose.size() / 10);
    std::size_t count = 0;
    for (std::size_t at = 0; at < prose.size();) {
        const std::size_t length = CharacterLength(prose.data(), prose.size(), at);
        if (length == 2 && ++count % 10 == 0) {
            text += lacking[(count / 10) % 4];
        } else {
            text.append(prose, at, length);
        }
        at += length;
    }
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring chosen = argc > 1 ? argv[1] : L"all";
    int repeats = argc > 2 ? std::max(1, _wtoi(argv[2])) : 0;
    setvbuf(stdout, nullptr, _IONBF, 0);
    IsolatedUserRegistry registry;
    CCodeDialog* main = StartMainWindow();
    if (!main)
        return 1;
    ChooseForm(*main, {zentab::CodeType::QuWei, zentab::Radix::Decimal});
    Pump();
    auto wanted = [&](const wchar_t* name) { return chosen == name || chosen == L"all"; };
    Bench pastes(*main, repeats ? repeats : 3);
    Bench keys(*main, repeats ? repeats : 20);

    if (wanted(L"pastes")) {
        for (std::size_t mebibytes : {1, 4})
            for (std::size_t paragraph : kParagraphSizes) PasteProse(pastes, mebibytes, paragraph);
    }
    unsigned mebibytes = 0;
    unsigned paragraph = 0;
    if (swscanf(chosen.c_str(), L"paste:%u:%u", &mebibytes, &paragraph) == 2)
        PasteProse(pastes, mebibytes, paragraph);
    unsigned limit = 0;
    if (swscanf(chosen.c_str(), L"limit:%u", &limit) == 1)
        pastes.Limit(limit);
    unsigned lacking = 0;
    if (swscanf(chosen.c_str(), L"lacking:%u", &lacking) == 1) {
        char name[64];
        std::snprintf(name, sizeof name, "lacking %u MiB, one character in ten", lacking);
        pastes.Paste(name, ProseLacking(lacking * kMiB), 0);
        keys.Keystrokes("lacking", "end", -1, 30);
    }
    if (wanted(L"paragraph")) {
        // Without punctuation the box cannot lay it out in time and refuses
        // it; as prose it is taken.
        CountingPrompts prompts;
        SetPrompts(&prompts);
        const std::pair<const char*, std::string> paragraphs[] = {
            {"paragraph: one 128 KB paragraph, no punctuation", UnpunctuatedParagraph(128 * 1024)},
            {"paragraph: one 128 KB paragraph of prose", ChineseProse(128 * 1024, 128 * 1024)},
        };
        for (const auto& [name, text] : paragraphs) {
            prompts.boxes = 0;
            pastes.Paste(name, text, 1500);
            if (prompts.boxes > 0) {
                std::printf("  refused, with %d message boxes\n", prompts.boxes);
                continue;
            }
            keys.Keystrokes("paragraph", "end", -1, 30);
            Bench few(*main, repeats ? repeats : 5);
            few.Keystrokes("paragraph", "start", 0, 100);
        }
        SetPrompts(nullptr);
    }
    if (wanted(L"keys")) {
        for (std::size_t size : {1, 4}) {
            keys.Load(ChineseProse(size * kMiB, 2048));
            keys.Keystrokes(size == 1 ? "keys 1 MiB" : "keys 4 MiB", "end", -1, 30);
        }
    }
    if (wanted(L"switch") || wanted(L"caret")) {
        keys.Load(ChineseProse(4 * kMiB, 2048));
        if (wanted(L"switch"))
            Bench(*main, repeats ? repeats : 6).Switches("switch", 400);
        if (wanted(L"caret"))
            keys.CaretMoves("caret", 20);
    }

    StopMainWindow();
    return 0;
}
