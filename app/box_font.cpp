/*
 * Builds one font on first use and keeps its handle for later calls, preferring Fixedsys if it can
 * draw Chinese and otherwise asking for 新宋体.
 */
#include "app/box_font.h"

#include "win/controls.h"

namespace {

// Whether the font has a glyph for 中; raster faces such as Fixedsys have none
// outside a Chinese system's font association.
bool ShowsChinese(HFONT font) {
    ClientDC screen(nullptr);
    HGDIOBJ previous = SelectObject(screen.get(), font);
    WORD glyph = 0xFFFF;
    // A missing glyph is marked 0xFFFF, which is also the starting value.
    DWORD found = GetGlyphIndicesW(screen.get(), L"\u4E2D", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    // Deselected first, since the caller may delete the font.
    SelectObject(screen.get(), previous);
    return found != GDI_ERROR && glyph != 0xFFFF;
}

HFONT CreateBoxFont() {
    HFONT fixedsys = CreateFontW(15, 10, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_SWISS, L"Fixedsys");
    // A handle alone proves little, as CreateFontW substitutes another face when the named one is
    // absent.
    if (fixedsys && ShowsChinese(fixedsys))
        return fixedsys;
    if (fixedsys)
        DeleteObject(fixedsys);
    // Width 0 lets the system match it to the height.
    return CreateFontW(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       FIXED_PITCH | FF_MODERN, L"\u65B0\u5B8B\u4F53" /* 新宋体 */);
}

}  // namespace

HFONT BoxFont() {
    static CFont font;
    if (!font.get())
        font.Attach(CreateBoxFont());
    return font.get();
}
