#pragma once
// The texts that name the product and its maker, shared by the resources and the code.

#include "version.h"

// The full display name is the main window's caption. The About box's title
// line, in a large display face, has room for the short one only.
#define PRODUCT_DISPLAY_NAME "Zentab 汉字编码查看器"
#define PRODUCT_SHORT_NAME "Zentab 编码"
#define PRODUCT_TITLE_LINE PRODUCT_SHORT_NAME " V " ZENTAB_VERSION_SHORT
#define MAKER_BYLINE "——Quendar 出品"
#define MAKER_CONTACT_LINE "Quendar  zentab@example.com"
// The version resource names the maker and the rights too.
#define MAKER_NAME "Quendar"
#define MAKER_COPYRIGHT "Copyright (C) 2026 " MAKER_NAME
#define MAKER_RIGHTS_NOTICE MAKER_COPYRIGHT "\nAll rights reserved."
// An example address until the maker gives a real one.
#define MAKER_CONTACT_ADDRESS "zentab@example.com"
