#pragma once
// The part of replacing the whole character text that needs no window, so it
// can run on a thread of its own: the text as the characters box will hold it
// and its codes, built block by block, looking between blocks whether to stop.

#include <cstdint>
#include <memory>
#include <string>

#include "app/code_selection.h"
#include "render/codes.h"

class CFile;
class CWorkProgress;

// What the boxes and the main window's fields take once the work is done.
struct PreparedText {
    // The characters as the box will show them.
    std::wstring shown;
    // The same in code page 936, as the box gives them back: what the codes
    // are rendered from, as a conversion after an edit would render them.
    CharacterText characters;
    CodeText codes;
    // The codes as the codes box will show them.
    std::wstring shownCodes;
    CodeIndex index;
    std::unique_ptr<CodeUnits> units;
};

// Shares one run's progress between its steps: each step reports its own
// done and total, and the whole run moves from 0 to `steps` steps.
class StepProgress {
public:
    StepProgress(CWorkProgress& progress, int steps) : m_progress(progress), m_steps(steps) {}
    void Report(int step, std::uint64_t done, std::uint64_t total);
    bool Cancelled() const;

private:
    CWorkProgress& m_progress;
    int m_steps;
};

// The rest of an open `file` of `length` bytes, read as lines of text into
// `text` (see TextModeLines). False after a read error; on a cancel `text`
// holds only part of the file.
bool ReadTextLines(CFile& file, unsigned long long length, CharacterText& text,
                   StepProgress& progress, int step);

// `text` as the boxes will hold it, with its codes in the form of the two
// radio indices (none when either is out of range). False when cancelled;
// throws std::bad_alloc or std::length_error when it does not fit.
bool PrepareText(CharacterText text, int codeType, int radix, PreparedText& prepared,
                 StepProgress& progress, int firstStep);
// How many steps PrepareText reports.
constexpr int kPrepareSteps = 3;
