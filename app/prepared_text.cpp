#include "app/prepared_text.h"

#include <optional>
#include <vector>

#include "app/text_import.h"
#include "render/lead_byte.h"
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
std::size_t BlockEnd(const std::string& text, std::size_t from) {
    std::size_t end = from;
    std::size_t limit = std::min(text.size(), from + kBlock);
    while (end < limit) end += CharacterLength(text.data(), text.size(), end);
    return end;
}

std::size_t WideBlockEnd(const std::wstring& text, std::size_t from) {
    std::size_t end = std::min(text.size(), from + kBlock);
    // Never between the two halves of a surrogate pair.
    if (end < text.size() && end > from && IS_HIGH_SURROGATE(text[end - 1]))
        --end;
    return end;
}

}  // namespace

void StepProgress::Report(int step, std::uint64_t done, std::uint64_t total) {
    std::uint64_t within = total ? done * kStepUnits / total : 0;
    m_progress.Report(static_cast<std::uint64_t>(step) * kStepUnits + within,
                      static_cast<std::uint64_t>(m_steps) * kStepUnits);
}

bool StepProgress::Cancelled() const {
    return m_progress.Cancelled();
}

bool ReadTextLines(CFile& file, unsigned long long length, CharacterText& text,
                   StepProgress& progress, int step) {
    text.reserve(static_cast<std::size_t>(length + length / 16 + 2));
    TextModeLines lines(text);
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
    return true;
}

bool PrepareText(CharacterText text, int codeType, int radix, PreparedText& prepared,
                 StepProgress& progress, int firstStep) {
    // The text as the box will hold it, and back: bytes that code page 936
    // does not define come back as the box gives them.
    const std::size_t size = text.size();
    std::wstring shown;
    shown.reserve(size);
    for (std::size_t from = 0; from < text.size();) {
        if (progress.Cancelled())
            return false;
        std::size_t end = BlockEnd(text, from);
        shown += Widen(std::string_view(text).substr(from, end - from));
        from = end;
        progress.Report(firstStep, from, text.size() * 2);
    }
    CharacterText().swap(text);
    CharacterText characters;
    characters.reserve(size);
    for (std::size_t from = 0; from < shown.size();) {
        if (progress.Cancelled())
            return false;
        std::size_t end = WideBlockEnd(shown, from);
        characters += Narrow(std::wstring_view(shown).substr(from, end - from));
        from = end;
        progress.Report(firstStep, shown.size() + from, shown.size() * 2);
    }

    CodeText codes;
    CodeIndex index;
    if (std::optional<zentab::Form> form = zentab::MakeForm(codeType, radix)) {
        CodeStream stream(*form);
        index.reserve(shown.size());
        for (std::size_t from = 0; from < characters.size(); from += kBlock) {
            if (progress.Cancelled())
                return false;
            std::size_t size = std::min(kBlock, characters.size() - from);
            stream.Write(characters.data() + from, size, codes, &index);
            progress.Report(firstStep + 1, from + size, characters.size());
        }
        stream.Finish(codes, &index);
    }
    auto units = std::make_unique<CodeUnits>(codes);
    std::wstring shownCodes;
    shownCodes.reserve(codes.size());
    for (std::size_t from = 0; from < codes.size();) {
        if (progress.Cancelled())
            return false;
        std::size_t end = BlockEnd(codes, from);
        shownCodes += Widen(std::string_view(codes).substr(from, end - from));
        from = end;
        progress.Report(firstStep + 2, from, codes.size());
    }

    prepared.shown = std::move(shown);
    prepared.characters = std::move(characters);
    prepared.codes = std::move(codes);
    prepared.shownCodes = std::move(shownCodes);
    prepared.index = std::move(index);
    prepared.units = std::move(units);
    return true;
}
