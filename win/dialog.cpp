/*
 * Runs dialogs made from templates, modal or not, through one dialog procedure. WM_INITDIALOG
 * brings the object's address, which DialogProc stores in the window and looks up again for later
 * messages. Commands, notifications and colour requests are offered to the control's object first,
 * then to the dialog's handlers. DoModal disables the owner and runs its own loop until EndDialog
 * clears m_modalRunning. A change of DPI is worked out from the layout recorded at the first
 * change, not from the current positions.
 */
#include "win/dialog.h"

#include "win/app.h"
#include "win/dpi.h"

namespace {

bool IsRadioButton(HWND control) {
    // Asks the control itself, since push buttons and check boxes share the radio button's window
    // class.
    return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// WM_GETDPISCALEDSIZE, which the headers for Windows 7 leave out.
constexpr UINT kGetDpiScaledSize = 0x02E4;

// These messages return their result directly from a dialog procedure; all
// others return it through DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
    return IsCtlColor(message) || message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

}  // namespace

// `value` counts radio buttons only, from firstId up to the next control that starts a group. In a
// group of radio, label, radio, the second radio is 1, as the label does not count. Reading gives
// -1 when none is checked, and writing -1 unchecks them all.
void DDX_Radio(CDataExchange& dx, int firstId, int& value) {
    HWND control = dx.m_dialog->GetDlgItem(firstId);
    if (dx.m_saveAndValidate) {
        value = -1;
    }
    for (int index = 0; control;) {
        if (IsRadioButton(control)) {
            if (dx.m_saveAndValidate) {
                if (SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                    value = index;
                }
            } else {
                SendMessageW(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        control = GetWindow(control, GW_HWNDNEXT);
        // Tested after moving on, because the first button normally has WS_GROUP itself and would
        // end the loop at once.
        if (control && (GetWindowLongW(control, GWL_STYLE) & WS_GROUP)) {
            break;
        }
    }
}

void DDX_Control(CDataExchange& dx, int id, CWnd& control) {
    // Each UpdateData comes through here in either direction, so a control that already has its
    // window is left alone.
    if (!control.m_hWnd) {
        control.SubclassDlgItem(id, dx.m_dialog);
    }
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx{this, saveAndValidate};
    DoDataExchange(dx);
    return true;
}

HWND CDialog::CreateWindowFor(HWND owner) {
    dpi_internal::NonClientScaling scaling;
    return CreateDialogParamW(AfxGetApp()->m_hInstance, MAKEINTRESOURCEW(m_templateId), owner,
                              &DialogProc, reinterpret_cast<LPARAM>(this));
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    // A null parent keeps one set earlier.
    if (parent) {
        m_parent = parent;
    }
    return CreateWindowFor(m_parent ? m_parent->m_hWnd : nullptr) != nullptr;
}

INT_PTR CDialog::DoModal() {
    HWND owner = m_parent ? m_parent->m_hWnd : nullptr;
    if (!owner && AfxGetApp()->m_pMainWnd) {
        owner = AfxGetApp()->m_pMainWnd->m_hWnd;
    }
    if (owner) {
        // The owner has to be a top-level window: disabling just a child would leave the rest of
        // its window taking input.
        owner = GetAncestor(owner, GA_ROOT);
    }

    m_modalResult = -1;
    // Set before the window exists, because OnInitDialog may already call EndDialog. The flag is
    // then false again after creation, so the box is neither shown nor given a loop.
    m_modalRunning = true;
    if (!CreateWindowFor(owner)) {
        m_modalRunning = false;
        return -1;
    }
    // An owner that was disabled already, by another modal box for instance, is not remembered, so
    // this box does not enable it on leaving.
    m_disabledOwner = owner && IsWindowEnabled(owner) ? owner : nullptr;
    if (m_disabledOwner) {
        EnableWindow(m_disabledOwner, FALSE);
    }
    if (m_modalRunning) {
        ShowWindow(SW_SHOW);
    }

    // Our own loop rather than DialogBoxParam's, so that controls get their
    // PreTranslateMessage turn (the link label's tooltip needs it).
    while (m_modalRunning) {
        MSG message;
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // GetMessageW has taken the quit request out of the queue; it is posted again so that
            // the outer loop ends too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1) {
            break;
        }
        if (!AfxGetApp()->PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Enable the owner first, so activation returns to it.
    ReenableOwner();
    // EndDialog only hides a modal box. It is destroyed here, once the handler that ended it has
    // returned.
    if (m_hWnd) {
        ::DestroyWindow(m_hWnd);
    }
    return m_modalResult;
}

void CDialog::ReenableOwner() {
    if (m_disabledOwner) {
        EnableWindow(m_disabledOwner, TRUE);
    }
    // EndDialog and DoModal both come here. Forgetting the owner makes the second call do nothing,
    // even if something else has disabled that window in between.
    m_disabledOwner = nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
    m_modalResult = result;
    if (m_modalRunning) {
        m_modalRunning = false;
        // Hiding the active box activates another window; the owner must be
        // enabled by then to be the one, or no window is left active.
        ReenableOwner();
        if (m_hWnd) {
            ::ShowWindow(m_hWnd, SW_HIDE);
        }
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, result);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(false);
    // TRUE lets the dialog manager set the first focus; an override that sets it itself returns
    // FALSE.
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::ReflectToControl(Message& m) {
    CWnd* control = FromHandlePermanent(m.Control());
    if (!control || control == this) {
        return false;
    }
    // The control gets the message under a different number, so it can tell its own notification
    // from one sent by a child. Its result is copied back for DialogProc to return.
    Message reflected{Reflected(m.message), m.wParam, m.lParam};
    if (!control->HandleMessage(reflected)) {
        return false;
    }
    m.result = reflected.result;
    return true;
}

// Works only while a message is being handled, since it repeats m_current. DefWindowProcW is
// called because the dialog default, DefDlgProcW, would call the dialog procedure again with the
// same message.
HBRUSH CDialog::SystemCtlColor() {
    const Message& m = *m_current;
    return reinterpret_cast<HBRUSH>(DefWindowProcW(m_hWnd, m.message, m.wParam, m.lParam));
}

void CDialog::SetWindowIcon(UINT iconId) {
    m_iconId = iconId;
    ApplyWindowIcon();
}

void CDialog::ApplyWindowIcon() {
    // Without a window only the id is kept. ChangeDpi calls this again, because both icons are
    // chosen for m_dpi.
    if (!m_iconId || !m_hWnd) {
        return;
    }
    HINSTANCE module = AfxGetApp()->m_hInstance;
    SendMessage(WM_SETICON, ICON_BIG,
                reinterpret_cast<LPARAM>(IconForDpi(module, m_iconId, IconSize::Large, m_dpi)));
    SendMessage(WM_SETICON, ICON_SMALL,
                reinterpret_cast<LPARAM>(IconForDpi(module, m_iconId, IconSize::Small, m_dpi)));
}

void CDialog::RememberLayout() {
    m_layoutDpi = m_dpi;
    // The dialog manager's font, made for the template at the DPI of the start.
    auto templateFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ font =
        templateFont ? static_cast<HGDIOBJ>(templateFont) : GetStockObject(DEFAULT_GUI_FONT);
    GetObjectW(font, sizeof(m_layoutFont), &m_layoutFont);
    for (HWND control = GetWindow(m_hWnd, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        RECT rect{};
        ::GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        HFONT own = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
        // Controls that share the template's font are marked, so that ChangeDpi replaces the font
        // of these and leaves fonts set separately.
        m_layout.push_back({control, rect, own == templateFont});
    }
}

void CDialog::ChangeDpi(UINT dpi, const RECT& suggested) {
    if (!dpi) {
        return;
    }
    // Has to come before m_dpi changes, as the recorded rectangles belong to the old DPI. Later
    // changes start from the same record, so rounding does not build up from one to the next.
    if (!m_layoutDpi) {
        RememberLayout();
    }
    m_dpi = dpi;
    ::SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);

    m_dialogFont = FontForDpi(m_layoutFont, dpi, m_layoutDpi);
    auto scale = [&](LONG value) { return ScaleForDpi(value, dpi, m_layoutDpi); };
    for (const ControlPlace& place : m_layout) {
        // A control may have been destroyed since the layout was recorded. One created later is
        // not in the record and is not moved here.
        if (!IsWindow(place.control)) {
            continue;
        }
        // The edges are scaled and the size is their difference, so controls that touched still
        // touch. From 96 to 144 DPI, edges at 10 and 30 become 15 and 45, a width of 30.
        const RECT& r = place.rect;
        ::SetWindowPos(place.control, nullptr, scale(r.left), scale(r.top),
                       scale(r.right) - scale(r.left), scale(r.bottom) - scale(r.top),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        if (place.dialogFont) {
            ::SendMessageW(place.control, WM_SETFONT, reinterpret_cast<WPARAM>(m_dialogFont),
                           FALSE);
        }
    }
    ApplyWindowIcon();
    // Called last, so an override finds the new DPI, font and positions in place.
    OnDpiChanged();
    // The fonts were set without redrawing; this paints everything once.
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool CDialog::OnMessage(Message& m) {
    switch (m.message) {
        case WM_INITDIALOG:
            m.result = OnInitDialog();
            return true;
        case WM_DPICHANGED:
            ChangeDpi(HIWORD(m.wParam), *reinterpret_cast<const RECT*>(m.lParam));
            return true;
        case kGetDpiScaledSize: {
            // The client area scales with the DPI and the frame is the new
            // DPI's own, so the suggested rectangle fits the layout exactly.
            RECT client = GetClientRect();
            UINT dpi = static_cast<UINT>(m.wParam);
            // A client rectangle starts at 0, 0, so right and bottom are its size: 400 wide at 96
            // DPI becomes 600 at 144.
            SIZE scaled{ScaleForDpi(client.right, dpi, m_dpi),
                        ScaleForDpi(client.bottom, dpi, m_dpi)};
            auto* size = reinterpret_cast<SIZE*>(m.lParam);
            if (!m_dpi || !dpi_internal::WindowSizeForDpi(m_hWnd, scaled, dpi, *size)) {
                // Unhandled, the message leaves Windows to scale the whole window linearly.
                return false;
            }
            m.result = TRUE;
            return true;
        }
        case WM_GETFONT:
            // After a change of DPI the template's font is the old scale's.
            if (!m_dialogFont) {
                // The dialog manager then answers with the template's font, which RememberLayout
                // relies on.
                return false;
            }
            m.result = reinterpret_cast<LRESULT>(m_dialogFont);
            return true;
        case WM_COMMAND:
            // lParam is 0 for menus and accelerators. Other notifications from the OK or Cancel
            // button, such as gaining the focus, must not close the box. IsDialogMessageW turns
            // Enter and Escape into these commands, so the keys end up here too.
            if (m.lParam == 0 || HIWORD(m.wParam) == BN_CLICKED) {
                if (LOWORD(m.wParam) == IDOK) {
                    OnOK();
                    return true;
                }
                if (LOWORD(m.wParam) == IDCANCEL) {
                    OnCancel();
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->Attach(window);
        // The same object can be created again, perhaps at another DPI, so nothing recorded for
        // its last window may remain.
        self->m_layout.clear();
        self->m_layoutDpi = 0;
        self->m_dialogFont = nullptr;
        self->m_dpi = WindowDpi(window);
        // One response to a change of DPI on every system: Windows 10's own
        // would give every control the dialog's font, the boxes' too.
        dpi_internal::TakeOverDialogScaling(window);
        self->m_isDialog = true;
        self->m_ownsWindow = true;
        AfxGetApp()->AddDialog(window);
    }
    auto* self = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is stored yet. The
    // second test drops messages for a window that the object no longer holds.
    if (!self || self->m_hWnd != window) {
        return FALSE;
    }

    Message m{message, wParam, lParam};
    // The one place of reflection: a control's own handling of its commands,
    // notifications and colours comes before the dialog's.
    bool reflects = message == WM_COMMAND || message == WM_NOTIFY || IsCtlColor(message);
    bool handled = (reflects && self->ReflectToControl(m)) || self->HandleMessage(m);

    // The window's last message. `handled` is a local, so returning it needs nothing from the
    // object.
    if (message == WM_NCDESTROY) {
        self->OnWindowDestroyed();  // may delete the object
        return handled;
    }
    if (!handled) {
        return FALSE;
    }
    if (ReturnsDirectly(message)) {
        return static_cast<INT_PTR>(m.result);
    }
    // TRUE only says that the message was handled; the dialog manager takes the result from this
    // slot. It is written last, because messages sent to the dialog during handling use the same
    // slot.
    SetWindowLongPtrW(window, DWLP_MSGRESULT, m.result);
    return TRUE;
}
