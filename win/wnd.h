#pragma once
// CWnd: a C++ object attached to a window, with a message map of plain data.

#include <windows.h>

#include <cstddef>
#include <string>

// The message being handled. Handlers take no arguments and read it from here.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool handled = false;
};

// A parent hands WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* of a control back to
// the control's own object under these numbers, so the control can handle them.
constexpr UINT kReflectBase = WM_USER + 0x1C00;
constexpr UINT Reflected(UINT message) {
    return kReflectBase + message;
}

// Matches any control id in a map entry.
constexpr UINT kAnyId = 0xFFFFFFFFu;

// One row of a message map: the message, and for commands and notifications
// the control (or command) id and the notification code.
template <class T>
struct MessageMapEntry {
    UINT message;
    UINT id;
    UINT code;
    void (T::*handler)();
};

bool MessageMatches(UINT message, UINT id, UINT code, const Message& m);

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The object attached to a window by this layer, or null.
    static CWnd* FromHandlePermanent(HWND window);

    // Texts are code page 936 bytes on this side of the boundary.
    std::string GetWindowText() const;
    void SetWindowText(const std::string& text);
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    HWND SetActiveWindow() { return ::SetActiveWindow(m_hWnd); }
    int MessageBox(const std::string& text, const std::string& caption, UINT type);
    virtual BOOL DestroyWindow();

    // The message loop gives every window under the message's target this turn
    // before dialog-key handling; return TRUE to swallow the message.
    virtual BOOL PreTranslateMessage(MSG* message);

    // Attaches to an existing control and routes its messages through this object.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(int id, CWnd* parent);

    // Runs one message through this object's map. Used for reflection too.
    bool HandleMessage(Message& m);

protected:
    // Called when attached to an existing control, before its messages arrive here.
    virtual void PreSubclassWindow() {}
    // The class's message map; returns whether a handler took the message.
    virtual bool OnMessage(Message& m);
    // Called after the window is gone; the object may delete itself here.
    // When the window goes from inside one of this object's handlers, the call
    // waits until the outermost handler has returned.
    virtual void PostNcDestroy() {}

    const Message& CurrentMessage() const { return *m_current; }
    void SetMessageResult(LRESULT result) { m_current->result = result; }
    // The default processing of the current message. A dialog's default runs
    // after the handler returns, so there it must be the handler's last step.
    LRESULT Default();

    void Attach(HWND window);
    void Detach();
    void OnNcDestroy();
    // PostNcDestroy now, or once no handler of this object is running.
    void ReleaseAfterDestroy();

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Message* m_current = nullptr;
    WNDPROC m_superProc = nullptr;
    int m_handlerDepth = 0;
    bool m_releasePending = false;
    friend class CDialog;
};

// Runs the first matching row of a class's map.
template <class T, std::size_t N>
bool DispatchMessageMap(T& self, const MessageMapEntry<T> (&map)[N], Message& m) {
    for (const auto& entry : map) {
        if (MessageMatches(entry.message, entry.id, entry.code, m)) {
            m.handled = true;
            (self.*entry.handler)();
            return m.handled;
        }
    }
    return false;
}

// A static text control.
class CStatic : public CWnd {};
