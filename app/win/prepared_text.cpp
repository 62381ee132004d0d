#include "app/win/prepared_text.h"

#include <algorithm>
#include <vector>

#include "app/text_import.h"
#include "render/lead_byte.h"
#include "textedit/paragraph_breaks.h"
#include "win/file.h"
#include "win/long_work.h"
#include "win/text.h"

namespace {

// Small enough that a cancel is seen within a few milliseconds, large enough
// that the calls between blocks cost nothing.
constexpr std::size_t kBlock = 1u << 20;
// Each step counts in these, so steps of unequal totals share the bar evenly.
constexpr std::uint64_t kStepUnits = 1u << 16;

// The end of the block that starts at `from`: about kBlock bytes on, after a
// whole character, so a pair is never converted in halves.
std::size_t BlockEnd(std::string_view text, std::size_t from) {
    std::size_t end = from;
    std::size_t limit = std::min(text.size(), from + kBlock);
    while (end < limit) end += CharacterLength(text.data(), text.size(), end);
    return end;
}

std::size_t WideBlockEnd(std::wstring_view text, std::size_t from) {
    std::size_t end = std::min(text.size(), from + kBlock);
    // Never between the two halves of a surrogate pair.
    if (end < text.size() && end > from && IS_HIGH_SURROGATE(text[end - 1]))
        --end;
    return end;
}

// Widens `text` onto the end of `shown`; reports `base` + the bytes done of
// `total`.
bool AppendWide(std::string_view text, std::wstring& shown, StepProgress& progress, int step,
                std::uint64_t base, std::uint64_t total) {
    for (std::size_t from = 0; from < text.size();) {
        if (progress.Cancelled())
            return false;
        std::size_t end = BlockEnd(text, from);
        shown += Widen(text.substr(from, end - from));
        from = end;
        progress.Report(step, base + from, total);
    }
    return true;
}

}  // namespace

void StepProgress::Report(int step, std::uint64_t done, std::uint64_t total) {
    std::uint64_t within = total ? std::min(done, total) * kStepUnits / total : 0;
    m_progress.Report(static_cast<std::uint64_t>(step) * kStepUnits + within,
                      static_cast<std::uint64_t>(m_steps) * kStepUnits);
}

bool StepProgress::Cancelled() const {
    return m_progress.Cancelled();
}

bool ReadTextLines(CFile& file, unsigned long long length, CharacterText& text,
                   std::size_t& replaced, StepProgress& progress, int step) {
    replaced = 0;
    text.reserve(static_cast<std::size_t>(length + length / 16 + 2));
    ImportedText lines(text);
    std::vector<char> buffer(kBlock);
    unsigned long long done = 0;
    DWORD read = 0;
    do {
        if (progress.Cancelled())
            return true;
        if (!file.Read(buffer.data(), kBlock, read))
            return false;
        lines.Add(std::string_view(buffer.data(), read));
        done += read;
        progress.Report(step, done, length);
    } while (read > 0 && !lines.Ended());
    lines.Finish();
    replaced = lines.Replaced();
    return true;
}

bool BoxText(CharacterText text, std::wstring& shown, CharacterText& characters,
             StepProgress& progress, int step) {
    const std::size_t size = text.size();
    shown.clear();
    shown.reserve(size);
    if (!AppendWide(text, shown, progress, step, 0, std::uint64_t{size} * 2))
        return false;
    CharacterText().swap(text);
    // Line breaks as the box gives them back.
    shown = WithCrLfBreaks(shown);
    characters.clear();
    characters.reserve(size);
    for (std::size_t from = 0; from < shown.size();) {
        if (progress.Cancelled())
            return false;
        std::size_t end = WideBlockEnd(shown, from);
        characters += Narrow(std::wstring_view(shown).substr(from, end - from));
        from = end;
        progress.Report(step, size + std::uint64_t{from} * size / shown.size(),
                        std::uint64_t{size} * 2);
    }
    return true;
}
