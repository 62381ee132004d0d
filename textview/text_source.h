#pragma once
// What the codes view shows, read where it lies: the view keeps only its lines
// and where the characters of more than one byte stand, never a copy of the
// bytes. Whoever owns the bytes tells the layout of each change after making it.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class TextSource {
public:
    virtual std::size_t Size() const = 0;
    // The bytes [from, to) in one piece, from <= to <= Size(); valid until the
    // text changes.
    virtual std::string_view Bytes(std::size_t from, std::size_t to) const = 0;

protected:
    ~TextSource() = default;
};

// A source that holds its own bytes: for a view given a whole text.
class StringSource final : public TextSource {
public:
    StringSource() = default;
    explicit StringSource(std::string text) : m_text(std::move(text)) {}

    std::size_t Size() const override { return m_text.size(); }
    std::string_view Bytes(std::size_t from, std::size_t to) const override {
        return std::string_view(m_text).substr(from, to - from);
    }
    const std::string& Text() const { return m_text; }
    std::string& Text() { return m_text; }

private:
    std::string m_text;
};
