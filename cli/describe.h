#pragma once
// zentab-codes --describe: every detail of each character, as the details
// window shows and copies them.

#include "cli/modes.h"

// Returns 0, or 1 after a message on `errors`.
int DescribeMode(const Options& options, const Streams& streams);
