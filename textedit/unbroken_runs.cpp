/*
 * Splits text into stretches at line breaks and punctuation marks; the whole-text totals and the
 * counts at either end share one test, so they agree on where a stretch stops.
 */
#include "textedit/unbroken_runs.h"

#include <algorithm>

bool BreaksRun(wchar_t unit) {
    if (unit == L'\r' || unit == L'\n') {
        return true;
    }
    if (unit < 0x80) {
        // ASCII punctuation, not letters, digits, spaces or controls.
        return (unit >= L'!' && unit <= L'/') || (unit >= L':' && unit <= L'@') ||
               (unit >= L'[' && unit <= L'`') || (unit >= L'{' && unit <= L'~');
    }
    // The Chinese marks: 、。〃 and the brackets of CJK symbols, and the
    // full-width forms of the ASCII ones.
    return (unit >= 0x3001 && unit <= 0x3003) || (unit >= 0x3008 && unit <= 0x3011) ||
           (unit >= 0x3014 && unit <= 0x301F) || (unit >= 0xFF01 && unit <= 0xFF0F) ||
           (unit >= 0xFF1A && unit <= 0xFF20) || (unit >= 0xFF3B && unit <= 0xFF40) ||
           (unit >= 0xFF5B && unit <= 0xFF65) || unit == 0x2026 || unit == 0x2014 ||
           (unit >= 0x2018 && unit <= 0x201D);
}

RunLoad MeasureRuns(std::wstring_view text) {
    RunLoad load;
    std::size_t run = 0;
    auto close = [&] {
        load.longest = std::max(load.longest, run);
        // Widened before multiplying: in a 32-bit size_t, 65536 * 65536 would wrap to 0.
        load.squares += std::uint64_t{run} * run;
        run = 0;
    };
    for (wchar_t unit : text) {
        if (BreaksRun(unit)) {
            close();
        } else {
            ++run;
        }
    }
    // No mark need follow the last stretch: "ab,cde" reaches longest 3 and squares 4 + 9 = 13 only
    // through this call.
    close();
    return load;
}

std::size_t TrailingRun(std::wstring_view text) {
    std::size_t run = 0;
    // The size test comes first, so an empty text gives 0 unindexed and one without marks gives
    // its whole length.
    while (run < text.size() && !BreaksRun(text[text.size() - 1 - run])) {
        ++run;
    }
    return run;
}

std::size_t LeadingRun(std::wstring_view text) {
    std::size_t run = 0;
    while (run < text.size() && !BreaksRun(text[run])) {
        ++run;
    }
    return run;
}
