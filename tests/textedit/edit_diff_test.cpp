// The span an edit box must be given to show a new text, natively.
#include "textedit/edit_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Applies the span to `shown`, as the edit box does.
std::wstring Edited(const std::wstring& shown, const std::wstring& wanted) {
    EditSpan span = DifferingSpan(shown, wanted);
    std::wstring result = shown;
    result.replace(span.from, span.to - span.from, span.replacement);
    return result;
}

TEST(EditSpan, GivesExactlyTheNewTextAndKeepsLineEndsWhole) {
    struct {
        const wchar_t* shown;
        const wchar_t* wanted;
        size_t from, to;
        const wchar_t* replacement;
    } cases[] = {
        {L"", L"abc", 0, 0, L"abc"},
        {L"abc", L"", 0, 3, L""},
        {L"abc", L"abXc", 2, 2, L"X"},
        {L"abc", L"abc", 3, 3, L""},
        {L"A D6D0 ", L"A D6D0 b", 7, 7, L"b"},
        {L"\u4E2D\u6587", L"\u4E2DA\u6587", 1, 1, L"A"},
        {L"aaa", L"aa", 2, 3, L""},
        {L"aa", L"aaa", 2, 2, L"a"},
        {L"a\r\nb", L"a\r\nxb", 3, 3, L"x"},
        // A change inside CR LF takes the whole line end with it.
        {L"x\r\n", L"x\r", 1, 3, L"\r"},
        {L"x\r", L"x\r\n", 1, 2, L"\r\n"},
        {L"ab\r\ncd", L"ab\ncd", 2, 4, L"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "shown " << testing::PrintToString(std::wstring(c.shown)) << " wanted "
                     << testing::PrintToString(std::wstring(c.wanted)));
        EditSpan span = DifferingSpan(c.shown, c.wanted);
        EXPECT_EQ(span.from, c.from);
        EXPECT_EQ(span.to, c.to);
        EXPECT_EQ(std::wstring(span.replacement), c.replacement);
        EXPECT_EQ(Edited(c.shown, c.wanted), c.wanted);
    }
    EXPECT_FALSE(DifferingSpan(L"same", L"same").Changes());
}

}  // namespace
