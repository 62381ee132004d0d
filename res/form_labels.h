#pragma once
// The labels of the code types and radices, in UTF-8: the main window's radio
// buttons and the details window's grid headings in the resource script, and
// the portable code's grid rows, copied text and messages, all from here.

#define ZENTAB_LABEL_TYPE_ASCII "ASCII 码"
#define ZENTAB_LABEL_TYPE_QUWEI "区位码"
#define ZENTAB_LABEL_TYPE_GB2312 "GB2312 码"
#define ZENTAB_LABEL_TYPE_BIG5 "BIG-5 码"
#define ZENTAB_LABEL_TYPE_GBK "GBK 内码"
#define ZENTAB_LABEL_TYPE_UNICODE "Unicode码"
#define ZENTAB_LABEL_TYPE_UTF8 "UTF-8 码"
#define ZENTAB_LABEL_TYPE_UTF16 "UTF-16 码"
// The ninth code type, which came after the first eight.
#define ZENTAB_LABEL_TYPE_GB18030 "GB18030 码"

#define ZENTAB_LABEL_RADIX_BINARY "二进制"
#define ZENTAB_LABEL_RADIX_OCTAL "八进制"
#define ZENTAB_LABEL_RADIX_DECIMAL "十进制"
#define ZENTAB_LABEL_RADIX_HEX "十六进制"
