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

    // Whole: the text goes in with the first step. Wine's rich edit takes a
    // text set at once several times faster than the same text in pieces
    // (1 MiB of prose: 2.0 s whole, 14.7 s in pieces, measured), so there the
    // window's answering gives way to the fill's speed.
    enum class Pace { InPieces, Whole };

    // `text` must outlive the fill.
    CBoxFill(CWnd& box, std::wstring_view text, Pace pace = Pace::InPieces)
        : m_box(box), m_text(text), m_pace(pace) {}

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
    Pace m_pace;
    std::size_t m_done = 0;
    std::size_t m_pieceSize = 4096;
    bool m_started = false;
    std::wstring m_piece;
};
