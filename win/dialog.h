#pragma once
// CDialog: modeless and modal dialogs from numbered templates, with data exchange.

#include <string>
#include <vector>

#include "win/wnd.h"

// The direction and target of one data exchange.
struct CDataExchange {
    CWnd* m_dialog;
    bool m_saveAndValidate;  // true: controls to fields; false: fields to controls
};

// The index of the checked radio button of the group that starts at `firstId`,
// -1 when none is checked. The group runs to the next control that starts a group.
void DDX_Radio(CDataExchange& dx, int firstId, int& value);
// Attaches `control` to the dialog's control on the first exchange.
void DDX_Control(CDataExchange& dx, int id, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr)
        : m_templateId(templateId), m_parent(parent) {}

    // A modeless dialog; the window's owner is `parent` when given.
    bool Create(UINT templateId, CWnd* parent = nullptr);
    // Runs the dialog modally, owned by the parent or else the main window.
    INT_PTR DoModal();
    void EndDialog(INT_PTR result);

    bool UpdateData(bool saveAndValidate = true);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange&) {}

    // The system's colours and brush for the current colour query, for a
    // handler that changes only some of them.
    HBRUSH SystemCtlColor();

    // The DPI the dialog shows at; 0 before it has a window.
    UINT Dpi() const { return m_dpi; }
    // Gives the window icon resource `iconId`, large and small, at the sizes
    // of its DPI, now and after each change of DPI.
    void SetWindowIcon(UINT iconId);

protected:
    bool OnMessage(Message& m) override;
    // After a change of DPI, once the dialog has its new rectangle, its
    // controls their places and the dialog's font: gives the controls that
    // have fonts or images of the dialog's own making those for Dpi().
    virtual void OnDpiChanged() {}

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool ReflectToControl(Message& m);
    HWND CreateWindowFor(HWND owner);
    void ReenableOwner();
    void ApplyWindowIcon();
    // WM_DPICHANGED: the suggested rectangle, the controls scaled, the
    // dialog's font for the new DPI, then OnDpiChanged.
    void ChangeDpi(UINT dpi, const RECT& suggested);
    void RememberLayout();

    // Where each control stood, and whether it had the dialog's font, at the
    // DPI of the first change; every later layout is scaled from these, so
    // moving back and forth between scales does not drift.
    struct ControlPlace {
        HWND control;
        RECT rect;
        bool dialogFont;
    };

    UINT m_templateId;
    CWnd* m_parent;
    bool m_modalRunning = false;
    INT_PTR m_modalResult = -1;
    HWND m_disabledOwner = nullptr;  // the owner DoModal disabled
    UINT m_dpi = 0;
    UINT m_iconId = 0;
    std::vector<ControlPlace> m_layout;
    UINT m_layoutDpi = 0;
    LOGFONTW m_layoutFont{};
    HFONT m_dialogFont = nullptr;  // a shared font, once the DPI has changed
};
