// A new character text as a whole (a paste, an import, a drop, a start
// argument). Its codes are built on a thread of their own; a hidden twin of
// the characters box then takes the text a piece at a time, and only then do
// the owner, the codes box and the characters box take theirs, at once. The
// window answers throughout; a cancel at any moment leaves both boxes and the
// owner as they were.
#include <optional>

#include "app/win/code_dialog.h"
#include "app/win/prepared_text.h"
#include "textedit/unbroken_runs.h"
#include "win/box_fill.h"
#include "win/handles.h"
#include "win/long_work.h"

namespace {

// The text as the box holds it, and its codes.
constexpr int kBuildSteps = 2;

// What the work builds for the window to take.
struct NewTexts {
    std::wstring shown;
    std::optional<CCodeDocument::Edit> edit;
};

}  // namespace

void CCodeDialog::ReplaceCharacters(CharacterText text) {
    ReplaceCharactersFrom(
        [&text](CharacterText& read, StepProgress&) {
            read = std::move(text);
            return true;
        },
        0);
}

bool CCodeDialog::ReplaceCharactersFrom(const TextSource& read, int readSteps) {
    UpdateData(true);
    // The work shows its own progress.
    return Commit(
        CharactersBoxStep::Kept,
        [&](PendingChange& change) { BuildReplacement(read, readSteps, change); }, false);
}

void CCodeDialog::BuildReplacement(const TextSource& read, int readSteps, PendingChange& change) {
    const std::optional<zentab::Form> form = ButtonForm();
    const size_t maxText = m_maxText;
    const size_t maxCodes = m_maxCodes;
    bool readFailed = false;
    bool tooLarge = false;
    bool tooLong = false;
    NewTexts built;
    CLongWork work(*this);
    // Filling the characters box is the last step.
    StepProgress steps(work.Progress(), readSteps + kBuildSteps + 1);
    CLongWork::Result result = work.Run([&](CWorkProgress&) {
        CharacterText text;
        if (!read(text, steps)) {
            readFailed = true;
            return;
        }
        if (steps.Cancelled()) {
            return;
        }
        // The sizes first, so a text too large is refused before anything
        // else is built; line ends may have made an imported text grow.
        if (text.size() > maxText || CCodeDocument::CodeSize(text, form) > maxCodes) {
            tooLarge = true;
            return;
        }
        CharacterText characters;
        if (!BoxText(std::move(text), built.shown, characters, steps, readSteps)) {
            return;
        }
        if (!MeasureRuns(built.shown).Fits()) {
            tooLong = true;
            return;
        }
        // The codes of the text as the box will hold it, as a conversion
        // after an edit would give them. The owner only reads meanwhile:
        // the window takes no input and no command while this runs.
        built.edit = m_document.Rendered(std::move(characters), form, maxCodes);
        steps.Report(readSteps + 1, 1, 1);
    });
    if (result == CLongWork::Result::Cancelled || readFailed) {
        change.abandoned = true;
        return;
    }
    if (tooLong) {
        change.refusal = Refusal::ParagraphTooLong;
    }
    if (tooLarge || tooLong || !built.edit) {
        return;
    }

    // The new text goes into a hidden twin of the characters box, while
    // both boxes show the old text and codes: Escape and closing cancel at
    // any moment, and a cancel only throws the twin away, where taking a long
    // text out of Wine's rich edit again takes far longer than putting it in.
    if (!m_characters.BeginReplacement()) {
        change.refusal = Refusal::OutOfMemory;
        return;
    }
    change.box = CharactersBoxStep::Prepared;
    CBoxFill fill(*m_characters.Replacement(), built.shown);
    const int fillStep = readSteps + kBuildSteps;
    CLongWork::Result filled = work.RunInSteps([&](CWorkProgress&) {
        bool done = fill.Step();
        steps.Report(fillStep, fill.Done(), fill.Total());
        return done;
    });
    if (filled == CLongWork::Result::Cancelled) {
        m_characters.DropReplacement();
        change.abandoned = true;
        return;
    }
    change.wait.emplace();
    // A box that could not take the whole text ran out of memory.
    if (m_characters.Replacement()->GetTextLength() != built.shown.size()) {
        m_characters.DropReplacement();
        change.refusal = Refusal::OutOfMemory;
        return;
    }
    change.edit = std::move(built.edit);
}
