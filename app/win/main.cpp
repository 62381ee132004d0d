#include <windows.h>

#include "app/win/code_app.h"
#include "win/app.h"

// The one application object exists before the entry point runs.
CCodeApp theApp;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    return AfxWinMain(commandLine);
}
