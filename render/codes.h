#pragma once
// The code rendering engine: character text (render/text.h) in, code text out.
// Pure: it knows nothing of windows and keeps nothing between calls.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/form.h"
#include "render/text.h"

// Code page 936 with GB 18030's four-byte codes (render/text.h).
using CharacterText = std::string;
// The rendered codes; copied characters keep their bytes.
using CodeText = std::string;

// Where one character's piece stands in the code text: byte offsets, the
// closing space of a code group excluded. A copied character's piece is the
// character itself.
struct CodeGroup {
    std::size_t begin;
    std::size_t end;
};
// One entry per character of the character text, in order.
using CodeIndex = std::vector<CodeGroup>;

// Replaces `output` with the codes of `input` in `form`.
void RenderCodes(const CharacterText& input, CodeText& output, zentab::Form form);

// The same for the `size` bytes at `text`, which need not be zero-terminated;
// nothing outside them is read.
void RenderCodes(const char* text, std::size_t size, CodeText& output, zentab::Form form);

// The same, and when `index` is not null it is replaced with where each
// character's piece stands in `output`.
void RenderCodes(const CharacterText& input, CodeText& output, zentab::Form form, CodeIndex* index);

// The code group that RenderCodes writes for one character alone, without its
// closing space: `size` is 4 for a four-byte character, 2 for a lead byte and
// its trail, 1 for a single-byte character or a lead byte that ends the text.
// Empty where the code type copies the character. A four-byte character's
// group stays valid until the next call on the same thread.
std::string_view CodeGroupOf(const char* character, std::size_t size, zentab::Form form);

// The exact length in bytes of the code text that RenderCodes writes for the
// `size` bytes at `text`, found without writing it: whether a text's codes
// fit is known before any memory is taken for them.
std::uint64_t CodeTextSize(const char* text, std::size_t size, zentab::Form form);

namespace render_detail {
struct FormTable;
}

// Renders a text that arrives in pieces of any size, split anywhere, even
// between a lead byte and its trail or inside a four-byte code. The code text written is byte for
// byte what RenderCodes gives for the whole text. Index offsets count from the first byte this
// stream writes.
class CodeStream {
public:
    explicit CodeStream(zentab::Form form);
    // Continues the code text `before`: how it ends decides whether the first
    // two-byte character takes a separator, so an edit can render only what
    // it changed and still give what a whole rendering gives.
    CodeStream(zentab::Form form, std::string_view before);

    // The bytes of room that Write and Finish need for `size` bytes of text;
    // they may scribble on all of it.
    std::size_t Room(std::size_t size) const;

    // Renders the next `size` bytes into `out`, which has Room(size) bytes,
    // and returns the end of what it wrote. The start of a character that the
    // bytes after the piece decide (up to three bytes) waits for them.
    char* Write(const char* text, std::size_t size, char* out, CodeIndex* index = nullptr);
    // Ends the text: waiting bytes are rendered as the text's last bytes.
    char* Finish(char* out, CodeIndex* index = nullptr);

    // The same, appending to `output`.
    void Write(const char* text, std::size_t size, CodeText& output, CodeIndex* index = nullptr);
    void Finish(CodeText& output, CodeIndex* index = nullptr);

private:
    const render_detail::FormTable* m_form;
    unsigned char m_pending[3] = {};  // a character's start whose end is in the next piece
    std::size_t m_pendingCount = 0;
    bool m_open = false;  // the code text so far is non-empty and ends in a non-space
    std::size_t m_written = 0;
};
