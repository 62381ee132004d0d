// The commands of the main window's menu button.
#include "app/code_dialog.h"

void CCodeDialog::OnMenuButton() {}
void CCodeDialog::OnCopyCodes() {}
void CCodeDialog::OnPasteCharacters() {}
void CCodeDialog::OnClearCharacters() {}
void CCodeDialog::OnImportText() {}
void CCodeDialog::OnExportCodes() {}
