#pragma once
// A long text put into an edit box or a rich edit a piece at a time, so the
// window can answer between the pieces: the box lays out what it takes at
// once, and for megabytes of text that takes it many seconds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CWnd;

class CBoxFill {
public:
    // Each piece takes about this long, whatever the box's speed.
    static constexpr unsigned kStepMilliseconds = 100;
    // A paragraph longer than this goes in as segments of this length.
    static constexpr std::size_t kSegment = 2048;

    // `text` must outlive the fill.
    CBoxFill(CWnd& box, std::wstring_view text);

    // Puts in the next piece, the first replacing the box's whole text;
    // true once all of it is in, with the caret and the view at the start as
    // after WM_SETTEXT.
    bool Step();
    // How far the fill is, in units of the text.
    std::size_t Done() const;
    std::size_t Total() const { return m_text.size(); }

private:
    std::size_t PieceEnd() const;

    CWnd& m_box;
    std::wstring_view m_text;
    // The text as it first goes into the box, with a break at the end of
    // each segment of a long paragraph; the same text when it has none.
    std::wstring m_segmented;
    std::wstring_view m_shown;
    std::size_t m_done = 0;
    std::size_t m_pieceSize = 4096;
    bool m_started = false;
    std::wstring m_piece;
    // Where the segments' breaks are in the box's text, and the ranges of
    // the segments that are marked apart from their neighbours.
    std::vector<std::size_t> m_breaks;
    std::vector<std::pair<std::size_t, std::size_t>> m_marked;
    std::size_t m_nextMark = 0;
    std::size_t m_nextBreak = 0;
    std::size_t m_joined = 0;
    std::size_t m_breakCount = 0;
};
