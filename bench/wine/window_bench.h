#pragma once
// Shared steps of the benchmarks that time the real main window under Wine.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/win/code_app.h"
#include "render/form.h"
#include "win/file_dialog.h"
#include "win/prompts.h"

// The benchmark's application object.
CCodeApp& BenchApp();

class CCodeDialog;
// Creates the main window as the program does, and pumps its first messages;
// null, with a message on standard error, when it cannot be created.
CCodeDialog* StartMainWindow();
// Destroys the main window and ends the application object's life.
void StopMainWindow();

// Clicks the code type and the radix buttons of `form`.
void ChooseForm(CCodeDialog& main, zentab::Form form);

// The window reads and writes its settings: for the life of this object they
// go to a key of the benchmark's own, not the user's.
class IsolatedUserRegistry {
public:
    IsolatedUserRegistry();
    ~IsolatedUserRegistry();
    IsolatedUserRegistry(const IsolatedUserRegistry&) = delete;
    IsolatedUserRegistry& operator=(const IsolatedUserRegistry&) = delete;

private:
    HKEY m_root = nullptr;
};

// Seconds from a fixed start, at the performance counter's resolution.
double Now();
inline double Milliseconds(double since) {
    return (Now() - since) * 1000.0;
}

// Dispatches everything waiting, as the program's loop would.
void Pump();

// Paints whatever is waiting, the boxes included, as the loop would next.
void PaintNow(HWND window);

double Median(std::vector<double> values);

// Types `count` characters into `box` (a letter, then a Chinese character, and
// so on), each timed until `window` is painted, in milliseconds.
std::vector<double> TimeKeystrokes(HWND box, HWND window, int count);

// `text` with its own line breaks (`lineBytes` < 0), in one paragraph (0), or
// with its breaks taken out and one put in after about `lineBytes` bytes,
// between characters.
std::string Reflow(const std::string& text, int lineBytes);

// Answers the Open dialog with the benchmark's file; a message box is not
// expected, and is said on standard error.
class BenchChosenFile : public CPrompts {
public:
    explicit BenchChosenFile(std::wstring path) : m_path(std::move(path)) {}
    INT_PTR RunFileDialog(CFileDialog& dialog) override {
        dialog.SetPathName(m_path);
        return IDOK;
    }
    int MessageBox(HWND, const std::wstring& text, const std::wstring&, UINT) override;

private:
    std::wstring m_path;
};

// Pings `window` from a thread of its own until stopped, and keeps the
// longest round trip: the longest time the window did not answer.
class Watcher {
public:
    explicit Watcher(HWND window) : m_window(window), m_thread([this] { Watch(); }) {}
    ~Watcher() { Stop(); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;
    // Answers the last ping meanwhile: the watcher may be waiting for it.
    void Stop();
    double Longest() const { return m_longest; }
    // When the longest round trip began, on Now()'s clock.
    double LongestStart() const { return m_longestStart; }

private:
    void Watch();

    HWND m_window;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    double m_longest = 0;
    double m_longestStart = 0;
    std::thread m_thread;
};
