/*
 * Ties C++ objects to windows: the object's address is stored as a property of its window, and
 * SubclassProc takes the place of the window's procedure. A message then runs from SubclassProc
 * through HandleMessage to the virtual OnMessage, and what that leaves unhandled goes on to the
 * former procedure in m_superProc. Handlers read their message through m_current, which is valid
 * only while HandleMessage runs. WM_NCDESTROY breaks the tie through LetGo, and m_handlerDepth
 * delays PostNcDestroy so that an object which deletes itself there outlives its running handlers.
 * The rest is helpers for text, geometry and dropped files.
 */
#include "win/wnd.h"

#include <shellapi.h>

#include <algorithm>
#include <new>

#include "win/app.h"
#include "win/long_work.h"
#include "win/prompts.h"
#include "win/strings.h"
#include "win/text.h"

namespace {
// The object is kept with its window as a property, so any window the layer
// owns can be found without a global table.
const wchar_t kObjectProperty[] = L"Zentab.CWnd";
}  // namespace

// kReflectBase is 0x2000, so a reflected WM_COMMAND (0x0111) arrives as 0x2111 and comes back as
// 0x0111.
UINT Message::Unreflected() const {
    return message >= kReflectBase ? message - kReflectBase : message;
}

UINT Message::CommandId() const {
    UINT base = Unreflected();
    if (base == WM_NOTIFY) {
        return static_cast<UINT>(Notification<NMHDR>().idFrom);
    }
    // A colour query carries a device context in wParam, so the id has to be asked of the control
    // itself.
    if (IsCtlColor(base)) {
        return static_cast<UINT>(::GetDlgCtrlID(Control()));
    }
    return LOWORD(wParam);
}

UINT Message::NotifyCode() const {
    if (Unreflected() == WM_NOTIFY) {
        return Notification<NMHDR>().code;
    }
    // A menu command gives 0 here, the same value as BN_CLICKED, and an accelerator gives 1.
    return HIWORD(wParam);
}

HWND Message::Control() const {
    UINT base = Unreflected();
    if (base == WM_NOTIFY) {
        return Notification<NMHDR>().hwndFrom;
    }
    // For a command from a menu or an accelerator lParam is zero, so the result is null there too.
    if (base == WM_COMMAND || IsCtlColor(base)) {
        return reinterpret_cast<HWND>(lParam);
    }
    return nullptr;
}

// The colour queries have consecutive numbers, so a range test covers them, including a dialog's
// query about its own background.
bool IsCtlColor(UINT message) {
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// The raw numbers are compared, so a row for WM_COMMAND does not take a reflected one. Ids and
// code count only for commands and notifications; a row for a colour query matches by its message
// alone, whatever ids it names.
bool MessageMatches(UINT message, IdRange ids, UINT code, const Message& m) {
    if (message != m.message) {
        return false;
    }
    switch (message) {
        case WM_COMMAND:
        case Reflected(WM_COMMAND):
        case WM_NOTIFY:
        case Reflected(WM_NOTIFY):
            return ids.Contains(m.CommandId()) && code == m.NotifyCode();
        default:
            return true;
    }
}

// The derived parts are gone by now, so messages sent during this destruction reach CWnd's own
// OnMessage and PostNcDestroy, not the overrides.
CWnd::~CWnd() {
    if (!m_hWnd) {
        return;
    }
    // Destroyed while still attached, so its last messages reach the object
    // and WM_NCDESTROY lets go of it as for any other window.
    if (m_ownsWindow) {
        ::DestroyWindow(m_hWnd);
    }
    // DestroyWindow has normally cleared m_hWnd through WM_NCDESTROY; a handle still here belongs
    // to a window that lives on and must not keep a pointer to this object.
    if (m_hWnd) {
        LetGo();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    return window ? static_cast<CWnd*>(GetPropW(window, kObjectProperty)) : nullptr;
}

void CWnd::Attach(HWND window) {
    m_hWnd = window;
    SetPropW(window, kObjectProperty, this);
}

// The handle is copied first because m_hWnd is cleared before the application is told. By then the
// object is fully detached, and `window` serves only to identify what it had.
void CWnd::LetGo() {
    HWND window = m_hWnd;
    RemovePropW(window, kObjectProperty);
    if (m_superProc) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
        m_superProc = nullptr;
    }
    if (m_isDialog) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        m_isDialog = false;
    }
    m_hWnd = nullptr;
    m_ownsWindow = false;
    if (CWinApp* app = AfxGetApp()) {
        app->OnWindowGone(this, window);
    }
}

// A handler that destroys its own window gets WM_NCDESTROY nested inside it: the depth goes from 1
// to 2 and back to 1, so the release is left pending and HandleMessage does it when the outer
// handler returns. At depth 0 nothing is running and it happens at once.
void CWnd::OnWindowDestroyed() {
    LetGo();
    if (m_handlerDepth > 0) {
        m_releasePending = true;
    } else {
        PostNcDestroy();
    }
}

// The window is subclassed only after CreateWindowExW returns, so WM_NCCREATE and WM_CREATE never
// reach this object's map. The application object must exist, since its instance handle is used.
bool CWnd::CreateOwnedWindow(const wchar_t* className, DWORD style, HWND parent) {
    HWND window =
        CreateWindowExW(0, className, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, parent, nullptr, AfxGetApp()->m_hInstance, nullptr);
    if (!window) {
        return false;
    }
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return false;
    }
    // Set only once the object is attached, so on failure the destructor has no window to destroy.
    m_ownsWindow = true;
    return true;
}

std::string CWnd::GetWindowText() const {
    return Narrow(WindowText(m_hWnd));
}

void CWnd::SetWindowText(const std::string& text) {
    ::SetWindowTextW(m_hWnd, Widen(text).c_str());
}

void CWnd::SetWindowText(const std::wstring& text) {
    ::SetWindowTextW(m_hWnd, text.c_str());
}

std::string CWnd::GetDlgItemText(int id) const {
    return Narrow(WindowText(GetDlgItem(id)));
}

void CWnd::SetDlgItemText(int id, const std::string& text) {
    ::SetWindowTextW(GetDlgItem(id), Widen(text).c_str());
}

RECT CWnd::GetWindowRect() const {
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

RECT CWnd::GetClientRect() const {
    RECT rect{};
    ::GetClientRect(m_hWnd, &rect);
    return rect;
}

RECT CWnd::GetWindowRectInParent() const {
    RECT rect = GetWindowRect();
    if (HWND parent = GetParent(m_hWnd)) {
        // The rectangle is converted as two points, its top left and bottom right corners.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

POINT CWnd::MessagePointInClient() const {
    DWORD position = GetMessagePos();
    // The casts keep the sign: on a monitor left of the primary one, x = -10 is packed as 0xFFF6
    // and would otherwise read as 65526.
    POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ::ScreenToClient(m_hWnd, &point);
    return point;
}

RECT CWnd::GetDlgItemRect(int id) const {
    RECT rect{};
    ::GetWindowRect(GetDlgItem(id), &rect);
    return rect;
}

void CWnd::MoveWindow(const RECT& rect) {
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetAlwaysOnTop(bool onTop) {
    ::SetWindowPos(m_hWnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE);
}

namespace {

bool WorkAreaOf(HWND window, RECT& work) {
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in first. On failure `work` is left as the
    // caller had it.
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return false;
    }
    work = monitor.rcWork;
    return true;
}

void MoveTo(HWND window, LONG x, LONG y) {
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

RECT CWnd::WorkArea() const {
    RECT work{};
    if (!WorkAreaOf(m_hWnd, work)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    }
    return work;
}

void CWnd::CenterOnOwner() {
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    RECT work;
    if (!WorkAreaOf(owner ? owner : m_hWnd, work)) {
        return;
    }
    RECT around = work;
    // A hidden or minimized owner has no useful place on screen, so the box is then centred in the
    // work area.
    if (owner && IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &around);
    }
    RECT box = GetWindowRect();
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    // With an owner from 100 to 900 and a box 300 wide, x = 100 + (800 - 300) / 2 = 350.
    LONG x = around.left + (around.right - around.left - width) / 2;
    LONG y = around.top + (around.bottom - around.top - height) / 2;
    // The lower bound is applied last, so a box larger than the work area keeps its top left
    // corner in view: with a work area from 0 to 1000 and a width of 1200, the minimum gives at
    // most -200 and the maximum brings it back to 0.
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));
    MoveTo(m_hWnd, x, y);
}

void CWnd::SetFont(HFONT font) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CWnd::SetIcon(HICON icon) {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void CWnd::Invalidate(const RECT* rect) {
    InvalidateRect(m_hWnd, rect, TRUE);
}

void CWnd::AddStyle(DWORD style) {
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | style));
}

void CWnd::AcceptFiles(bool accept) {
    DragAcceptFiles(m_hWnd, accept ? TRUE : FALSE);
}

// Call it once, inside a WM_DROPFILES handler: it reads the drop handle from the current message,
// and DragFinish frees it. The index 0xFFFFFFFF asks for the number of files.
std::vector<std::wstring> CWnd::TakeDroppedFiles() {
    auto drop = reinterpret_cast<HDROP>(m_current->wParam);
    std::vector<std::wstring> paths(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0));
    for (UINT i = 0; i < paths.size(); ++i) {
        // The length asked for leaves out the terminating null, which the call still writes: a
        // path of 8 characters gets room for 9 and is then cut back to the 8 copied.
        paths[i].resize(DragQueryFileW(drop, i, nullptr, 0) + 1);
        paths[i].resize(
            DragQueryFileW(drop, i, paths[i].data(), static_cast<UINT>(paths[i].size())));
    }
    DragFinish(drop);
    return paths;
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    return Prompts().MessageBox(m_hWnd, Widen(text), Widen(caption), type);
}

// For a subclassed window outside any handler, PostNcDestroy has run by the time this returns, so
// an object that deletes itself there must not be touched afterwards.
BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// A window holds one object at most, so a second attempt is refused. The property is set before
// the procedure is swapped, because SubclassProc finds the object through it.
bool CWnd::SubclassWindow(HWND window) {
    if (!window || FromHandlePermanent(window)) {
        return false;
    }
    Attach(window);
    PreSubclassWindow();
    m_superProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    return true;
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, id));
}

bool CWnd::OnMessage(Message&) {
    return false;
}

namespace {

// One box for an exception, never a second over it while it is open.
void ReportException(UINT textId) {
    // The message box runs a message loop of its own, so another handler can throw while it is
    // open; that exception goes unreported, though its message still counts as handled.
    static bool reporting = false;
    if (reporting) {
        return;
    }
    reporting = true;
    AfxMessageBox(LoadText(textId), MB_OK | MB_ICONSTOP);
    reporting = false;
}

}  // namespace

bool CWnd::HandleMessage(Message& m) {
    // While a long work runs, it holds off what could change the window's texts.
    if (CLongWork::Intercepts(m_hWnd, m)) {
        return true;
    }
    // A handler that sends a message to its own window comes back in here, so the outer message is
    // kept and restored; otherwise m_current would point at a finished call's message.
    Message* outer = m_current;
    m_current = &m;
    ++m_handlerDepth;
    bool handled = false;
    try {
        handled = OnMessage(m);
    } catch (const std::bad_alloc&) {
        // No C++ exception may unwind through Windows, and no default
        // processing may run on a message that a handler left half done.
        handled = true;
        ReportException(IDS_LAYER_OUT_OF_MEMORY);
    } catch (...) {
        handled = true;
        ReportException(IDS_LAYER_INTERNAL_ERROR);
    }
    m_current = outer;
    // A handler that destroyed the window (a palette's close) must not find
    // its object deleted under it; the object may go only now, as the last step.
    if (--m_handlerDepth == 0 && m_releasePending) {
        // Cleared before the call, since the object may no longer exist after it; from here on
        // only the local `handled` is used.
        m_releasePending = false;
        PostNcDestroy();
    }
    return handled;
}

// With a former procedure, the default runs here and `handled` stays true, so it does not run
// twice. Without one, clearing `handled` makes DispatchMessageMap report the message as not taken,
// and the 0 returned is not the message's result.
LRESULT CWnd::Default() {
    Message& m = *m_current;
    if (m_superProc) {
        m.result = CallWindowProcW(m_superProc, m_hWnd, m.message, m.wParam, m.lParam);
        return m.result;
    }
    m.handled = false;
    return 0;
}

LRESULT CWnd::CallSuper(UINT message, WPARAM wParam, LPARAM lParam) const {
    // During PreSubclassWindow m_superProc is not yet set, but the window still has its own
    // procedure, so sending the message reaches that directly.
    if (!m_superProc) {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    return CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* self = FromHandlePermanent(window);
    if (!self) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Copied before the handler runs, because a handler that destroys the window makes LetGo clear
    // m_superProc, and the object itself may be gone when HandleMessage returns.
    WNDPROC super = self->m_superProc;
    Message m{message, wParam, lParam};
    if (!self->HandleMessage(m)) {
        m.result = CallWindowProcW(super, window, message, wParam, lParam);
    }
    // The handler and the former procedure have both had this last message before the object lets
    // go. It may delete itself in the call, so only the local `m` is read afterwards.
    if (message == WM_NCDESTROY) {
        self->OnWindowDestroyed();
    }
    return m.result;
}
