#pragma once
// The three things zentab-codes does with its input: render it, tabulate
// every code of every character, or decode codes back to characters.

#include <cstdio>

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
