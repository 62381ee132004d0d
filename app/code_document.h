#pragma once
// The main window's texts in one owner: the character text (render/text.h,
// CR LF lines, as the characters box gives it), its code text, the form the
// codes are written in, and where each character's codes stand. Portable, so
// every edit is checked natively against a fresh rendering.
//
// Where the codes stand is kept as checkpoints about every kSpacing bytes of
// characters rather than as an entry per character: an edit then shifts a few
// hundred checkpoints instead of millions of entries, and a lookup renders at
// most one stretch between two checkpoints, a few microseconds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/codes.h"
#include "render/form.h"
#include "textview/text_source.h"

struct TextRange {
    std::size_t start;
    std::size_t end;
};

// What a change did to the code text: the bytes [begin, end) of the code text
// before it were replaced by `codes`.
struct CodeChange {
    std::size_t begin;
    std::size_t end;
    std::string_view codes;  // valid until the document changes again
};

class CCodeDocument : private TextSource {
public:
    // Bytes of characters between two checkpoints, give or take a character.
    static constexpr std::size_t kSpacing = 2048;

    // A change built aside. Building may fail for lack of memory and leaves
    // the document as it was; applying it then cannot fail. It applies to the
    // document as it was when it was built, so apply it before any other.
    class Edit {
    public:
        // The span of the present code text that goes, and what takes its place.
        std::size_t CodeBegin() const { return m_codeBegin; }
        std::size_t CodeEnd() const { return m_codeEnd; }
        std::string_view Codes() const;
        // The whole code text is new (a new text or a new form).
        bool IsWhole() const { return m_whole; }
        // The bytes of characters and of codes that the document holds after it.
        std::size_t TextSize() const { return m_textSize; }
        std::size_t CodeSize() const { return m_codeSize; }

    private:
        friend class CCodeDocument;
        struct Checkpoint {
            std::size_t character;
            std::size_t byte;
            std::size_t code;
        };

        bool m_whole = false;
        bool m_keepsCharacters = false;
        std::optional<zentab::Form> m_form;
        std::size_t m_codeBegin = 0;
        std::size_t m_codeEnd = 0;
        std::size_t m_textSize = 0;
        std::size_t m_codeSize = 0;
        // A whole edit: the new texts. A span: the characters and codes put in.
        CharacterText m_characters;
        CodeText m_codes;
        std::size_t m_characterCount = 0;
        std::vector<Checkpoint> m_checkpoints;
        // A span: the old characters' bytes that go, and the checkpoints
        // [m_firstDropped, m_endDropped) that m_checkpoints replaces.
        std::size_t m_byteBegin = 0;
        std::size_t m_byteEnd = 0;
        std::size_t m_firstDropped = 0;
        std::size_t m_endDropped = 0;
        std::ptrdiff_t m_characterShift = 0;
        std::ptrdiff_t m_byteShift = 0;
        std::ptrdiff_t m_codeShift = 0;
    };

    // No form (a radio group with no button checked) gives an empty code
    // text whatever the characters. Tests lay checkpoints closer.
    explicit CCodeDocument(std::optional<zentab::Form> form, std::size_t spacing = kSpacing);

    const CharacterText& Characters() const { return m_characters; }
    const CodeText& Codes() const { return m_codes; }
    // The code text for a view that reads it where it lies; whoever applies
    // an edit tells the view of the change it returns.
    const TextSource& CodeSource() const { return *this; }
    std::optional<zentab::Form> CodeForm() const { return m_form; }
    std::size_t CharacterCount() const { return m_characterCount; }

    // The whole of `text`, in this form or in another; this text in another.
    Edit Rendered(CharacterText text) const { return *Rendered(std::move(text), m_form); }
    // None, before anything is rendered, when the codes would take more than
    // `maxCodes` bytes.
    std::optional<Edit> Rendered(CharacterText text, std::optional<zentab::Form> form,
                                 std::size_t maxCodes = SIZE_MAX) const;
    std::optional<Edit> Reformed(std::optional<zentab::Form> form,
                                 std::size_t maxCodes = SIZE_MAX) const;
    // The characters [first, last) replaced by `characters`, whole characters
    // of the text; an end between the two units of a pair takes the pair, a
    // caret there stands before it. Only the replaced characters and the one
    // after them, whose separator depends on what comes before it, get new
    // codes. It reserves the room that applying takes.
    Edit Replaced(std::size_t first, std::size_t last, std::string_view characters);
    // The span in which `text` differs from the present characters, replaced.
    Edit Updated(const CharacterText& text);

    CodeChange Apply(Edit&& edit) noexcept;

    CodeChange SetText(CharacterText text) { return Apply(Rendered(std::move(text))); }
    CodeChange SetForm(std::optional<zentab::Form> form) { return Apply(*Reformed(form)); }
    CodeChange Replace(std::size_t first, std::size_t last, std::string_view characters) {
        return Apply(Replaced(first, last, characters));
    }
    CodeChange Append(std::string_view characters) {
        return Replace(m_characterCount, m_characterCount, characters);
    }
    CodeChange Clear() { return SetText({}); }
    CodeChange Update(const CharacterText& text) { return Apply(Updated(text)); }

    // Character indices are the UTF-16 units of the characters box: one for
    // each character, two for a scalar above U+FFFF. An index between the two
    // units of a pair stands for that character; its byte is the first.
    std::size_t ByteOfCharacter(std::size_t character) const;
    // The index after the character that holds unit `character`; the count
    // past the end.
    std::size_t CharacterEnd(std::size_t character) const;
    // The character that holds the byte; the count of characters past the end.
    std::size_t CharacterOfByte(std::size_t byte) const;

    // The codes of the characters [start, end), in bytes of the code text:
    // from the first byte of the first one's piece to the last byte of the
    // last one's, without the spaces between groups at either end. A caret
    // (start == end) takes the piece of the character after it, and at the
    // end of the text the end of the codes.
    TextRange CodesOf(std::size_t start, std::size_t end) const;
    // The character whose piece holds the code byte; on a space between
    // pieces, the one before it.
    std::size_t CharacterAt(std::size_t codeByte) const;

    // The exact length of the codes of `text` in a form, without writing them.
    static std::uint64_t CodeSize(std::string_view text, std::optional<zentab::Form> form);

private:
    std::size_t Size() const override { return m_codes.size(); }
    std::string_view Bytes(std::size_t from, std::size_t to) const override {
        return std::string_view(m_codes).substr(from, to - from);
    }

    // The codes of the whole of `text` in `form`, as an edit that the two
    // whole renderings above complete.
    std::optional<Edit> WholeEdit(const CharacterText& text, std::optional<zentab::Form> form,
                                  std::size_t maxCodes) const;
    using Checkpoint = Edit::Checkpoint;

    // The last checkpoint at or before `character`.
    std::size_t CheckpointBefore(std::size_t character) const;
    // The piece of one character, bytes of the code text.
    CodeGroup GroupOf(std::size_t character) const;
    // The pieces of the characters from checkpoint `at` up to `end`, with
    // offsets relative to that checkpoint's code.
    CodeIndex GroupsFrom(const Checkpoint& at, std::size_t end) const;
    bool LastIsLoneLead() const;

    std::optional<zentab::Form> m_form;
    std::size_t m_spacing;
    CharacterText m_characters;
    CodeText m_codes;
    std::size_t m_characterCount = 0;
    // The first is always {0, 0, 0}: what stands after the first `character`
    // characters, `byte` bytes of them, and `code` bytes of their codes.
    std::vector<Checkpoint> m_checkpoints;
};
