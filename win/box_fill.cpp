#include "win/box_fill.h"

#include <algorithm>

#include "win/wnd.h"

namespace {
constexpr std::size_t kSmallestPiece = 1024;
constexpr std::size_t kLargestPiece = 1u << 20;
// A slow step puts in at least this share of what the box holds already.
constexpr std::size_t kShareOfText = 32;
}  // namespace

std::size_t CBoxFill::PieceEnd() const {
    std::size_t end = std::min(m_text.size(), m_done + m_pieceSize);
    // A piece ends after a line break where it holds one: a rich edit lays out
    // again the whole paragraph that a piece adds to, so a paragraph cut
    // between pieces would be laid out once for each of them.
    if (end < m_text.size()) {
        std::size_t lineEnd = m_text.rfind(L'\n', end - 1);
        if (lineEnd != std::wstring_view::npos && lineEnd >= m_done) {
            return lineEnd + 1;
        }
        // A paragraph longer than the piece goes in whole, up to the longest
        // piece, rather than laid out again for each of its parts.
        lineEnd = m_text.find(L'\n', end);
        if (lineEnd != std::wstring_view::npos && lineEnd - m_done < kLargestPiece) {
            return lineEnd + 1;
        }
    }
    // A line end or a surrogate pair stays whole, so the box sees it as one.
    while (end < m_text.size() && end > m_done + 1 &&
           ((m_text[end - 1] == L'\r' && m_text[end] == L'\n') ||
            IS_HIGH_SURROGATE(m_text[end - 1]))) {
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
    if (m_done < m_text.size()) {
        std::size_t end = PieceEnd();
        m_piece.assign(m_text.substr(m_done, end - m_done));
        // Selections past the end stop at it, in units of either kind of box.
        m_box.SendMessage(EM_SETSEL, m_done, m_done);
        m_box.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(m_piece.c_str()));
        m_done = end;
    }
    if (m_done < m_text.size()) {
        DWORD took = GetTickCount() - start;
        if (took < kStepMilliseconds / 2) {
            m_pieceSize = std::min(kLargestPiece, m_pieceSize * 2);
        } else if (took > kStepMilliseconds * 2) {
            // The platform's edit box spends time on all it holds at every
            // insertion; pieces small against that would make the whole fill
            // take the square of the text's length. Steps grow instead.
            m_pieceSize = std::max({kSmallestPiece, m_pieceSize / 2, m_done / kShareOfText});
        }
        return false;
    }
    m_piece = std::wstring();
    m_box.SendMessage(EM_EMPTYUNDOBUFFER);
    m_box.SendMessage(EM_SETSEL, 0, 0);
    m_box.SendMessage(EM_SCROLLCARET);
    return true;
}
