/*
 * Passes the codes box's calls to the text view as window messages, keeping only a pointer to the
 * source, which the view reads in place.
 */
#include "textview/win/codes_box.h"

#include "textview/win/text_view.h"

bool CCodesBox::Attach(const TextSource& codes) {
    m_source = &codes;
    return CodesReset();
}

bool CCodesBox::CodesReplaced(std::size_t from, std::size_t oldTo, std::size_t newLength) {
    // The struct can live on the stack because SendMessage returns only after the view has handled
    // it; replacing [10, 14) with 6 bytes leaves the caret at 16.
    TextViewSourceChange change{m_source, from, oldTo, newLength};
    return SendMessage(TVM_SOURCECHANGED, 0, reinterpret_cast<LPARAM>(&change)) != FALSE;
}

bool CCodesBox::CodesReset() {
    return SendMessage(TVM_SHOWSOURCE, 0, reinterpret_cast<LPARAM>(m_source)) != FALSE;
}

void CCodesBox::SelectCodes(std::size_t byteBegin, std::size_t byteEnd) {
    SendMessage(TVM_SELECTCODES, byteBegin, static_cast<LPARAM>(byteEnd));
}
