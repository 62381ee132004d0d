#include "win/box_fill.h"

#include <algorithm>

#include "win/wnd.h"
// After windows.h, which it needs.
#include <richedit.h>

namespace {
constexpr std::size_t kSmallestPiece = 1024;
constexpr std::size_t kLargestPiece = 1u << 20;
// A slow step puts in at least this share of what the box holds already.
constexpr std::size_t kShareOfText = 32;
// Paragraphs up to this length go in as they are.
constexpr std::size_t kLongParagraph = 4 * CBoxFill::kSegment;

bool IsBreak(wchar_t c) {
    return c == L'\r' || c == L'\n';
}
}  // namespace

// Wine's rich edit joins the neighbouring runs of a paragraph that look the
// same into one and splits it again at every place where a line may break,
// each time going over all that follows: a long paragraph of prose takes the
// square of its length to lay out, at its fill and again at every keystroke
// in it. Runs marked apart stay apart. So a long paragraph first goes in as
// short ones, every other one is marked with a revision author, which
// nothing shows, and the breaks between them are then taken out again in
// pairs, each joining two paragraphs of about the same length.
CBoxFill::CBoxFill(CWnd& box, std::wstring_view text) : m_box(box), m_text(text), m_shown(text) {
    std::size_t copied = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && !IsBreak(text[end])) {
            ++end;
        }
        // The breaks are found again by their places in the box, which
        // counts a break as two units; a lone CR or LF would move them.
        if (end < text.size() &&
            (text[end] == L'\n' || end + 1 == text.size() || text[end + 1] != L'\n')) {
            m_segmented = std::wstring();
            m_breaks.clear();
            m_marked.clear();
            return;
        }
        if (end - start > kLongParagraph) {
            if (m_segmented.empty()) {
                m_segmented.reserve(text.size() + text.size() / kSegment * 2);
            }
            m_segmented.append(text.substr(copied, start - copied));
            for (std::size_t segment = start, index = 0; segment < end; ++index) {
                std::size_t cut = std::min(end, segment + kSegment);
                if (cut < end && IS_HIGH_SURROGATE(text[cut - 1])) {
                    --cut;
                }
                const std::size_t at = m_segmented.size();
                m_segmented.append(text.substr(segment, cut - segment));
                if (index % 2 == 1) {
                    m_marked.emplace_back(at, m_segmented.size());
                }
                if (cut < end) {
                    m_breaks.push_back(m_segmented.size());
                    m_segmented.append(L"\r\n");
                }
                segment = cut;
            }
            copied = end;
        }
        start = end + 2;
    }
    if (!m_breaks.empty()) {
        m_segmented.append(text.substr(copied));
        m_shown = m_segmented;
        m_breakCount = m_breaks.size();
        m_nextBreak = m_breaks.size();
    }
}

std::size_t CBoxFill::Done() const {
    if (m_breakCount == 0) {
        return m_done;
    }
    const double filled = static_cast<double>(m_done) / static_cast<double>(m_shown.size());
    const double joined = static_cast<double>(m_joined) / static_cast<double>(m_breakCount);
    return static_cast<std::size_t>(static_cast<double>(m_text.size()) * (filled + joined) / 2);
}

std::size_t CBoxFill::PieceEnd() const {
    std::size_t end = std::min(m_shown.size(), m_done + m_pieceSize);
    // A piece ends after a line break where it holds one: a rich edit lays out
    // again the whole paragraph that a piece adds to, so a paragraph cut
    // between pieces would be laid out once for each of them.
    if (end < m_shown.size()) {
        std::size_t lineEnd = m_shown.rfind(L'\n', end - 1);
        if (lineEnd != std::wstring_view::npos && lineEnd >= m_done) {
            return lineEnd + 1;
        }
        // A paragraph longer than the piece goes in whole, up to the longest
        // piece, rather than laid out again for each of its parts.
        lineEnd = m_shown.find(L'\n', end);
        if (lineEnd != std::wstring_view::npos && lineEnd - m_done < kLargestPiece) {
            return lineEnd + 1;
        }
    }
    // A line end or a surrogate pair stays whole, so the box sees it as one.
    while (end < m_shown.size() && end > m_done + 1 &&
           ((m_shown[end - 1] == L'\r' && m_shown[end] == L'\n') ||
            IS_HIGH_SURROGATE(m_shown[end - 1]))) {
        --end;
    }
    return end;
}

bool CBoxFill::Step() {
    DWORD start = GetTickCount();
    if (!m_started) {
        m_started = true;
        m_box.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    }
    if (m_done < m_shown.size()) {
        std::size_t end = PieceEnd();
        m_piece.assign(m_shown.substr(m_done, end - m_done));
        // Selections past the end stop at it, in units of either kind of box.
        m_box.SendMessage(EM_SETSEL, m_done, m_done);
        m_box.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(m_piece.c_str()));
        m_done = end;
        if (m_done < m_shown.size()) {
            DWORD took = GetTickCount() - start;
            if (took < kStepMilliseconds / 2) {
                m_pieceSize = std::min(kLargestPiece, m_pieceSize * 2);
            } else if (took > kStepMilliseconds * 2) {
                // The platform's edit box spends time on all it holds at every
                // insertion; pieces small against that would make the whole
                // fill take the square of the text's length. Steps grow instead.
                m_pieceSize = std::max({kSmallestPiece, m_pieceSize / 2, m_done / kShareOfText});
            }
            return false;
        }
        m_piece = std::wstring();
    }
    // A box that could not take all of it has nothing to join.
    if (!m_breaks.empty() && m_nextMark == 0 &&
        static_cast<std::size_t>(m_box.SendMessage(WM_GETTEXTLENGTH)) != m_shown.size()) {
        m_marked.clear();
        m_breaks.clear();
    }
    // Then the segments of long paragraphs are marked and joined, as many
    // in one step as its time allows, and at least one.
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_REVAUTHOR;
    format.bRevAuthor = 1;
    bool first = true;
    while (m_nextMark < m_marked.size() && (first || GetTickCount() - start < kStepMilliseconds)) {
        first = false;
        const auto [begin, end] = m_marked[m_nextMark++];
        m_box.SendMessage(EM_SETSEL, begin, end);
        m_box.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
    while (!m_breaks.empty() && (first || GetTickCount() - start < kStepMilliseconds)) {
        first = false;
        if (m_nextBreak == 0) {
            // A round is over: every other break went, the rest moved up.
            std::vector<std::size_t> left;
            left.reserve(m_breaks.size() / 2);
            for (std::size_t i = 1; i < m_breaks.size(); i += 2) {
                left.push_back(m_breaks[i] - (i + 1) / 2 * 2);
            }
            m_breaks = std::move(left);
            m_nextBreak = m_breaks.size();
            continue;
        }
        // From the end, so the breaks still to go keep their places.
        const std::size_t i = --m_nextBreak;
        if (i % 2 == 0) {
            m_box.SendMessage(EM_SETSEL, m_breaks[i], m_breaks[i] + 2);
            m_box.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
            ++m_joined;
        }
    }
    if (m_nextMark < m_marked.size() || !m_breaks.empty()) {
        return false;
    }
    m_segmented = std::wstring();
    m_shown = m_text;
    m_done = m_text.size();
    m_breakCount = 0;
    m_box.SendMessage(EM_EMPTYUNDOBUFFER);
    m_box.SendMessage(EM_SETSEL, 0, 0);
    m_box.SendMessage(EM_SCROLLCARET);
    return true;
}
