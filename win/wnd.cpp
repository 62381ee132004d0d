#include "win/wnd.h"

#include "win/app.h"
#include "win/prompts.h"
#include "win/text.h"

namespace {
// The object is kept with its window as a property, so any window the layer
// owns can be found without a global table.
const wchar_t kObjectProperty[] = L"Zentab.CWnd";
}  // namespace

bool MessageMatches(UINT message, UINT id, UINT code, const Message& m) {
    if (message != m.message)
        return false;
    switch (message) {
        case WM_COMMAND:
        case Reflected(WM_COMMAND):
            return (id == kAnyId || id == LOWORD(m.wParam)) && code == HIWORD(m.wParam);
        case WM_NOTIFY:
        case Reflected(WM_NOTIFY): {
            auto* header = reinterpret_cast<const NMHDR*>(m.lParam);
            return (id == kAnyId || id == header->idFrom) && code == header->code;
        }
        default:
            return true;
    }
}

CWnd::~CWnd() {
    if (m_hWnd) {
        // The object goes first: the window's remaining messages find no object.
        // A subclassed control belongs to its dialog and stays.
        HWND window = m_hWnd;
        bool subclassed = m_superProc != nullptr;
        Detach();
        if (!subclassed)
            ::DestroyWindow(window);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    return window ? static_cast<CWnd*>(GetPropW(window, kObjectProperty)) : nullptr;
}

void CWnd::Attach(HWND window) {
    m_hWnd = window;
    SetPropW(window, kObjectProperty, this);
}

void CWnd::Detach() {
    if (!m_hWnd)
        return;
    RemovePropW(m_hWnd, kObjectProperty);
    if (m_superProc) {
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
        m_superProc = nullptr;
    }
    m_hWnd = nullptr;
}

std::string CWnd::GetWindowText() const {
    int length = GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = ::GetWindowTextW(m_hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return Narrow(text);
}

void CWnd::SetWindowText(const std::string& text) {
    ::SetWindowTextW(m_hWnd, Widen(text).c_str());
}

std::string CWnd::GetDlgItemText(int id) const {
    HWND item = GetDlgItem(id);
    int length = GetWindowTextLengthW(item);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = ::GetWindowTextW(item, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return Narrow(text);
}

void CWnd::SetDlgItemText(int id, const std::string& text) {
    ::SetWindowTextW(GetDlgItem(id), Widen(text).c_str());
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    return Prompts().MessageBox(m_hWnd, text, caption, type);
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

bool CWnd::SubclassWindow(HWND window) {
    if (!window || FromHandlePermanent(window))
        return false;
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

bool CWnd::HandleMessage(Message& m) {
    Message* outer = m_current;
    m_current = &m;
    ++m_handlerDepth;
    bool handled = false;
    try {
        handled = OnMessage(m);
    } catch (...) {
        // No C++ exception may unwind through Windows.
        handled = false;
    }
    m_current = outer;
    // A handler that destroyed the window (a palette's close) must not find
    // its object deleted under it; the object may go only now, as the last step.
    if (--m_handlerDepth == 0 && m_releasePending) {
        m_releasePending = false;
        PostNcDestroy();
    }
    return handled;
}

void CWnd::ReleaseAfterDestroy() {
    if (m_handlerDepth > 0)
        m_releasePending = true;
    else
        PostNcDestroy();
}

LRESULT CWnd::Default() {
    Message& m = *m_current;
    if (m_superProc) {
        m.result = CallWindowProcW(m_superProc, m_hWnd, m.message, m.wParam, m.lParam);
        return m.result;
    }
    m.handled = false;
    return 0;
}

void CWnd::OnNcDestroy() {
    CWinApp* app = AfxGetApp();
    if (app)
        app->OnWindowGone(this);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* self = FromHandlePermanent(window);
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    WNDPROC super = self->m_superProc;
    Message m{message, wParam, lParam};
    if (!self->HandleMessage(m))
        m.result = CallWindowProcW(super, window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        self->Detach();
        self->OnNcDestroy();
        self->ReleaseAfterDestroy();
    }
    return m.result;
}
