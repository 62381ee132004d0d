#pragma once
// The display scale: a window's DPI, system metrics and fonts made for it, and
// icons at its sizes. Fonts and icons are kept once per size for the
// program's lifetime and shared by every window that asks for them.

#include <windows.h>

#include "win/controls.h"

// The DPI that the Win32 metrics and dialog units of 100 % stand for.
constexpr UINT kDefaultDpi = 96;

// The system's DPI: every window's on Windows 7 and 8, and under Wine.
UINT SystemDpi();
// The DPI the window's top-level window shows at: the one its dialog last
// moved to, else the one the system gives it.
UINT WindowDpi(HWND window);
// `value`, in pixels at `fromDpi`, in pixels at `toDpi`.
int ScaleForDpi(int value, UINT toDpi, UINT fromDpi = kDefaultDpi);
// GetSystemMetrics as at `dpi`.
int SystemMetricForDpi(int index, UINT dpi);

// The shared font of exactly this description.
const CFont& SharedFont(const LOGFONTW& font);
// The shared font of `font`, which describes a font at `fromDpi`, made for
// `toDpi`: its height and width scaled.
const CFont& FontForDpi(LOGFONTW font, UINT toDpi, UINT fromDpi = kDefaultDpi);
// The shared font of `face` at `pointSize` tenths of a point, at `dpi`.
const CFont& PointFontForDpi(int pointSize, const wchar_t* face, UINT dpi);

// A font that the shared fonts own; what a window keeps of one.
class CFontRef {
public:
    CFontRef() = default;
    CFontRef(const CFont& font) : m_font(font.get()) {}
    HFONT get() const { return m_font; }
    operator HFONT() const { return m_font; }

private:
    HFONT m_font = nullptr;
};

enum class IconSize { Large, Small };
// The module's icon resource `id` at the size the system gives icons of that
// kind at `dpi`, drawn from the nearest larger image rather than stretched
// up. Shared; null when the resource is missing.
HICON IconForDpi(HINSTANCE module, UINT id, IconSize size, UINT dpi);

// Per-monitor awareness as Windows 10 1703 and later have it: the system
// scales dialogs itself, unless told otherwise.
namespace dpi_internal {
// Leaves a dialog's response to a change of DPI to the layer, so it is the
// same on every system.
void TakeOverDialogScaling(HWND dialog);
// The size of the window whose client area is `client` at `dpi`, its frame
// drawn for that DPI; false where the system cannot say.
bool WindowSizeForDpi(HWND window, SIZE client, UINT dpi, SIZE& size);
// While it lives, top-level windows created on this thread scale their
// caption and borders on Windows 10 1607, where they ask for it at WM_NCCREATE.
class NonClientScaling {
public:
    NonClientScaling();
    ~NonClientScaling();
    NonClientScaling(const NonClientScaling&) = delete;
    NonClientScaling& operator=(const NonClientScaling&) = delete;

private:
    HHOOK m_hook = nullptr;
};
}  // namespace dpi_internal
