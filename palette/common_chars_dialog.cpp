#include "palette/common_chars_dialog.h"

#include "app/code_app.h"
#include "app/code_dialog.h"
#include "res/resource.h"

CCommonCharsDialog::CCommonCharsDialog(CWnd* parent) : CDialog(IDD_COMMON_CHARS, parent) {}

void CCommonCharsDialog::PostNcDestroy() {
    CCodeDialog* main = TheCodeApp().m_mainDialog;
    if (main && main->m_palette == this) main->m_palette = nullptr;
    delete this;
}
