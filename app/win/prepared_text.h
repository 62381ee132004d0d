#pragma once
// The parts of replacing the whole character text that need no window, so
// they can run on a thread of their own: reading the file, and the text as
// the boxes will hold it, built block by block, looking between blocks
// whether to stop.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/codes.h"

class CFile;
class CWorkProgress;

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
// `text` (see ImportedText), and how many places of it were replaced because
// the box cannot hold them. False after a read error; on a cancel `text`
// holds only part of the file.
bool ReadTextLines(CFile& file, unsigned long long length, CharacterText& text,
                   std::size_t& replaced, StepProgress& progress, int step);

// `text` as the characters box will show it (`shown`), and back as the box
// gives it (`characters`): bytes that the text does not define come back as
// the box has them, and every line break as CR LF.
// False when cancelled.
bool BoxText(CharacterText text, std::wstring& shown, CharacterText& characters,
             StepProgress& progress, int step);
