/*
 * Forwards each call to the text view as one window message, with sizes and offsets in bytes.
 */
#include "textview/codes_box.h"

#include "textview/text_view.h"

bool CCodesBox::SetCodes(std::string_view cp936) {
    return SendMessage(TVM_SETCODES, cp936.size(), reinterpret_cast<LPARAM>(cp936.data())) != FALSE;
}

bool CCodesBox::ReplaceCodes(std::size_t byteBegin, std::size_t byteEnd, std::string_view cp936) {
    // A local is enough here, because SendMessage returns only once the message has been handled.
    TextViewReplacement replacement{byteBegin, byteEnd, cp936.data(), cp936.size()};
    return SendMessage(TVM_REPLACECODES, 0, reinterpret_cast<LPARAM>(&replacement)) != FALSE;
}

void CCodesBox::SelectCodes(std::size_t byteBegin, std::size_t byteEnd) {
    SendMessage(TVM_SELECTCODES, byteBegin, static_cast<LPARAM>(byteEnd));
}
