// Large edits of the characters box, and how long the window goes without
// answering meanwhile, under Wine:
//   tools/wine-run build/windows/bench/wine/large_edit_bench.exe [CASE ...]
// CASE is one of these (the default runs delete, answer and escape):
//   delete       select all and Delete at 1 MiB and at 4 MiB of prose (2 KB
//                paragraphs), until both boxes are painted
//   delete:M     the same at M MiB only
//   most:M       the last three quarters of M MiB deleted: the time and the
//                longest time without answering
//   undo         select all and Delete at 1 MiB and at 4 MiB of prose, then
//                Ctrl+Z: the time until both boxes show the old text again,
//                and the longest time without answering
//   undo:M       the same at M MiB only
//   answer       the longest time without answering while a 128 KB paragraph
//                without punctuation, one of prose, and 4 MiB of prose, are
//                pasted
//   answer:long  the same for one paragraph of 1 MiB of prose
//   paragraph:K  one paragraph of K KiB of prose pasted, then a character
//                typed at its end and one at its start: how the control's time
//                for one paragraph grows with its length
//   replace:M    M MiB of prose in short lines pasted, then M MiB of other
//                prose over it: whether the window holds both at once
//   escape       Escape at 0.3 s, 1 s and 2 s into a 4 MiB paste: the time
//                from the key to both boxes showing the old text again
//   escape:long  the same at 0.3, 1, 2 and 4 s into a paste of one
//                paragraph of 1 MiB of prose
//   memory:N[:C[:P[:M[:L]]]] a bare characters box (the rich edit) given P
//                paragraphs (1 by default) of N Chinese characters (Latin
//                letters when L is 1), with the character of hexadecimal code
//                M (a full-width comma by default) every C (0, the default,
//                for none): the
//                process's memory and the time; run each N in a process of its
//                own, as the peak never falls
// Another thread asks the window for an answer (WM_NULL) every 10 ms; the
// longest wait is the longest stretch in which the window was frozen.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/win/code_app.h"
#include "app/win/code_dialog.h"
#include "bench/prose_text.h"
#include "bench/wine/window_bench.h"
#include "res/resource.h"
#include "win/clipboard.h"
#include "win/prompts.h"
#include "win/rich_edit.h"
#include "win/text.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;

// Counts the message boxes instead of showing them.
struct CountingPrompts : CPrompts {
    int MessageBox(HWND, const std::wstring& text, const std::wstring&, UINT) override {
        ++boxes;
        std::printf("  message box: %s\n", FromWide(text, CP_UTF8).c_str());
        return IDOK;
    }
    int boxes = 0;
};

long Units(CCodeDialog& main, int id) {
    return GetWindowTextLengthW(main.GetDlgItem(id));
}

void Load(CCodeDialog& main, const std::string& text) {
    CClipboard(main).WriteText(text);
    main.OnPasteCharacters();
    Pump();
    PaintNow(main.m_hWnd);
}

void SelectAllAndDelete(CCodeDialog& main, std::size_t mebibytes) {
    Load(main, ChineseProse(mebibytes * kMiB, 2048));
    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    SetFocus(box);
    long before = Units(main, IDC_CHARACTERS);
    SendMessageW(box, EM_SETSEL, 0, -1);
    Pump();
    double start = Now();
    SendMessageW(box, WM_KEYDOWN, VK_DELETE, 1);
    SendMessageW(box, WM_KEYUP, VK_DELETE, 0xC0000001);
    Pump();
    PaintNow(main.m_hWnd);
    std::printf(
        "select all and delete at %zu MiB (%ld units): %.0f ms (target 500 ms); "
        "left %ld units, %ld codes, %zu bytes in the owner\n",
        mebibytes, before, Milliseconds(start), Units(main, IDC_CHARACTERS), Units(main, IDC_CODES),
        main.Characters().size());
}

// The last three quarters of M MiB deleted: a long rest goes into the new
// control a piece at a time.
void DeleteMostOf(CCodeDialog& main, std::size_t mebibytes) {
    Load(main, ChineseProse(mebibytes * kMiB, 2048));
    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    SetFocus(box);
    long before = Units(main, IDC_CHARACTERS);
    SendMessageW(box, EM_SETSEL, before / 4, -1);
    Pump();
    Watcher watcher(main.m_hWnd);
    double start = Now();
    SendMessageW(box, WM_KEYDOWN, VK_DELETE, 1);
    SendMessageW(box, WM_KEYUP, VK_DELETE, 0xC0000001);
    Pump();
    PaintNow(main.m_hWnd);
    double took = Milliseconds(start);
    watcher.Stop();
    std::printf(
        "delete the last three quarters of %zu MiB (%ld units): %.0f ms, longest without "
        "answering %.0f ms; left %ld units, %zu bytes in the owner\n",
        mebibytes, before, took, watcher.Longest() * 1000, Units(main, IDC_CHARACTERS),
        main.Characters().size());
}

// Select all and Delete, then Ctrl+Z: the old text goes back into a new
// control a piece at a time.
void UndoDelete(CCodeDialog& main, std::size_t mebibytes) {
    const std::string text = ChineseProse(mebibytes * kMiB, 2048);
    Load(main, text);
    const long units = Units(main, IDC_CHARACTERS);
    const long codes = Units(main, IDC_CODES);
    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, WM_KEYDOWN, VK_DELETE, 1);
    SendMessageW(box, WM_KEYUP, VK_DELETE, 0xC0000001);
    Pump();
    PaintNow(main.m_hWnd);
    box = main.GetDlgItem(IDC_CHARACTERS);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Watcher watcher(main.m_hWnd);
    double start = Now();
    SendMessageW(box, WM_KEYDOWN, 'Z', 1);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    SendMessageW(box, WM_KEYUP, 'Z', 0xC0000001);
    Pump();
    PaintNow(main.m_hWnd);
    double took = Milliseconds(start);
    watcher.Stop();
    const bool back = Units(main, IDC_CHARACTERS) == units && Units(main, IDC_CODES) == codes &&
                      main.Characters() == text;
    std::printf(
        "undo select all and delete at %zu MiB (%ld units): %.0f ms, longest without answering "
        "%.0f ms (target 200 ms); old text and codes %s\n",
        mebibytes, units, took, watcher.Longest() * 1000, back ? "back" : "NOT BACK");
}

void Answering(CCodeDialog& main, const char* name, const std::string& text) {
    main.OnClearCharacters();
    Pump();
    CClipboard(main).WriteText(text);
    Watcher watcher(main.m_hWnd);
    double start = Now();
    main.OnPasteCharacters();
    Pump();
    PaintNow(main.m_hWnd);
    double took = Milliseconds(start);
    watcher.Stop();
    std::printf(
        "%s: pasted in %.0f ms, longest without answering %.0f ms (target 200 ms); "
        "%ld units shown, %ld codes\n",
        name, took, watcher.Longest() * 1000, Units(main, IDC_CHARACTERS), Units(main, IDC_CODES));
}

// One paragraph of prose: the control lays the whole of it out again at each
// keystroke in it, so what a paste costs each key costs as well.
void LongParagraph(CCodeDialog& main, std::size_t kibibytes) {
    const std::string text = ChineseProse(kibibytes * 1024, kibibytes * 1024);
    char name[64];
    std::snprintf(name, sizeof name, "paragraph: one of %zu KiB of prose", kibibytes);
    Answering(main, name, text);
    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    SetFocus(box);
    const long units = Units(main, IDC_CHARACTERS);
    for (long at : {units, 0L}) {
        SendMessageW(box, EM_SETSEL, at, at);
        Pump();
        double start = Now();
        SendMessageW(box, WM_CHAR, 0x4E2D, 1);
        Pump();
        PaintNow(main.m_hWnd);
        std::printf("  a keystroke at its %s: %.0f ms; %ld units shown\n", at ? "end" : "start",
                    Milliseconds(start), Units(main, IDC_CHARACTERS));
    }
}

// Escape posted `after` seconds into a paste of `text` over a short old text.
void EscapeInto(CCodeDialog& main, double after, const char* name, const std::string& text) {
    const std::string old =
        "\xBE\xC9\xCE\xC4"
        "abc";  // 旧文abc
    Load(main, old);
    const long oldUnits = Units(main, IDC_CHARACTERS);
    const long oldCodes = Units(main, IDC_CODES);
    CClipboard(main).WriteText(text);
    HWND box = main.GetDlgItem(IDC_CHARACTERS);
    std::atomic<double> pressed{0};
    double start = Now();
    std::thread key([&] {
        Sleep(static_cast<DWORD>(after * 1000));
        pressed = Now();
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    main.OnPasteCharacters();
    Pump();
    PaintNow(main.m_hWnd);
    double end = Now();
    key.join();
    const bool kept = Units(main, IDC_CHARACTERS) == oldUnits &&
                      Units(main, IDC_CODES) == oldCodes && main.Characters() == old;
    if (pressed > end) {
        std::printf("escape %.1f s into a paste of %s: the paste was over after %.0f ms\n", after,
                    name, (end - start) * 1000);
        return;
    }
    std::printf(
        "escape %.1f s into a paste of %s: old state %.0f ms after the key (paste ran %.0f ms); "
        "old text and codes %s\n",
        after, name, (end - pressed) * 1000, (end - start) * 1000, kept ? "kept" : "NOT KEPT");
}

// The text of one paragraph of `count` characters, without punctuation or
// with a comma after every `clause` characters.
std::wstring Paragraph(std::size_t count, std::size_t clause, wchar_t mark, bool latin) {
    std::wstring text;
    text.reserve(count);
    unsigned seed = 1937;
    while (text.size() < count) {
        seed = seed * 1103515245u + 12345u;
        text.push_back(clause && text.size() % clause == clause - 1 ? mark
                       : latin ? static_cast<wchar_t>(L'a' + (seed >> 8) % 26)
                               : static_cast<wchar_t>(0x4E00 + (seed >> 8) % 0x5000));
    }
    return text;
}

void Memory(std::size_t count, std::size_t clause, std::size_t paragraphs, wchar_t mark,
            bool latin) {
    LoadRichEdit(GetModuleHandleW(nullptr));
    HWND box = CreateWindowExW(0, MSFTEDIT_CLASS, L"", WS_POPUP | WS_VISIBLE | ES_MULTILINE, 0, 0,
                               620, 420, nullptr, nullptr, nullptr, nullptr);
    SendMessageW(box, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
    SendMessageW(box, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    Pump();
    std::wstring text = Paragraph(count, clause, mark, latin);
    for (std::size_t more = 1; more < paragraphs; ++more)
        text += L"\r\n" + Paragraph(count, clause, mark, latin);
    PROCESS_MEMORY_COUNTERS before{};
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before));
    double start = Now();
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Pump();
    PaintNow(box);
    double took = Milliseconds(start);
    PROCESS_MEMORY_COUNTERS after{};
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after));
    // One keystroke at the end lays the paragraph out again.
    LONG end = static_cast<LONG>(count);
    SendMessageW(box, EM_SETSEL, end, end);
    start = Now();
    SendMessageW(box, WM_CHAR, 0x4E2D, 1);
    Pump();
    PaintNow(box);
    double key = Milliseconds(start);
    PROCESS_MEMORY_COUNTERS last{};
    GetProcessMemoryInfo(GetCurrentProcess(), &last, sizeof(last));
    auto mib = [](SIZE_T bytes) { return static_cast<double>(bytes) / kMiB; };
    std::printf(
        "memory: %zu paragraph(s) of %zu %s characters (U+%04X every %zu): set in %.0f ms, a "
        "keystroke %.0f ms; "
        "committed %.0f -> %.0f MiB (peak %.0f), resident %.0f -> %.0f MiB (peak %.0f)\n",
        paragraphs, count, latin ? "Latin" : "Chinese", static_cast<unsigned>(mark), clause, took,
        key, mib(before.PagefileUsage), mib(last.PagefileUsage), mib(last.PeakPagefileUsage),
        mib(before.WorkingSetSize), mib(after.WorkingSetSize), mib(last.PeakWorkingSetSize));
    DestroyWindow(box);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::vector<std::wstring> cases;
    for (int i = 1; i < argc; ++i) cases.emplace_back(argv[i]);
    if (cases.empty())
        cases = {L"delete", L"answer", L"escape"};
    unsigned count = 0;
    unsigned clause = 0;
    unsigned paragraphs = 1;
    unsigned mark = 0xFF0C;
    unsigned latin = 0;
    if (cases.size() == 1 && swscanf(cases[0].c_str(), L"memory:%u:%u:%u:%x:%u", &count, &clause,
                                     &paragraphs, &mark, &latin) >= 1) {
        Memory(count, clause, paragraphs, static_cast<wchar_t>(mark), latin != 0);
        return 0;
    }
    CountingPrompts prompts;
    SetPrompts(&prompts);
    IsolatedUserRegistry registry;
    CCodeDialog* main = StartMainWindow();
    if (!main)
        return 1;
    ChooseForm(*main, {zentab::CodeType::QuWei, zentab::Radix::Decimal});
    Pump();
    for (const std::wstring& name : cases) {
        unsigned mebibytes = 0;
        unsigned kibibytes = 0;
        if (name == L"delete") {
            SelectAllAndDelete(*main, 1);
            SelectAllAndDelete(*main, 4);
        } else if (swscanf(name.c_str(), L"delete:%u", &mebibytes) == 1) {
            SelectAllAndDelete(*main, mebibytes);
        } else if (name == L"undo") {
            UndoDelete(*main, 1);
            UndoDelete(*main, 4);
        } else if (swscanf(name.c_str(), L"undo:%u", &mebibytes) == 1) {
            UndoDelete(*main, mebibytes);
        } else if (swscanf(name.c_str(), L"most:%u", &mebibytes) == 1) {
            DeleteMostOf(*main, mebibytes);
        } else if (name == L"answer") {
            Answering(*main, "answer: one 128 KB paragraph without punctuation",
                      UnpunctuatedParagraph(128 * 1024));
            Answering(*main, "answer: one 128 KB paragraph of prose",
                      ChineseProse(128 * 1024, 128 * 1024));
            Answering(*main, "answer: 4 MiB of prose", ChineseProse(4 * kMiB, 2048));
        } else if (name == L"answer:long") {
            // One paragraph as long as a whole book: a rich edit lays it out
            // again as a whole at every piece that goes into it.
            Answering(*main, "answer: one 1 MiB paragraph of prose", ChineseProse(kMiB, kMiB));
        } else if (swscanf(name.c_str(), L"paragraph:%u", &kibibytes) == 1) {
            LongParagraph(*main, kibibytes);
        } else if (swscanf(name.c_str(), L"replace:%u", &mebibytes) == 1) {
            // The old text and the new one are held at once while the new
            // one fills the box's twin.
            Answering(*main, "replace: the first text", ChineseProse(mebibytes * kMiB, 80));
            CClipboard(*main).WriteText(ChineseProse(mebibytes * kMiB, 2048));
            double start = Now();
            main->OnPasteCharacters();
            Pump();
            PaintNow(main->m_hWnd);
            PROCESS_MEMORY_COUNTERS memory{};
            GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
            std::printf(
                "replace: %u MiB over %u MiB in %.0f ms; %ld units shown, %ld codes; peak "
                "committed %.0f MiB\n",
                mebibytes, mebibytes, Milliseconds(start), Units(*main, IDC_CHARACTERS),
                Units(*main, IDC_CODES), static_cast<double>(memory.PeakPagefileUsage) / kMiB);
        } else if (name == L"escape") {
            for (double after : {0.3, 1.0, 2.0})
                EscapeInto(*main, after, "4 MiB", ChineseProse(4 * kMiB, 2048));
        } else if (name == L"escape:long") {
            for (double after : {0.3, 1.0, 2.0, 4.0})
                EscapeInto(*main, after, "one 1 MiB paragraph", ChineseProse(kMiB, kMiB));
        }
    }
    std::printf("message boxes: %d\n", prompts.boxes);
    StopMainWindow();
    SetPrompts(nullptr);
    return 0;
}
