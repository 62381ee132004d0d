/*
 * Keeps a sorted list of where the CRs stand in the inner text and converts positions by counting
 * the breaks before them. Either assigning method fills the list from a whole text. After that,
 * InferEdit deduces an edit's span from selections and lengths alone, and Replace brings the list
 * up to date for such a span without a full rescan.
 */
#include "textedit/paragraph_breaks.h"

#include <algorithm>

std::wstring WithCrLfBreaks(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 64);
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r') {
            out += L"\r\n";
            if (i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
        } else if (c == L'\n') {
            out += L"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

void ParagraphBreaks::Assign(std::wstring_view inner) {
    m_inner.clear();
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == L'\r') {
            m_inner.push_back(i);
        }
    }
}

void ParagraphBreaks::AssignCrLf(std::wstring_view outer) {
    m_inner.clear();
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (outer[i] == L'\r') {
            // Each earlier break put one extra LF before this CR: in "a\r\nb\r\n" the CRs at 1 and
            // 4 are stored as 1 and 3.
            m_inner.push_back(i - m_inner.size());
        }
    }
}

std::size_t ParagraphBreaks::ToOuter(std::size_t inner) const {
    // A break at `inner` itself is not counted, so the position stays before its CR: with CRs at 1
    // and 3, inner 3 gives 4.
    auto before = std::lower_bound(m_inner.begin(), m_inner.end(), inner);
    return inner + static_cast<std::size_t>(before - m_inner.begin());
}

std::size_t ParagraphBreaks::ToInner(std::size_t outer) const {
    // Break k's CR stands at outer position m_inner[k] + k, which grows with k.
    std::size_t low = 0;
    std::size_t high = m_inner.size();
    while (low < high) {
        std::size_t k = (low + high) / 2;
        if (m_inner[k] + k < outer) {
            low = k + 1;
        } else {
            high = k;
        }
    }
    // `low` breaks have their CR before `outer`; one whose LF is at `outer`
    // leaves the position before it.
    if (low > 0 && m_inner[low - 1] + low == outer) {
        return m_inner[low - 1];
    }
    return outer - low;
}

void ParagraphBreaks::Replace(std::size_t begin, std::size_t end, std::wstring_view inserted) {
    auto first = std::lower_bound(m_inner.begin(), m_inner.end(), begin);
    auto last = std::lower_bound(first, m_inner.end(), end);
    const std::ptrdiff_t shift =
        static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(end - begin);
    // Shifted before the erase below, which invalidates `last`. A break exactly at `end` is
    // outside the span and moves too.
    for (auto it = last; it != m_inner.end(); ++it) {
        *it = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*it) + shift);
    }
    std::vector<std::size_t> added;
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        if (inserted[i] == L'\r') {
            added.push_back(begin + i);
        }
    }
    auto at = m_inner.erase(first, last);
    m_inner.insert(at, added.begin(), added.end());
}

std::optional<InnerEdit> InferEdit(EditKind kind, EditState before, EditState after) {
    // A selection may reach past the text, onto the box's last paragraph mark.
    before.start = std::min(before.start, before.length);
    before.end = std::min(std::max(before.end, before.start), before.length);
    const std::size_t caret = after.start;
    if (after.start != after.end) {
        return std::nullopt;
    }
    if (kind == EditKind::Insertion) {
        // The length must have changed by exactly what the caret implies: selection 2 to 5 in 10
        // units with the caret then at 6 means four units in, three out, length 11.
        if (caret < before.start ||
            after.length + before.end - before.start != before.length + caret - before.start) {
            return std::nullopt;
        }
        return InnerEdit{before.start, before.end, caret};
    }
    if (after.length > before.length) {
        return std::nullopt;
    }
    const std::size_t removed = before.length - after.length;
    if (before.start != before.end) {
        if (caret != before.start || removed != before.end - before.start) {
            return std::nullopt;
        }
        return InnerEdit{before.start, before.end, before.start};
    }
    // Without a selection the caret tells the direction. Going from 10 units to 9 with the caret
    // at 5, a caret still at 5 lost [5, 6), and one now at 4 lost [4, 5).
    if (caret == before.start && before.start + removed <= before.length) {
        return InnerEdit{caret, caret + removed, caret};
    }
    if (caret + removed == before.start) {
        return InnerEdit{caret, before.start, caret};
    }
    return std::nullopt;
}
