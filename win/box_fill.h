#pragma once
// A long text put into an edit box or a rich edit a piece at a time, so the
// window can answer between the pieces: the box lays out what it takes at
// once, and for megabytes of text that takes it many seconds.

#include <cstddef>
#include <string>
#include <string_view>

class CWnd;

class CBoxFill {
public:
    // Each piece takes about this long, whatever the box's speed.
    static constexpr unsigned kStepMilliseconds = 100;

    // `text` must outlive the fill.
    CBoxFill(CWnd& box, std::wstring_view text) : m_box(box), m_text(text) {}

    // Puts in the next piece, the first replacing the box's whole text;
    // true once all of it is in, with the caret and the view at the start as
    // after WM_SETTEXT.
    bool Step();
    std::size_t Done() const { return m_done; }
    std::size_t Total() const { return m_text.size(); }

private:
    std::size_t PieceEnd() const;

    CWnd& m_box;
    std::wstring_view m_text;
    std::size_t m_done = 0;
    std::size_t m_pieceSize = 4096;
    bool m_started = false;
    std::wstring m_piece;
};
