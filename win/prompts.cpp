#include "win/prompts.h"

#include "win/file_dialog.h"
#include "win/text.h"

namespace {
CPrompts g_systemPrompts;
CPrompts* g_prompts = &g_systemPrompts;
}  // namespace

CPrompts& Prompts() {
    return *g_prompts;
}

void SetPrompts(CPrompts* prompts) {
    g_prompts = prompts ? prompts : &g_systemPrompts;
}

int CPrompts::MessageBox(HWND owner, const std::string& text, const std::string& caption,
                         UINT type) {
    return ::MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), type);
}

INT_PTR CPrompts::RunFileDialog(CFileDialog& dialog) {
    return dialog.RunSystemDialog();
}
