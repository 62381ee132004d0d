#pragma once
// CDialog: modeless and modal dialogs from numbered templates, with data exchange.

#include <string>

#include "win/wnd.h"

// The direction and target of one data exchange.
struct CDataExchange {
    CWnd* m_dialog;
    bool m_saveAndValidate;  // true: controls to fields; false: fields to controls
};

// The index of the checked radio button of the group that starts at `firstId`,
// -1 when none is checked. The group runs to the next control that starts a group.
void DDX_Radio(CDataExchange& dx, int firstId, int& value);
// The whole text of a control, in code page 936.
void DDX_Text(CDataExchange& dx, int id, std::string& text);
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

protected:
    bool OnMessage(Message& m) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool ReflectToControl(Message& m);
    HWND CreateWindowFor(HWND owner);
    void ReenableOwner();

    UINT m_templateId;
    CWnd* m_parent;
    bool m_modalRunning = false;
    INT_PTR m_modalResult = -1;
    HWND m_disabledOwner = nullptr;  // the owner DoModal disabled
};
