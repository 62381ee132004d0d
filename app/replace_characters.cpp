// A new character text as a whole (a paste, an import, a drop, a start
// argument). Its codes are built on a thread of their own; the characters box
// then takes the text a piece at a time, and only then do the fields and the
// codes box take theirs. The window answers throughout, and a cancel at any
// point leaves both boxes and the fields as they were.
#include <new>
#include <stdexcept>

#include "app/code_dialog.h"
#include "app/prepared_text.h"
#include "res/resource.h"
#include "win/box_fill.h"
#include "win/handles.h"
#include "win/long_work.h"
#include "win/text.h"

void CCodeDialog::ReplaceCharacters(CharacterText text) {
    ReplaceCharactersFrom(
        [&text](CharacterText& read, StepProgress&) {
            read = std::move(text);
            return true;
        },
        0);
}

bool CCodeDialog::ReplaceCharactersFrom(const TextSource& read, int readSteps) {
    CDataExchange dx{this, true};
    DDX_Radio(dx, IDC_TYPE_ASCII, m_codeType);
    DDX_Radio(dx, IDC_RADIX_BINARY, m_radix);
    const int codeType = m_codeType;
    const int radix = m_radix;
    const size_t maxText = m_maxText;
    bool readFailed = false;
    bool tooLarge = false;
    PreparedText prepared;
    CLongWork work(*this);
    // The box's filling is the last step.
    StepProgress steps(work.Progress(), readSteps + kPrepareSteps + 1);
    try {
        CLongWork::Result result = work.Run([&](CWorkProgress&) {
            CharacterText text;
            if (!read(text, steps)) {
                readFailed = true;
                return;
            }
            // Line ends may have made an imported text grow.
            if (text.size() > maxText) {
                tooLarge = true;
                return;
            }
            if (!steps.Cancelled())
                PrepareText(std::move(text), codeType, radix, prepared, steps, readSteps);
        });
        if (result == CLongWork::Result::Cancelled || readFailed)
            return false;
    } catch (const std::bad_alloc&) {
        tooLarge = true;
    } catch (const std::length_error&) {
        tooLarge = true;
    }
    if (tooLarge) {
        ReportTooLarge();
        return false;
    }

    CBoxFill fill(m_characters, prepared.shown);
    const int fillStep = readSteps + kPrepareSteps;
    CLongWork::Result filled = work.RunInSteps([&](CWorkProgress&) {
        bool done = fill.Step();
        steps.Report(fillStep, fill.Done(), fill.Total());
        return done;
    });
    if (filled == CLongWork::Result::Cancelled) {
        if (!work.Closing())
            RestoreCharacters();
        return false;
    }
    ShowPrepared(prepared);
    return true;
}

// Only the box has changed: it gets its text back, a piece at a time too, as
// it may be long. A second cancel cannot leave it half filled.
void CCodeDialog::RestoreCharacters() {
    std::wstring shown = Widen(m_characterText);
    CBoxFill fill(m_characters, shown);
    CLongWork restoring(*this);
    if (restoring.RunInSteps([&](CWorkProgress&) { return fill.Step(); }) ==
        CLongWork::Result::Cancelled) {
        WaitCursor wait;
        while (!fill.Step()) {
        }
    }
    MirrorSelection(true);
}

void CCodeDialog::ShowPrepared(PreparedText& prepared) {
    {
        WaitCursor wait;
        m_characterText = std::move(prepared.characters);
        m_codeText = std::move(prepared.codes);
        m_codeIndex = std::move(prepared.index);
        m_codeUnits = std::move(prepared.units);
        m_indexedCodes = m_codeText.size();
        m_codes.SetText(prepared.shownCodes);
    }
    MirrorSelection(true);
}
