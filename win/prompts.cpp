/*
 * Routes message boxes and file dialogs through one replaceable object, by default the system's
 * own.
 */
#include "win/prompts.h"

#include "win/file_dialog.h"

namespace {
CPrompts g_systemPrompts;
CPrompts* g_prompts = &g_systemPrompts;
}  // namespace

CPrompts& Prompts() {
    return *g_prompts;
}

void SetPrompts(CPrompts* prompts) {
    // The pointer is not owned, so a replacement must stay alive until it is taken out.
    g_prompts = prompts ? prompts : &g_systemPrompts;
}

int CPrompts::MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                         UINT type) {
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

INT_PTR CPrompts::RunFileDialog(CFileDialog& dialog) {
    return dialog.RunSystemDialog();
}
