#include "app/win/box_font.h"

#include <map>

namespace {

// Whether the font has a glyph for 中; raster faces such as Fixedsys have none
// outside a Chinese system's font association.
bool ShowsChinese(HFONT font) {
    ClientDC screen(nullptr);
    SelectedObject selected(screen.get(), font);
    WORD glyph = 0xFFFF;
    DWORD found = GetGlyphIndicesW(screen.get(), L"\u4E2D", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    return found != GDI_ERROR && glyph != 0xFFFF;
}

LOGFONTW FontOf(int height, int width, BYTE charSet, BYTE pitchAndFamily, const wchar_t* face) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charSet;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = pitchAndFamily;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return font;
}

// The sizes are those of 100 %, scaled with the display.
const CFont& CreateBoxFont(UINT dpi) {
    const CFont& raster =
        FontForDpi(FontOf(15, 10, DEFAULT_CHARSET, DEFAULT_PITCH | FF_SWISS, L"Fixedsys"), dpi);
    if (raster.get() && ShowsChinese(raster))
        return raster;
    return FontForDpi(
        FontOf(15, 0, GB2312_CHARSET, FIXED_PITCH | FF_MODERN, L"\u65B0\u5B8B\u4F53" /* 新宋体 */),
        dpi);
}

}  // namespace

const CFont& BoxFont(UINT dpi) {
    static std::map<UINT, const CFont*> fonts;
    const CFont*& font = fonts[dpi];
    if (!font)
        font = &CreateBoxFont(dpi);
    return *font;
}
