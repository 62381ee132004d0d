#pragma once
// The three things zentab-codes does with its input: render it, tabulate
// every code of every character, or decode codes back to characters.

#include <cstdio>
#include <string_view>

#include "cli/io.h"
#include "render/codes.h"

enum class Mode { Render, Table, Decode, Describe };

struct Options {
    Mode mode = Mode::Render;
    zentab::Form form = {zentab::CodeType::QuWei, zentab::Radix::Decimal};
    bool utf8 = false;
    const char* file = nullptr;
};

struct Streams {
    std::FILE* in;
    const char* name;  // of the input, for messages
    std::FILE* out;    // null: write nothing, only check the input
    std::FILE* errors;
};

// Whether bad input can fail the run, so that a file is checked whole first.
bool MayFail(const Options& options);

// Runs the mode; returns 0, or 1 after a message on `errors`. What was
// written before an error stays written.
int Run(const Options& options, const Streams& streams);

// The message of a reader's fault on `errors`; returns 1.
int ReadFailed(const Streams& streams, const TextReader& reader, zentab::Fault fault);

// The one read loop of every mode: hands each piece of the input to `take`,
// with whether the input ends there. `take` returns -1 to go on, or the exit
// code; the loop returns it, or the reader's fault, or 0 at the end.
template <typename Take>
int ReadAll(const Streams& streams, TextReader& reader, Take take) {
    for (;;) {
        std::string_view text;
        const zentab::Outcome outcome = reader.Next(text);
        // What came before a fault is taken first, as iconv writes it.
        const bool end = outcome && outcome.count == 0;
        const int status = take(text, end);
        if (status >= 0) {
            return status;
        }
        if (!outcome) {
            return ReadFailed(streams, reader, outcome.fault);
        }
        if (end) {
            return 0;
        }
    }
}
