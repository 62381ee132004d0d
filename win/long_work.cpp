#include "win/long_work.h"

#include <shellapi.h>
#include <shobjidl.h>

#include <exception>
#include <system_error>
#include <thread>

#include "win/app.h"
#include "win/handles.h"
#include "win/wnd.h"

namespace {

// How often the taskbar's value follows the work.
constexpr DWORD kProgressInterval = 100;

// The shell's bar takes 64-bit values, but a few thousand steps are all it
// can show; scaled down, a total near the top of the range cannot overflow.
ULONGLONG Scaled(std::uint64_t value, std::uint64_t total) {
    return total > 1000000 ? value / (total / 1000000) : value;
}

// The real bar: the shell's list of taskbar buttons, made when first needed
// and let go when the bar is cleared.
class ShellTaskbarProgress : public CTaskbarProgress {
public:
    void Show(HWND window, std::uint64_t done, std::uint64_t total) override {
        if (!Open()) {
            return;
        }
        if (total == 0) {
            m_list->SetProgressState(window, TBPF_INDETERMINATE);
            return;
        }
        m_list->SetProgressState(window, TBPF_NORMAL);
        m_list->SetProgressValue(window, Scaled(done, total), Scaled(total, total));
    }

    void Clear(HWND window) override {
        if (m_list) {
            m_list->SetProgressState(window, TBPF_NOPROGRESS);
            m_list->Release();
            m_list = nullptr;
        }
        if (m_comStarted) {
            CoUninitialize();
            m_comStarted = false;
        }
    }

private:
    bool Open() {
        if (m_list) {
            return true;
        }
        if (m_failed) {
            return false;
        }
        // Once for the thread; S_FALSE when it was started already, which
        // still asks for a matching end.
        HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_comStarted = SUCCEEDED(started);
        void* list = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ITaskbarList3, &list))) {
            m_list = static_cast<ITaskbarList3*>(list);
            if (FAILED(m_list->HrInit())) {
                m_list->Release();
                m_list = nullptr;
            }
        }
        // A shell without the list (older systems, some Wine builds) shows
        // no bar; asking again at every step would only cost time.
        m_failed = m_list == nullptr;
        return m_list != nullptr;
    }

    ITaskbarList3* m_list = nullptr;
    bool m_comStarted = false;
    bool m_failed = false;
};

CTaskbarProgress* g_taskbarProgress = nullptr;

bool IsKeyboardInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_IME_CHAR;
}

bool IsClientMouseInput(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

}  // namespace

void CWorkProgress::Report(std::uint64_t done, std::uint64_t total) {
    m_total.store(total, std::memory_order_relaxed);
    m_done.store(done, std::memory_order_relaxed);
}

void CTaskbarProgress::Show(HWND, std::uint64_t, std::uint64_t) {}
void CTaskbarProgress::Clear(HWND) {}

CTaskbarProgress& TaskbarProgress() {
    static ShellTaskbarProgress shell;
    return g_taskbarProgress ? *g_taskbarProgress : shell;
}

void SetTaskbarProgress(CTaskbarProgress* progress) {
    g_taskbarProgress = progress;
}

CLongWork* CLongWork::s_running = nullptr;

CLongWork::~CLongWork() {
    if (m_taskbarShown) {
        TaskbarProgress().Clear(m_window.m_hWnd);
    }
    if (m_quitRequested) {
        PostQuitMessage(m_quitCode);
    } else if (m_closeRequested && m_window.m_hWnd) {
        PostMessageW(m_window.m_hWnd, WM_CLOSE, 0, 0);
    }
}

void CLongWork::Begin() {
    s_running = this;
    m_previousCursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (!m_started) {
        m_started = true;
        m_start = GetTickCount();
    }
}

void CLongWork::End() {
    s_running = nullptr;
    SetCursor(m_previousCursor);
}

void CLongWork::PumpWaiting(HANDLE endedEvent) {
    CWinApp* app = AfxGetApp();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            m_quitRequested = true;
            m_quitCode = static_cast<int>(message.wParam);
            RequestCancel();
            continue;
        }
        if (Filter(message)) {
            continue;
        }
        if (!app || !app->PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (endedEvent && WaitForSingleObject(endedEvent, 0) == WAIT_OBJECT_0) {
            return;
        }
    }
}

CLongWork::Result CLongWork::Run(const std::function<void(CWorkProgress&)>& work) {
    OwnedKernelObject ended(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::exception_ptr error;
    std::thread worker;
    if (ended && !s_running && !m_progress.Cancelled()) {
        try {
            worker = std::thread([&] {
                try {
                    work(m_progress);
                } catch (...) {
                    error = std::current_exception();
                }
                SetEvent(ended.get());
            });
        } catch (const std::system_error&) {
        }
    }
    if (!worker.joinable()) {
        // No thread to be had, or a work inside a work: in line, as before.
        WaitCursor wait;
        work(m_progress);
        return m_progress.Cancelled() ? Result::Cancelled : Result::Done;
    }

    Begin();
    HANDLE endedEvent = ended.get();
    // Messages first, then the test for the end: a request already queued
    // when the work starts is seen before the work can end unasked.
    for (;;) {
        PumpWaiting(endedEvent);
        if (WaitForSingleObject(endedEvent, 0) == WAIT_OBJECT_0) {
            break;
        }
        UpdateTaskbar(GetTickCount() - m_start);
        MsgWaitForMultipleObjectsEx(1, &endedEvent, kProgressInterval, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
    worker.join();
    End();

    // Asked to stop, the work's end counts for nothing, a failure included.
    if (m_progress.Cancelled()) {
        return Result::Cancelled;
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return Result::Done;
}

CLongWork::Result CLongWork::RunInSteps(const std::function<bool(CWorkProgress&)>& step) {
    if (s_running) {
        // A work inside a work: in line.
        while (!step(m_progress) && !m_progress.Cancelled()) {
        }
        return m_progress.Cancelled() ? Result::Cancelled : Result::Done;
    }
    Begin();
    try {
        for (;;) {
            PumpWaiting(nullptr);
            if (m_progress.Cancelled() || step(m_progress)) {
                break;
            }
            UpdateTaskbar(GetTickCount() - m_start);
        }
    } catch (...) {
        End();
        throw;
    }
    End();
    return m_progress.Cancelled() ? Result::Cancelled : Result::Done;
}

void CLongWork::RequestCancel() {
    m_progress.Cancel();
}

bool CLongWork::Filter(const MSG& message) {
    if (IsKeyDown(message, VK_ESCAPE)) {
        if (m_escapeCancels) {
            RequestCancel();
        }
        return true;
    }
    // Alt+F4 closes the window, which cancels.
    if ((message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP) &&
        message.wParam == VK_F4) {
        return false;
    }
    return IsKeyboardInput(message.message) || IsClientMouseInput(message.message);
}

void CLongWork::UpdateTaskbar(DWORD elapsed) {
    if (elapsed < TaskbarProgress().Delay() || !m_window.m_hWnd) {
        return;
    }
    m_taskbarShown = true;
    TaskbarProgress().Show(m_window.m_hWnd, m_progress.Done(), m_progress.Total());
}

bool CLongWork::Intercepts(HWND window, Message& m) {
    return s_running && s_running->InterceptsFor(window, m);
}

bool CLongWork::InterceptsFor(HWND window, Message& m) {
    HWND own = m_window.m_hWnd;
    if (!own || (window != own && !IsChild(own, window))) {
        return false;
    }
    switch (m.message) {
        case WM_SETCURSOR:
            if (LOWORD(m.lParam) != HTCLIENT) {
                return false;
            }
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            m.result = TRUE;
            return true;
        case WM_CLOSE:
            if (window != own) {
                return false;
            }
            m_closeRequested = true;
            RequestCancel();
            return true;
        case WM_COMMAND:
            // The work's result would race a command's change.
            return window == own;
        case WM_SYSCOMMAND:
            // The system's own items (move, minimise, close) only.
            return window == own && (m.wParam & 0xFFF0) < SC_SIZE;
        case WM_DROPFILES:
            DragFinish(reinterpret_cast<HDROP>(m.wParam));
            return true;
        default:
            return false;
    }
}
