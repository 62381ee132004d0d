/*
 * Trims the common start and then the common end off both texts; the middle that remains is the
 * replacement.
 */
#include "textedit/edit_diff.h"

#include <algorithm>

EditSpan DifferingSpan(std::wstring_view shown, std::wstring_view wanted) {
    const std::size_t limit = std::min(shown.size(), wanted.size());
    std::size_t prefix = 0;
    while (prefix < limit && shown[prefix] == wanted[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // The bound keeps both ends from overlapping: "aa" to "aaa" gives prefix 2, suffix 0.
    while (suffix < limit - prefix &&
           shown[shown.size() - 1 - suffix] == wanted[wanted.size() - 1 - suffix]) {
        ++suffix;
    }
    while (prefix > 0 && shown[prefix - 1] == L'\r') {
        --prefix;
    }
    while (suffix > 0 && shown[shown.size() - suffix] == L'\n') {
        --suffix;
    }
    return {prefix, shown.size() - suffix, wanted.substr(prefix, wanted.size() - prefix - suffix)};
}
