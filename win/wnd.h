#pragma once
// CWnd: a C++ object attached to a window, with a message map of plain data.

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "win/handles.h"

// The message being handled. Handlers take no arguments and read it from here.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool handled = false;

    // The id of a command, or of the control that sent a command, a
    // notification or a colour query.
    UINT CommandId() const;
    // The notification code of a command or a notification.
    UINT NotifyCode() const;
    // The control that sent a command, a notification or a colour query; null otherwise.
    HWND Control() const;
    // The device context of a colour query or a background erase.
    HDC Dc() const { return reinterpret_cast<HDC>(wParam); }
    // What a WM_NOTIFY carries: an NMHDR, or a structure that starts with one.
    template <class Notice>
    const Notice& Notification() const {
        return *reinterpret_cast<const Notice*>(lParam);
    }
    // The system command, without the bits the system keeps for itself.
    UINT SysCommand() const { return static_cast<UINT>(wParam & 0xFFF0); }
    // The message a reflected one stands for; any other as it is.
    UINT Unreflected() const;
};

bool IsCtlColor(UINT message);

// A parent hands WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* of a control back to
// the control's own object under these numbers, so the control can handle them.
constexpr UINT kReflectBase = WM_USER + 0x1C00;
constexpr UINT Reflected(UINT message) {
    return kReflectBase + message;
}

// The control or command ids that a map row takes, both ends included.
struct IdRange {
    constexpr IdRange(UINT id = 0) : first(id), last(id) {}
    constexpr IdRange(UINT firstId, UINT lastId) : first(firstId), last(lastId) {}
    constexpr bool Contains(UINT id) const { return first <= id && id <= last; }
    UINT first;
    UINT last;
};
constexpr IdRange kAnyId{0, 0xFFFFFFFFu};

// One row of a message map: the message, and for commands and notifications
// the control (or command) ids and the notification code.
template <class T>
struct MessageMapEntry {
    UINT message;
    IdRange ids;
    UINT code;
    void (T::*handler)();
};

template <class T>
struct MessageMap {
    template <std::size_t N>
    constexpr MessageMap(const MessageMapEntry<T> (&rows)[N]) : begin(rows), end(rows + N) {}
    const MessageMapEntry<T>* begin;
    const MessageMapEntry<T>* end;
};

bool MessageMatches(UINT message, IdRange ids, UINT code, const Message& m);

class CWnd {
public:
    CWnd() = default;
    // A window the layer created goes with its object; a control the object
    // only subclassed stays, with its own window procedure again.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The object attached to a window by this layer, or null.
    static CWnd* FromHandlePermanent(HWND window);

    // Texts are the program's text on this side of the boundary (win/text.h).
    std::string GetWindowText() const;
    void SetWindowText(const std::string& text);
    void SetWindowText(const std::wstring& text);
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    HWND SetActiveWindow() { return ::SetActiveWindow(m_hWnd); }
    bool IsIconic() const { return ::IsIconic(m_hWnd) != FALSE; }
    // Screen coordinates.
    RECT GetWindowRect() const;
    RECT GetClientRect() const;
    // In the parent's client coordinates; the screen's without a parent.
    RECT GetWindowRectInParent() const;
    // Where the pointer was at the current message, in client coordinates.
    POINT MessagePointInClient() const;
    RECT GetDlgItemRect(int id) const;
    // Moves and sizes the window; `rect` in its parent's client coordinates.
    void MoveWindow(const RECT& rect);
    void SetAlwaysOnTop(bool onTop);
    // The template's position of a dialog is seldom where it should appear:
    // this moves it, inside the work area of the owner's monitor.
    void CenterOnOwner();
    // The work area of the monitor the window is on, or nearest to.
    RECT WorkArea() const;
    void SetFont(HFONT font);
    void SetIcon(HICON icon);  // both sizes
    void Invalidate(const RECT* rect = nullptr);
    void SetFocus() { ::SetFocus(m_hWnd); }
    bool HasFocus() const { return m_hWnd && ::GetFocus() == m_hWnd; }
    void Enable(bool enable) { ::EnableWindow(m_hWnd, enable); }
    DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE)); }
    void AddStyle(DWORD style);
    void SetTimer(UINT_PTR id, UINT milliseconds) { ::SetTimer(m_hWnd, id, milliseconds, nullptr); }
    void KillTimer(UINT_PTR id) { ::KillTimer(m_hWnd, id); }
    // Lets files dropped from the shell arrive as WM_DROPFILES.
    void AcceptFiles(bool accept = true);
    int MessageBox(const std::string& text, const std::string& caption, UINT type);
    virtual BOOL DestroyWindow();

    // The message loop gives every window under the message's target this turn
    // before dialog-key handling; return TRUE to swallow the message.
    virtual BOOL PreTranslateMessage(MSG* message);

    // Attaches to an existing control and routes its messages through this object.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(int id, CWnd* parent);

    // Runs one message through this object's map. Used for reflection too.
    // No exception leaves it: one is reported and the message counts as handled.
    bool HandleMessage(Message& m);

protected:
    // Creates a window of a registered class that goes with this object.
    bool CreateOwnedWindow(const wchar_t* className, DWORD style, HWND parent);
    // Called when attached to an existing control, before its messages arrive here.
    virtual void PreSubclassWindow() {}
    // The class's message map; returns whether a handler took the message.
    virtual bool OnMessage(Message& m);
    // Called after the window is gone; the object may delete itself here.
    // When the window goes from inside one of this object's handlers, the call
    // waits until the outermost handler has returned.
    virtual void PostNcDestroy() {}

    const Message& CurrentMessage() const { return *m_current; }
    // The paths of the files of the current WM_DROPFILES, which is done with then.
    std::vector<std::wstring> TakeDroppedFiles();
    void SetMessageResult(LRESULT result) { m_current->result = result; }
    // The default processing of the current message. A dialog's default runs
    // after the handler returns, so there it must be the handler's last step.
    LRESULT Default();
    // A message handled by the window's own procedure alone, as if this
    // object's map were not there: for a control that answers some messages
    // differently to everyone else.
    LRESULT CallSuper(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    void Attach(HWND window);

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The one way an object lets go of its window: at WM_NCDESTROY, or when a
    // subclassed control outlives its object. Leaves nothing of the object
    // with the window, and tells the application.
    void LetGo();
    // WM_NCDESTROY: LetGo, then PostNcDestroy now or once no handler of this
    // object is running.
    void OnWindowDestroyed();

    Message* m_current = nullptr;
    WNDPROC m_superProc = nullptr;
    bool m_ownsWindow = false;
    bool m_isDialog = false;  // DWLP_USER holds this object
    int m_handlerDepth = 0;
    bool m_releasePending = false;
    friend class CDialog;
};

// Runs the first matching row of a class's map.
template <class T>
bool DispatchMessageMap(T& self, MessageMap<T> map, Message& m) {
    for (const MessageMapEntry<T>* entry = map.begin; entry != map.end; ++entry) {
        if (MessageMatches(entry->message, entry->ids, entry->code, m)) {
            m.handled = true;
            (self.*entry->handler)();
            return m.handled;
        }
    }
    return false;
}

// Gives the class T, derived from Base, the rows of T::Map() before Base's
// own handling.
template <class T, class Base>
class WithMessageMap : public Base {
public:
    using Base::Base;

protected:
    bool OnMessage(Message& m) override {
        return DispatchMessageMap(static_cast<T&>(*this), T::Map(), m) || Base::OnMessage(m);
    }
};

// A static text control, or one that shows an icon.
class CStatic : public CWnd {
public:
    // Shows `icon`, which stays the caller's; an icon control takes its size.
    void SetIcon(HICON icon) { SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)); }
};

inline ClientDC::ClientDC(const CWnd& window) : ClientDC(window.m_hWnd) {}
inline CPaintDC::CPaintDC(const CWnd& window) : CPaintDC(window.m_hWnd) {}

inline bool IsKeyDown(const MSG& message, UINT key) {
    return message.message == WM_KEYDOWN && message.wParam == key;
}
// The key together with Ctrl alone, such as Ctrl+C.
inline bool IsCtrlKeyDown(const MSG& message, UINT key) {
    return IsKeyDown(message, key) && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
           GetKeyState(VK_SHIFT) >= 0;
}
