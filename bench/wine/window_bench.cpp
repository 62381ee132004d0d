/*
 * Runs the program's main window inside a benchmark process and measures it from there. One global
 * application object backs the start, stop and message pump, so these steps act on the same
 * window. Timings come from the performance counter and include painting forced synchronously,
 * while the watcher measures from a second thread how long the window's thread leaves a sent
 * message unanswered.
 */
#include "bench/wine/window_bench.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/win/code_dialog.h"
#include "render/lead_byte.h"
#include "res/resource.h"

namespace {

CCodeApp g_app;

// The process id keeps benchmarks running at the same time out of each other's keys.
std::wstring RootPath() {
    return L"Software\\ZentabBench\\" + std::to_wstring(GetCurrentProcessId());
}

}  // namespace

CCodeApp& BenchApp() {
    return g_app;
}

CCodeDialog* StartMainWindow() {
    if (!g_app.InitInstance()) {
        std::fprintf(stderr, "the main window could not be created\n");
        return nullptr;
    }
    Pump();
    return g_app.m_mainDialog;
}

void StopMainWindow() {
    if (g_app.m_mainDialog)
        g_app.m_mainDialog->DestroyWindow();
    Pump();
    g_app.ExitInstance();
}

// Relies on the button ids running consecutively in the order of the enum values.
void ChooseForm(CCodeDialog& main, zentab::Form form) {
    SendDlgItemMessageW(main.m_hWnd, IDC_TYPE_ASCII + static_cast<int>(form.type), BM_CLICK, 0, 0);
    SendDlgItemMessageW(main.m_hWnd, IDC_RADIX_BINARY + static_cast<int>(form.radix), BM_CLICK, 0,
                        0);
}

IsolatedUserRegistry::IsolatedUserRegistry() {
    // Not volatile: the window creates its settings key below this root.
    RegCreateKeyExW(HKEY_CURRENT_USER, RootPath().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &m_root, nullptr);
    HKEY software = nullptr;
    RegCreateKeyExW(m_root, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software,
                    nullptr);
    RegCloseKey(software);
    RegOverridePredefKey(HKEY_CURRENT_USER, m_root);
}

IsolatedUserRegistry::~IsolatedUserRegistry() {
    // The override goes first: while it stands, HKEY_CURRENT_USER means m_root, and the delete
    // below would look for the path inside the key itself.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(m_root);
    RegDeleteTreeW(HKEY_CURRENT_USER, RootPath().c_str());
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

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!g_app.PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void PaintNow(HWND window) {
    // Without RDW_INVALIDATE, only areas already marked invalid are painted, so the time covers
    // what the change itself touched.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Needs at least one value. With an even count it takes the upper middle one: index 2 of 4.
// Sorting a copy leaves the caller's order alone.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> TimeKeystrokes(HWND box, HWND window, int count) {
    const wchar_t typed[] = L"a\u4E2D";
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        double start = Now();
        SendMessageW(box, WM_CHAR, typed[i % 2], 1);
        PaintNow(window);
        times.push_back(Milliseconds(start));
        // Runs after the time is taken, so leftover messages count neither for this keystroke nor
        // for the next.
        Pump();
    }
    return times;
}

std::string Reflow(const std::string& text, int lineBytes) {
    if (lineBytes < 0)
        return text;
    std::string out;
    out.reserve(text.size() + text.size() / 40);
    int column = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++i;
            continue;
        }
        std::size_t length = CharacterLength(text.data(), text.size(), i);
        out.append(text, i, length);
        i += length;
        column += static_cast<int>(length);
        // Checked after a whole character, so a line can run over: at 80, a two-byte character
        // starting at column 79 ends the line at 81 bytes.
        if (lineBytes > 0 && column >= lineBytes) {
            out += "\r\n";
            column = 0;
        }
    }
    return out;
}

int BenchChosenFile::MessageBox(HWND, const std::wstring& text, const std::wstring&, UINT) {
    std::fprintf(stderr, "message box: %ls\n", text.c_str());
    return IDOK;
}

void Watcher::Stop() {
    m_stop = true;
    // Joining at once could deadlock: the thread may be blocked in a send that this thread has to
    // answer.
    while (!m_finished) {
        Pump();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void Watcher::Watch() {
    while (!m_stop) {
        const double start = Now();
        DWORD_PTR reply = 0;
        // WM_NULL asks for no work, so the round trip is nearly all waiting. The wait gives up
        // after ten minutes.
        SendMessageTimeoutW(m_window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &reply);
        const double took = Now() - start;
        if (took > m_longest) {
            m_longest = took;
            m_longestStart = start;
        }
        Sleep(10);
    }
    m_finished = true;
}
