#pragma once

#include "win/app.h"

class CCodeDialog;

// Starts the program by creating the main window; owns that window's object.
class CCodeApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

    CCodeDialog* m_mainDialog = nullptr;
};
