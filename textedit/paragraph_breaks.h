#pragma once
// A rich edit keeps each paragraph break as one CR, while the text it gives
// and every position the dialogs use count a line break as CR LF, two units,
// as an edit box does. This maps between the two and follows the edits.
// Plain strings only, so it runs anywhere.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `text` with every line break as CR LF: a lone CR or a lone LF, each of
// which a rich edit would take for a paragraph break, becomes one. Such a
// box gives this text back exactly.
std::wstring WithCrLfBreaks(std::wstring_view text);

class ParagraphBreaks {
public:
    // From the box's own text, one CR per break.
    void Assign(std::wstring_view inner);
    // From a text with CR LF breaks, as WithCrLfBreaks gives it.
    void AssignCrLf(std::wstring_view outer);

    std::size_t Count() const { return m_inner.size(); }
    // An inner position as a position in the CR LF text.
    std::size_t ToOuter(std::size_t inner) const;
    // A position in the CR LF text as an inner one; between a CR and its LF
    // it is the position before the break.
    std::size_t ToInner(std::size_t outer) const;
    // The inner span [begin, end) replaced by `inserted` (inner text).
    void Replace(std::size_t begin, std::size_t end, std::wstring_view inserted);

private:
    std::vector<std::size_t> m_inner;  // inner positions of the CRs, ascending
};

// What a box looked like before and after one edit: the selection and the
// length, in inner units.
struct EditState {
    std::size_t start;
    std::size_t end;
    std::size_t length;
};

enum class EditKind {
    Insertion,  // replaces the selection by what it inserts, caret after it
    Deletion,   // removes the selection, or characters beside the caret
};

// The inner span an edit of `kind` replaced and the end of what it put
// there: [begin, end) became [begin, insertedEnd). Nothing when the states
// do not fit such an edit (an overwriting key, say).
struct InnerEdit {
    std::size_t begin;
    std::size_t end;
    std::size_t insertedEnd;
};
std::optional<InnerEdit> InferEdit(EditKind kind, EditState before, EditState after);
