#include "win/font_fallback.h"

#include <usp10.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "render/lead_byte.h"
#include "render/text.h"
#include "win/handles.h"
#include "win/text.h"

// SimSun-ExtB has the ideographs of the further planes and Segoe UI Emoji the
// emoji on Windows; Hanazono Mincho A (the first plane, Extension A among it)
// and B (the further planes) and Symbola (emoji and symbols) are free faces
// that a system without them may have.
const wchar_t* const CFontFallback::kFaces[] = {
    L"SimSun-ExtB", L"Segoe UI Emoji", L"Segoe UI Symbol", L"HanaMinA", L"HanaMinB", L"Symbola",
    nullptr};

namespace {

std::uint32_t BigEndian(const unsigned char* bytes, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// The characters a font has glyphs for: those of the first plane as the
// system reports them, those beyond from the font's own character map.
class Coverage {
public:
    Coverage() = default;
    explicit Coverage(HFONT font) {
        ClientDC screen(nullptr);
        SelectedObject selected(screen.get(), font);
        ReadFirstPlane(screen.get());
        ReadFurtherPlanes(screen.get());
    }

    bool Has(char32_t scalar) const {
        if (scalar < 0x10000) {
            return m_firstPlane[scalar];
        }
        auto after =
            std::upper_bound(m_furtherPlanes.begin(), m_furtherPlanes.end(), scalar,
                             [](char32_t value, const std::pair<char32_t, char32_t>& range) {
                                 return value < range.first;
                             });
        return after != m_furtherPlanes.begin() && scalar <= std::prev(after)->second;
    }

private:
    void ReadFirstPlane(HDC dc) {
        const DWORD size = GetFontUnicodeRanges(dc, nullptr);
        if (size < sizeof(GLYPHSET)) {
            return;
        }
        std::vector<unsigned char> bytes(size);
        auto* set = reinterpret_cast<GLYPHSET*>(bytes.data());
        set->cbThis = size;
        if (!GetFontUnicodeRanges(dc, set)) {
            return;
        }
        // Wine goes on past the first plane with the low 16 bits of each
        // range's start: the ranges stop where they stop rising.
        std::uint32_t rising = 0;
        for (DWORD r = 0; r < set->cRanges; ++r) {
            const WCRANGE& range = set->ranges[r];
            if (range.wcLow < rising) {
                break;
            }
            rising = range.wcLow + range.cGlyphs;
            for (std::uint32_t c = range.wcLow; c < range.wcLow + range.cGlyphs && c < 0x10000;
                 ++c) {
                m_firstPlane[c] = true;
            }
        }
    }

    // The groups of a format 12 subtable of the 'cmap' table, the one that
    // maps characters beyond the first plane.
    void ReadFurtherPlanes(HDC dc) {
        const DWORD cmap = 'c' | 'm' << 8 | 'a' << 16 | 'p' << 24;
        const DWORD size = GetFontData(dc, cmap, 0, nullptr, 0);
        if (size == GDI_ERROR || size < 4) {
            return;
        }
        std::vector<unsigned char> table(size);
        if (GetFontData(dc, cmap, 0, table.data(), size) != size) {
            return;
        }
        const std::uint32_t count = BigEndian(&table[2], 2);
        for (std::uint32_t i = 0; i < count && 4 + 8 * (i + 1) <= size; ++i) {
            const std::uint32_t offset = BigEndian(&table[4 + 8 * i + 4], 4);
            if (offset > size - 16 || BigEndian(&table[offset], 2) != 12) {
                continue;
            }
            const std::uint32_t groups = BigEndian(&table[offset + 12], 4);
            for (std::uint32_t g = 0; g < groups && offset + 16 + 12 * (g + 1) <= size; ++g) {
                const unsigned char* group = &table[offset + 16 + 12 * g];
                const char32_t first = BigEndian(group, 4);
                const char32_t last = BigEndian(group + 4, 4);
                if (last >= 0x10000 && first <= last) {
                    m_furtherPlanes.emplace_back(std::max<char32_t>(first, 0x10000), last);
                }
            }
            std::sort(m_furtherPlanes.begin(), m_furtherPlanes.end());
            return;
        }
    }

    std::bitset<0x10000> m_firstPlane;
    std::vector<std::pair<char32_t, char32_t>> m_furtherPlanes;
};

// A character that needs no glyph of its own: controls and line breaks.
bool NeedsGlyph(char32_t scalar) {
    return scalar >= 0x20 && scalar != 0x7F;
}

// Which single bytes and pairs of code page 936 a font lacks a glyph for
// that another face has: those that no face has need nothing done.
struct CodePageCoverage {
    std::bitset<256> lackingByte;
    std::bitset<kPairCount> lackingPair;
};

const Coverage& CoverageOfFont(HFONT font);

const CodePageCoverage& CodePageCoverageOf(HFONT font) {
    static std::map<HFONT, std::unique_ptr<CodePageCoverage>> known;
    std::unique_ptr<CodePageCoverage>& coverage = known[font];
    if (!coverage) {
        coverage = std::make_unique<CodePageCoverage>();
        for (unsigned byte = 0; byte < 256; ++byte) {
            const char16_t unit = SingleByteUnit(static_cast<unsigned char>(byte));
            coverage->lackingByte[byte] =
                IsLeadByte(static_cast<unsigned char>(byte)) || CFontFallback::FaceFor(font, unit);
        }
        // Every pair through the one conversion, in a single call.
        std::string pairs;
        pairs.reserve(kPairCount * 2);
        for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail != 0x7F) {
                    pairs.push_back(static_cast<char>(lead));
                    pairs.push_back(static_cast<char>(trail));
                }
            }
        }
        const std::wstring units = Widen(pairs);
        // Only where each pair gave one unit do the units line up with them.
        const bool aligned = units.size() * 2 == pairs.size();
        coverage->lackingPair.set();
        for (std::size_t i = 0; aligned && i < units.size(); ++i) {
            const auto lead = static_cast<unsigned char>(pairs[2 * i]);
            const auto trail = static_cast<unsigned char>(pairs[2 * i + 1]);
            coverage->lackingPair[PairIndex(lead, trail)] = CFontFallback::FaceFor(font, units[i]);
        }
    }
    return *coverage;
}

const Coverage& CoverageOfFont(HFONT font) {
    static std::map<HFONT, std::unique_ptr<Coverage>> known;
    std::unique_ptr<Coverage>& coverage = known[font];
    if (!coverage) {
        coverage = std::make_unique<Coverage>(font);
    }
    return *coverage;
}

// A face of the list as the system has it; nothing when the system would
// give another face for the name.
const Coverage& CoverageOfFace(std::size_t face) {
    // Looked at once each: a face the system lacks covers nothing.
    static std::vector<std::unique_ptr<Coverage>> known;
    if (known.empty()) {
        while (CFontFallback::kFaces[known.size()]) {
            known.emplace_back();
        }
    }
    if (!known[face]) {
        LOGFONTW request{};
        request.lfHeight = -16;
        request.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(request.lfFaceName, CFontFallback::kFaces[face], LF_FACESIZE);
        OwnedFont font(CreateFontIndirectW(&request));
        wchar_t given[LF_FACESIZE] = {};
        {
            ClientDC screen(nullptr);
            SelectedObject selected(screen.get(), font.get());
            GetTextFaceW(screen.get(), LF_FACESIZE, given);
        }
        known[face] = lstrcmpiW(given, request.lfFaceName) == 0
                          ? std::make_unique<Coverage>(font.get())
                          : std::make_unique<Coverage>();
    }
    return *known[face];
}

// One character's glyphs in the font selected into `dc`, through the script
// processor; null when it fails. The caller frees it.
SCRIPT_STRING_ANALYSIS Analysed(HDC dc, std::wstring_view units) {
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    if (FAILED(ScriptStringAnalyse(dc, units.data(), static_cast<int>(units.size()),
                                   static_cast<int>(units.size() * 3 / 2 + 16), -1, SSA_GLYPHS, 0,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, &analysis))) {
        return nullptr;
    }
    return analysis;
}

}  // namespace

CFontFallback::Character CFontFallback::CharacterAt(std::wstring_view text, std::size_t at) {
    const char32_t unit = text[at];
    if (zentab::IsHighSurrogate(unit) && at + 1 < text.size() &&
        zentab::IsLowSurrogate(text[at + 1])) {
        return {zentab::JoinSurrogates(unit, text[at + 1]), 2};
    }
    return {unit, 1};
}

const wchar_t* CFontFallback::FaceFor(HFONT font, char32_t scalar) {
    if (!NeedsGlyph(scalar) || CoverageOfFont(font).Has(scalar)) {
        return nullptr;
    }
    for (std::size_t face = 0; kFaces[face]; ++face) {
        if (CoverageOfFace(face).Has(scalar)) {
            return kFaces[face];
        }
    }
    return nullptr;
}

HFONT CFontFallback::FontIn(HFONT font, const wchar_t* face) {
    static std::map<std::pair<HFONT, std::wstring>, OwnedFont> made;
    OwnedFont& other = made[{font, face}];
    if (!other) {
        LOGFONTW request{};
        GetObjectW(font, sizeof(request), &request);
        request.lfWidth = 0;
        request.lfCharSet = DEFAULT_CHARSET;
        request.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        lstrcpynW(request.lfFaceName, face, LF_FACESIZE);
        other.reset(CreateFontIndirectW(&request));
    }
    return other ? other.get() : font;
}

void CFontFallback::DrawCharacter(HDC dc, int x, int y, std::wstring_view units, HFONT base,
                                  HFONT font) {
    TEXTMETRICW baseMetrics{};
    TEXTMETRICW metrics{};
    {
        SelectedObject selected(dc, base);
        GetTextMetricsW(dc, &baseMetrics);
    }
    SelectedObject selected(dc, font);
    GetTextMetricsW(dc, &metrics);
    // On the line's baseline.
    y += baseMetrics.tmAscent - metrics.tmAscent;
    if (SCRIPT_STRING_ANALYSIS analysis = Analysed(dc, units)) {
        ScriptStringOut(analysis, x, y, 0, nullptr, 0, 0, FALSE);
        ScriptStringFree(&analysis);
    }
}

int CFontFallback::Measure(HDC dc, std::wstring_view units, HFONT font) {
    SelectedObject selected(dc, font);
    int width = 0;
    if (SCRIPT_STRING_ANALYSIS analysis = Analysed(dc, units)) {
        if (const SIZE* size = ScriptString_pSize(analysis)) {
            width = static_cast<int>(size->cx);
        }
        ScriptStringFree(&analysis);
    }
    return width;
}

void CFontFallback::Apply(CRichEdit& box, std::size_t begin, std::string_view text) {
    auto font = reinterpret_cast<HFONT>(box.SendMessage(WM_GETFONT));
    if (!font || text.empty()) {
        return;
    }
    if (!m_applied) {
        const CodePageCoverage& coverage = CodePageCoverageOf(font);
        std::size_t at = 0;
        while (at < text.size()) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (!coverage.lackingByte[byte]) {
                ++at;
                continue;
            }
            const std::size_t length = CharacterLength(text.data(), text.size(), at);
            if (length != 2 ||
                coverage.lackingPair[PairIndex(byte, static_cast<unsigned char>(text[at + 1]))]) {
                break;
            }
            at += 2;
        }
        if (at == text.size()) {
            return;
        }
    }
    Apply(box, begin, Widen(text));
}

void CFontFallback::Apply(CRichEdit& box, std::size_t begin, std::wstring_view text) {
    auto font = reinterpret_cast<HFONT>(box.SendMessage(WM_GETFONT));
    if (!font || text.empty()) {
        return;
    }
    // The common case, a text of the box's font, costs one look-up a character.
    const Coverage& own = CoverageOfFont(font);
    std::size_t lacking = 0;
    while (lacking < text.size()) {
        const Character c = CharacterAt(text, lacking);
        if (NeedsGlyph(c.scalar) && !own.Has(c.scalar)) {
            break;
        }
        lacking += c.units;
    }
    if (lacking == text.size() && !m_applied) {
        return;
    }
    struct Run {
        std::size_t begin;
        std::size_t end;
        const wchar_t* face;  // null: the box's font
    };
    // The runs the box's font lacks, each with the first face that has it.
    std::vector<Run> runs;
    for (std::size_t at = lacking; at < text.size();) {
        const Character c = CharacterAt(text, at);
        const wchar_t* face = FaceFor(font, c.scalar);
        if (face && (runs.empty() || runs.back().face != face || runs.back().end != begin + at)) {
            runs.push_back({begin + at, begin + at, face});
        }
        at += c.units;
        if (face) {
            runs.back().end = begin + at;
        }
    }
    const bool fallback = !runs.empty();
    if (!fallback && !m_applied) {
        return;
    }

    CHARFORMAT2W boxFormat{};
    boxFormat.cbSize = sizeof(boxFormat);
    box.SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&boxFormat));
    // Selecting runs moves neither the caret, the view, nor the owner.
    CHARRANGE selection{0, 0};
    box.SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    POINT scrolled{};
    box.SendMessage(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
    const LRESULT events = box.SendMessage(EM_SETEVENTMASK, 0, 0);
    box.SendMessage(WM_SETREDRAW, FALSE);
    auto format = [&](std::size_t from, std::size_t to, const wchar_t* face) {
        CHARRANGE range{static_cast<LONG>(from), static_cast<LONG>(to)};
        box.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W run{};
        run.cbSize = sizeof(run);
        run.dwMask = CFM_FACE | CFM_CHARSET;
        run.bCharSet = face ? static_cast<BYTE>(DEFAULT_CHARSET) : boxFormat.bCharSet;
        run.bPitchAndFamily =
            face ? static_cast<BYTE>(DEFAULT_PITCH | FF_DONTCARE) : boxFormat.bPitchAndFamily;
        lstrcpynW(run.szFaceName, face ? face : boxFormat.szFaceName, LF_FACESIZE);
        box.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&run));
    };
    // The span in the box's face first, in one step, unless it is already:
    // a character put in next to another face may have taken that one.
    {
        CHARRANGE range{static_cast<LONG>(begin), static_cast<LONG>(begin + text.size())};
        box.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W now{};
        now.cbSize = sizeof(now);
        box.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&now));
        if (!(now.dwMask & CFM_FACE) || lstrcmpiW(now.szFaceName, boxFormat.szFaceName) != 0) {
            format(begin, begin + text.size(), nullptr);
        }
    }
    // Wine's rich edit wraps a paragraph again for every run it is given
    // (a few milliseconds for one of 2 KB), so a change gives the runs
    // nearest the caret their faces and leaves the rest.
    if (runs.size() > kMostRuns) {
        const auto caret = static_cast<std::size_t>(std::max<LONG>(selection.cpMax, 0));
        auto distance = [caret](const Run& run) {
            return run.begin > caret ? run.begin - caret : caret - std::min(run.end, caret);
        };
        std::nth_element(runs.begin(), runs.begin() + kMostRuns, runs.end(),
                         [&](const Run& a, const Run& b) { return distance(a) < distance(b); });
        runs.resize(kMostRuns);
    }
    for (const Run& run : runs) {
        format(run.begin, run.end, run.face);
    }
    box.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    box.SendMessage(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
    box.SendMessage(EM_SETEVENTMASK, 0, events);
    box.SendMessage(WM_SETREDRAW, TRUE);
    InvalidateRect(box.m_hWnd, nullptr, FALSE);
    m_applied = m_applied || fallback;
}
