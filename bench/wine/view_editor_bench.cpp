// A prototype, not a product: the project's own text view in the place and
// with the font of the characters box, driven as an editor would drive it,
// on the cases where the rich edit is slow, under Wine:
//   tools/wine-run build/windows/bench/wine/view_editor_bench.exe [REPEATS]
// A paste is the whole text set and painted; a keystroke is one character
// put in at the caret (one span replaced) and painted; a caret move is the
// caret set one character on and painted. The codes are not rendered: these
// are the box's own shares, to set beside the rich edit's.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/win/box_font.h"
#include "app/win/code_dialog.h"
#include "bench/prose_text.h"
#include "bench/wine/window_bench.h"
#include "res/resource.h"
#include "textview/win/text_view.h"
#include "win/dpi.h"

namespace {

class Editor {
public:
    Editor(HWND parent, RECT place) {
        m_view = CreateWindowExW(WS_EX_STATICEDGE, kTextViewClass, L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, place.left,
                                 place.top, place.right - place.left, place.bottom - place.top,
                                 parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(m_view, WM_SETFONT, reinterpret_cast<WPARAM>(BoxFont(WindowDpi(parent)).get()),
                     FALSE);
        SetWindowPos(m_view, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    ~Editor() { DestroyWindow(m_view); }

    void Paste(const char* name, const std::string& text, double target, int repeats) {
        std::vector<double> times;
        for (int i = 0; i < repeats; ++i) {
            SendMessageW(m_view, TVM_SETCODES, 0, reinterpret_cast<LPARAM>(""));
            Paint();
            double start = Now();
            SendMessageW(m_view, TVM_SETCODES, text.size(), reinterpret_cast<LPARAM>(text.data()));
            Paint();
            times.push_back(Milliseconds(start));
        }
        m_text = text;
        Report(name, "set and shown", times, target);
    }

    // Characters typed at `at` bytes (from the end when negative).
    void Keystrokes(const char* name, long at, double target, int repeats) {
        const char* typed[] = {"a", "\xD6\xD0"};
        size_t caret =
            at < 0 ? m_text.size() + 1 + static_cast<size_t>(at) : static_cast<size_t>(at);
        std::vector<double> times;
        for (int i = 0; i < repeats; ++i) {
            std::string bytes = typed[i % 2];
            TextViewReplacement replacement{caret, caret, bytes.data(), bytes.size()};
            double start = Now();
            SendMessageW(m_view, TVM_REPLACECODES, 0, reinterpret_cast<LPARAM>(&replacement));
            Paint();
            times.push_back(Milliseconds(start));
            m_text.insert(caret, bytes);
            caret += bytes.size();
        }
        Report(name, "a keystroke", times, target);
    }

    void CaretMoves(const char* name, double target, int repeats) {
        size_t caret = m_text.size() - 16;
        std::vector<double> times;
        for (int i = 0; i < repeats; ++i) {
            caret += i % 8 < 4 ? 2 : -2;
            double start = Now();
            SendMessageW(m_view, TVM_SELECTCODES, caret, static_cast<LPARAM>(caret));
            Paint();
            times.push_back(Milliseconds(start));
        }
        Report(name, "a caret move", times, target);
    }

private:
    void Paint() {
        RedrawWindow(m_view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GdiFlush();
    }

    static void Report(const char* name, const char* what, const std::vector<double>& times,
                       double target) {
        std::printf("%s: %s: median %.1f ms, worst %.1f ms (%zu runs; target %.0f ms)\n", name,
                    what, Median(times), *std::max_element(times.begin(), times.end()),
                    times.size(), target);
    }

    HWND m_view = nullptr;
    std::string m_text;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int repeats = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
    setvbuf(stdout, nullptr, _IONBF, 0);
    IsolatedUserRegistry registry;
    CCodeDialog* main = StartMainWindow();
    if (!main)
        return 1;
    RECT place = main->GetDlgItemRect(IDC_CHARACTERS);
    MapWindowPoints(nullptr, main->m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    {
        Editor editor(main->m_hWnd, place);
        editor.Paste("paragraph, one 128 KB paragraph, no punctuation",
                     UnpunctuatedParagraph(128 * 1024), 1500, repeats);
        editor.Keystrokes("paragraph, at its start", 0, 100, repeats * 4);
        editor.Keystrokes("paragraph, at its end", -1, 30, repeats * 4);
        for (size_t mebibytes : {1, 4}) {
            std::string text = ChineseProse(mebibytes << 20, 2048);
            editor.Paste(mebibytes == 1 ? "1 MiB, 2 KB paragraphs" : "4 MiB, 2 KB paragraphs", text,
                         mebibytes == 1 ? 2000 : 8000, repeats);
            editor.Keystrokes(mebibytes == 1 ? "1 MiB, at its end" : "4 MiB, at its end", -1, 30,
                              repeats * 4);
        }
        editor.CaretMoves("4 MiB", 20, repeats * 4);
    }
    StopMainWindow();
    return 0;
}
