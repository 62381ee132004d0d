#pragma once
// The About box.

#include "win/dialog.h"

class CAboutDialog : public CDialog {
public:
    CAboutDialog();
};
