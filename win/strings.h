#pragma once
// The string table holds every text the user sees. The layer's own texts
// have their ids here; the program's are in res/resource.h.

#define IDS_LAYER_OUT_OF_MEMORY 0xEF00
#define IDS_LAYER_INTERNAL_ERROR 0xEF01
#define IDS_LAYER_FILE_DIALOG_ERROR 0xEF02
#define IDS_LAYER_SYSTEM_ERROR 0xEF03

#ifndef RC_INVOKED
#include <windows.h>

#include <string>
#include <string_view>

std::wstring LoadText(UINT id);
// The same as the program's text.
std::string LoadStringResource(UINT id);
// The text `id` with each "%1" replaced by `insert`.
std::wstring FormatText(UINT id, std::wstring_view insert);
#endif
