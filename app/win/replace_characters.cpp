// A new character text as a whole (a paste, an import, a drop, a start
// argument). Its codes are built on a thread of their own; the characters box
// then takes the text a piece at a time, and only then do the owner and the
// codes box take theirs. The window answers throughout; a cancel before the
// box begins to take the text leaves both boxes and the owner as they were.
#include <optional>

#include "app/win/code_dialog.h"
#include "app/win/prepared_text.h"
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
    if (tooLarge || !built.edit) {
        return;
    }

    // Once the box has begun to take the text, Escape no longer cancels:
    // taking a long text out of a rich edit again takes Wine's far longer
    // than putting the rest in (17 s for half a million characters). Closing
    // the window still stops it; the window goes, and its texts with it.
    work.SetEscapeCancels(false);
    CBoxFill fill(m_characters, built.shown);
    const int fillStep = readSteps + kBuildSteps;
    change.box = CharactersBoxStep::Filled;
    // The box's change notices while it fills are not a user's edits.
    struct Filling {
        bool& m_changing;
        explicit Filling(bool& changing) : m_changing(changing) { m_changing = true; }
        ~Filling() { m_changing = false; }
    };
    CLongWork::Result filled = CLongWork::Result::Cancelled;
    {
        Filling filling(m_changingCharacters);
        filled = work.RunInSteps([&](CWorkProgress&) {
            bool done = fill.Step();
            steps.Report(fillStep, fill.Done(), fill.Total());
            return done;
        });
    }
    if (filled == CLongWork::Result::Cancelled) {
        change.abandoned = true;
        return;
    }
    change.wait.emplace();
    if (m_characters.GetTextLength() == built.shown.size()) {
        change.edit = std::move(built.edit);
    }
}
