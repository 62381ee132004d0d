#pragma once
// Resource and control ids, shared by the resource scripts and the code.

// Dialog templates, menu, icon.
#define IDD_ABOUTBOX 100
#define IDD_MAIN 102
#define IDI_APP 128
#define IDR_COMMAND_MENU 130
#define IDD_COMMON_CHARS 131
#define IDD_CHARACTER_DETAILS 132

// Strings.
#define IDS_ABOUT_ITEM 18
#define IDS_ALWAYS_ON_TOP_ITEM 19
#define IDS_HELP_ITEM 20
#define IDS_HELP_TEXT 55555
#define IDS_HELP_CAPTION 21
#define IDS_TEXT_TOO_LARGE 22
#define IDS_OUT_OF_MEMORY 33
#define IDS_PARAGRAPH_TOO_LONG 34
#define IDS_START_FAILED 23
#define IDS_IMPORT_FILTER 24
#define IDS_EXPORT_FILTER 25
#define IDS_IMPORT_ERROR 26
#define IDS_READ_ERROR 27
#define IDS_CREATE_ERROR 28
#define IDS_WRITE_ERROR 29
#define IDS_REPLACE_QUESTION 30
#define IDS_LINK_OPEN_FAILED 31
#define IDS_LINK_UNKNOWN_ERROR 32
#define IDS_IMPORT_REPLACED 60
#define IDS_OPEN_ERROR 61
#define IDS_OPEN_FOLDER_ERROR 62
#define IDS_REPLACE_ERROR 63
#define IDS_EXPORT_REPLACED 64
// The reasons a link did not open: this id plus the error code, 0 to 32.
#define IDS_LINK_OPEN_ERROR 300

// Main window controls.
#define IDC_TYPE_ASCII 1000
#define IDC_TYPE_QUWEI 1001
#define IDC_TYPE_GB2312 1002
#define IDC_TYPE_BIG5 1003
#define IDC_TYPE_GBK 1004
#define IDC_TYPE_UNICODE 1005
#define IDC_TYPE_UTF8 1006
#define IDC_TYPE_UTF16 1007
#define IDC_RADIX_BINARY 1008
#define IDC_RADIX_OCTAL 1009
#define IDC_RADIX_DECIMAL 1010
#define IDC_RADIX_HEX 1011
#define IDC_CHARACTERS 1012
#define IDC_CODES 1013
#define IDC_MENU_BUTTON 1014
// The ninth code type came later; its button follows UTF-16 in the template.
#define IDC_TYPE_GB18030 1030

// About box controls.
#define IDC_CONTACT_LINK 1015
#define IDC_ABOUT_TITLE 1016
#define IDC_ABOUT_ICON 1017

// Palette controls.
#define IDC_PALETTE_LIST 1018
#define IDC_PALETTE_PUNCTUATION 1020
#define IDC_PALETTE_NUMBER_FORMS 1021
#define IDC_PALETTE_BOX_DRAWING 1022
#define IDC_PALETTE_GREEK 1024

// Character details controls. The panel draws the character's values
// itself; its text is what Copy gives.
#define IDC_DETAIL_CODE 1102
#define IDC_DETAIL_INSERT 1103
#define IDC_DETAIL_COPY 1104
#define IDC_DETAIL_PANEL 1105
#define IDC_DETAIL_FORM 1116
#define IDC_DETAIL_RESULT 1117

// Command menu items.
#define ID_COPY_CODES 32771
#define ID_PASTE_CHARACTERS 32772
#define ID_CLEAR_CHARACTERS 32773
#define ID_APP_ABOUT_BOX 32774
#define ID_IMPORT_TEXT 32776
#define ID_EXPORT_CODES 32777
#define ID_COMMON_CHARACTERS 32778
#define ID_CHARACTER_DETAILS 32779
#define ID_HELP_BOX 57670

// System menu items added by the main window (multiples of 16, below SC_*).
#define IDM_ABOUT_BOX 16
#define IDM_ALWAYS_ON_TOP 32
#define IDM_HELP_BOX 48
