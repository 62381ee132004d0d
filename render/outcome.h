#pragma once
// The one shape of a failure in the portable code, as a codec library reports
// an error code together with a count: what stopped an operation, and how far
// it got.

#include <cstddef>

namespace zentab {

enum class Fault {
    None,
    InvalidUtf8,    // bytes that are not UTF-8
    NotInCodePage,  // a character that code page 936 cannot hold
    NotACode,       // not a group that the renderer writes in the form
    NoCharacter,    // a well-formed group that names no character of code page 936
    ReadFailed,     // the system could not read the input
    LoneSurrogate,  // a lone UTF-16 surrogate where UTF-8 is wanted
};

struct Outcome {
    Fault fault = Fault::None;
    // Without a fault, how much the operation gave; with one, how much came
    // before it. Each operation says in what unit.
    std::size_t count = 0;

    explicit operator bool() const { return fault == Fault::None; }
};

constexpr Outcome Done(std::size_t count) {
    return {Fault::None, count};
}
constexpr Outcome Stopped(Fault fault, std::size_t count) {
    return {fault, count};
}

}  // namespace zentab
