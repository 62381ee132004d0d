#pragma once
// The least an edit box must be given to show a new text: one span of the
// shown text replaced. Plain strings only, so it runs anywhere.

#include <cstddef>
#include <string_view>

struct EditSpan {
    std::size_t from;  // the span of the shown text that goes
    std::size_t to;
    std::wstring_view replacement;  // what `wanted` has in its place
    bool Changes() const { return from != to || !replacement.empty(); }
};

// The span between the longest common start and end of both texts. A line
// break (CR LF) is never split, because the box keeps it together as one
// line end.
EditSpan DifferingSpan(std::wstring_view shown, std::wstring_view wanted);
