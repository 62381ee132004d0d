#pragma once
// The common-characters palette: symbols of code page 936 in four categories.

#include "win/controls.h"
#include "win/dialog.h"

class CCommonCharsDialog : public CDialog {
public:
    explicit CCommonCharsDialog(CWnd* parent = nullptr);

protected:
    // The object lives exactly as long as its window.
    void PostNcDestroy() override;
};
