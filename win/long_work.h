#pragma once
// Work too long to block the window for: it runs on a thread of its own while
// the window's thread keeps painting and answering, shows the wait cursor and,
// once the work has taken a while, its progress on the taskbar button. Escape
// or closing the window cancels it. Only the window's thread touches windows:
// the work builds its result aside, and the caller puts it in place after
// Run returns Done.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>

class CWnd;
struct Message;

// What the work sees of its run: whether to stop, and where to say how far it is.
class CWorkProgress {
public:
    // The work looks between blocks and returns soon once this is true; what
    // it built is thrown away.
    bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    // `done` of `total` units of any kind; a total of 0 says it is unknown.
    void Report(std::uint64_t done, std::uint64_t total);

    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    std::uint64_t Done() const { return m_done.load(std::memory_order_relaxed); }
    std::uint64_t Total() const { return m_total.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<std::uint64_t> m_done{0};
    std::atomic<std::uint64_t> m_total{0};
};

// The taskbar button's progress bar. The real one goes through the shell's
// ITaskbarList3; where the shell has none, it shows nothing. Tests put one of
// their own in place.
class CTaskbarProgress {
public:
    // Work that is over sooner shows no progress: a bar that flashes up and
    // goes tells the user nothing.
    static constexpr DWORD kDelay = 500;

    virtual ~CTaskbarProgress() = default;
    // Milliseconds of work before the bar shows.
    virtual DWORD Delay() const { return kDelay; }
    // `done` of `total`; a total of 0 shows that work goes on, without a value.
    virtual void Show(HWND window, std::uint64_t done, std::uint64_t total);
    virtual void Clear(HWND window);
};
CTaskbarProgress& TaskbarProgress();
// Null puts the real one back.
void SetTaskbarProgress(CTaskbarProgress* progress);

class CLongWork {
public:
    enum class Result { Done, Cancelled };

    // `window` is the one the work is for, the top-level window whose input
    // it holds off and whose taskbar button shows the progress.
    explicit CLongWork(CWnd& window) : m_window(window) {}
    CLongWork(const CLongWork&) = delete;
    CLongWork& operator=(const CLongWork&) = delete;

    // Runs `work` on a thread of its own and returns when it has ended.
    // Meanwhile the thread's windows paint, timers run and other programs'
    // messages are answered; the user's keys and clicks in the client areas
    // are dropped, so nothing can change what the work will replace, and so
    // are the window's commands and dropped files. The caption bar still
    // moves and minimises the window. Escape cancels; closing the window
    // cancels, and the window then gets its close request again once Run has
    // returned. A quit request cancels and stays in the queue for the outer
    // loop. An exception of the work is thrown again here.
    Result Run(const std::function<void(CWorkProgress&)>& work);
    // For the part that only this thread may do, such as filling a box: calls
    // `step` again and again, with the window's messages in between, until it
    // returns true (finished) or the work is cancelled. Input, commands and
    // closing are held off as for Run. Each step should take a few tens of
    // milliseconds at most.
    Result RunInSteps(const std::function<bool(CWorkProgress&)>& step);

    // Whether Escape cancels the runs from now on; closing always does. For a
    // last step that cannot be undone in less time than it takes to finish.
    void SetEscapeCancels(bool cancels) { m_escapeCancels = cancels; }

    // One progress for all the runs of this object, so its steps can share
    // the bar; the taskbar shows it once the first run has taken a while.
    CWorkProgress& Progress() { return m_progress; }
    // The window was asked to close, or the program to end, meanwhile: what
    // was cancelled need not be put back.
    bool Closing() const { return m_closeRequested || m_quitRequested; }

    // Called when the last run is over: takes the bar off the taskbar and
    // hands a close or quit request that came meanwhile back to the window.
    ~CLongWork();

    // The layer asks this for each message a window of its own gets while a
    // work runs; true when the message has been dealt with here.
    static bool Intercepts(HWND window, Message& m);

private:
    // Dispatches what is waiting, dropping what must not arrive now.
    void PumpWaiting(HANDLE endedEvent);
    void Begin();
    void End();
    // True when the message is dropped or has been dealt with.
    bool Filter(const MSG& message);
    bool InterceptsFor(HWND window, Message& m);
    void RequestCancel();
    void UpdateTaskbar(DWORD elapsed);

    CWnd& m_window;
    CWorkProgress m_progress;
    bool m_escapeCancels = true;
    bool m_closeRequested = false;
    bool m_quitRequested = false;
    int m_quitCode = 0;
    bool m_taskbarShown = false;
    bool m_started = false;
    DWORD m_start = 0;
    HCURSOR m_previousCursor = nullptr;
    static CLongWork* s_running;
};
