/*
 * Works out a window's DPI and makes sizes, fonts and icons for it, using newer system calls when
 * present and older ones otherwise. Functions looks the optional calls up once, and the code that
 * uses one tests its pointer first. Fonts and icons pass through the scaling helpers into two
 * static caches that drop nothing, so what they hand out stays valid for later callers. The caches
 * take no lock and rely on one thread using them at a time. The dpi_internal part adjusts how the
 * system scales dialogs, window frames and captions.
 */
#include "win/dpi.h"

#include <cstring>
#include <deque>
#include <map>
#include <tuple>

#include "win/dialog.h"
#include "win/handles.h"

namespace {

// The per-monitor functions of Windows 10 and the scaled icon loader of the
// version 6 common controls, where the system has them. Linking them directly
// would keep the program from starting on Windows 7.
struct DpiFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* enableNonClientDpiScaling)(HWND) = nullptr;
    BOOL(WINAPI* setDialogDpiChangeBehavior)(HWND, int, int) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    HRESULT(WINAPI* loadIconWithScaleDown)(HINSTANCE, PCWSTR, int, int, HICON*) = nullptr;
};

// Leaves the pointer null both when the module isn't loaded and when it lacks the export, so one
// null test covers both cases. The step through void* avoids compiler warnings about casting
// between unlike function types.
template <class Function>
void Look(HMODULE module, const char* name, Function& function) {
    if (module) {
        function =
            reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
}

const DpiFunctions& Functions() {
    // Filled on the first call and constant afterwards, so a module loaded later than that is not
    // noticed.
    static const DpiFunctions functions = [] {
        DpiFunctions found;
        HMODULE user = GetModuleHandleW(L"user32.dll");
        Look(user, "GetDpiForWindow", found.getDpiForWindow);
        Look(user, "GetSystemMetricsForDpi", found.getSystemMetricsForDpi);
        Look(user, "EnableNonClientDpiScaling", found.enableNonClientDpiScaling);
        Look(user, "SetDialogDpiChangeBehavior", found.setDialogDpiChangeBehavior);
        Look(user, "AdjustWindowRectExForDpi", found.adjustWindowRectExForDpi);
        // The version the manifest chose, which the program has loaded already.
        Look(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown",
             found.loadIconWithScaleDown);
        return found;
    }();
    return functions;
}

// Fields compared whole: the face name is cleared past its end first.
LOGFONTW Normalised(const LOGFONTW& font) {
    LOGFONTW key;
    std::memset(&key, 0, sizeof(key));
    key = font;
    // The keys are compared with memcmp, so leftover characters after the terminator would make
    // two descriptions of the same face differ. Clearing the array and copying up to the
    // terminator gives both the same bytes.
    std::memset(key.lfFaceName, 0, sizeof(key.lfFaceName));
    lstrcpynW(key.lfFaceName, font.lfFaceName, LF_FACESIZE);
    return key;
}

struct FontEntry {
    LOGFONTW key;
    CFont font;
};

}  // namespace

UINT SystemDpi() {
    // Read once. The fallback keeps the result above zero, which matters because
    // SystemMetricForDpi divides by it.
    static const UINT dpi = [] {
        ClientDC screen(nullptr);
        int pixels = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
        return pixels > 0 ? static_cast<UINT>(pixels) : kDefaultDpi;
    }();
    return dpi;
}

UINT WindowDpi(HWND window) {
    // GA_ROOT climbs parents but not owners: a control resolves to its dialog, while an owned
    // popup resolves to itself.
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(root))) {
        // Zero means the dialog has no DPI yet, so the question goes on to the system.
        if (UINT dpi = dialog->Dpi()) {
            return dpi;
        }
    }
    if (root && Functions().getDpiForWindow) {
        if (UINT dpi = Functions().getDpiForWindow(root)) {
            return dpi;
        }
    }
    return SystemDpi();
}

int ScaleForDpi(int value, UINT toDpi, UINT fromDpi) {
    // MulDiv multiplies in 64 bits and rounds to the nearest: 13 pixels from 96 to 144 DPI is
    // 19.5, giving 20, and -13 gives -20. A zero fromDpi yields -1.
    return MulDiv(value, static_cast<int>(toDpi), static_cast<int>(fromDpi));
}

int SystemMetricForDpi(int index, UINT dpi) {
    if (Functions().getSystemMetricsForDpi) {
        return Functions().getSystemMetricsForDpi(index, dpi);
    }
    // GetSystemMetrics answers for the system's DPI, so that is the base to scale from: 32 at 96
    // becomes 48 at 144. Pass only metrics that are pixel sizes, since a count or flag would be
    // scaled too.
    return ScaleForDpi(GetSystemMetrics(index), dpi, SystemDpi());
}

const CFont& SharedFont(const LOGFONTW& font) {
    // A deque, so the fonts handed out stay where they are as others join.
    static std::deque<FontEntry> fonts;
    LOGFONTW key = Normalised(font);
    // A linear search, with one entry for each distinct description.
    for (const FontEntry& entry : fonts) {
        if (std::memcmp(&entry.key, &key, sizeof(key)) == 0) {
            return entry.font;
        }
    }
    FontEntry& entry = fonts.emplace_back();
    entry.key = key;
    entry.font.CreateFontIndirect(key);
    return entry.font;
}

const CFont& FontForDpi(LOGFONTW font, UINT toDpi, UINT fromDpi) {
    // The sign survives scaling, so a character height stays one: -12 at 96 becomes -18 at 144. A
    // zero height or width stays zero and leaves the choice to the system.
    font.lfHeight = ScaleForDpi(font.lfHeight, toDpi, fromDpi);
    font.lfWidth = ScaleForDpi(font.lfWidth, toDpi, fromDpi);
    return SharedFont(font);
}

const CFont& PointFontForDpi(int pointSize, const wchar_t* face, UINT dpi) {
    LOGFONTW font{};
    // Zero would mean the ANSI character set, not the default one.
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    // Tenths of a point: 720 to the inch. Negative: the character's height,
    // without the space above it.
    font.lfHeight = -MulDiv(pointSize, static_cast<int>(dpi), 720);
    return SharedFont(font);
}

HICON IconForDpi(HINSTANCE module, UINT id, IconSize size, UINT dpi) {
    const bool large = size == IconSize::Large;
    const int width = SystemMetricForDpi(large ? SM_CXICON : SM_CXSMICON, dpi);
    const int height = SystemMetricForDpi(large ? SM_CYICON : SM_CYSMICON, dpi);
    static std::map<std::tuple<HINSTANCE, UINT, int, int>, OwnedIcon> icons;
    // Keyed by pixel size, not DPI, so scales with equal metrics share an icon. A new key starts
    // empty, and a failed load leaves it empty to be tried again on the next call.
    OwnedIcon& icon = icons[{module, id, width, height}];
    if (!icon) {
        HICON loaded = nullptr;
        if (Functions().loadIconWithScaleDown &&
            FAILED(Functions().loadIconWithScaleDown(module, MAKEINTRESOURCEW(id), width, height,
                                                     &loaded))) {
            loaded = nullptr;
        }
        if (!loaded) {
            // Loaded without LR_SHARED, so the icon belongs to the cache entry; callers must not
            // destroy it.
            loaded = static_cast<HICON>(
                LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, 0));
        }
        icon.reset(loaded);
    }
    return icon.get();
}

namespace dpi_internal {

void TakeOverDialogScaling(HWND dialog) {
    // DDC_DISABLE_ALL: no resizing, relayout or fonts of the dialog manager's.
    constexpr int kDisableAll = 1;
    if (Functions().setDialogDpiChangeBehavior) {
        // The first value selects which behaviours to change, the second gives their new state.
        Functions().setDialogDpiChangeBehavior(dialog, kDisableAll, kDisableAll);
    }
}

bool WindowSizeForDpi(HWND window, SIZE client, UINT dpi, SIZE& size) {
    if (!Functions().adjustWindowRectExForDpi) {
        return false;
    }
    // Starting at the origin, the frame pushes left and top below zero: a 400 by 300 client might
    // become -8, -31, 408, 308, which is 416 by 339 outside. The menu counts as a single row. On
    // failure `size` is left untouched.
    RECT rect{0, 0, client.cx, client.cy};
    auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    auto extended = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    if (!Functions().adjustWindowRectExForDpi(&rect, style, GetMenu(window) != nullptr, extended,
                                              dpi)) {
        return false;
    }
    size = {rect.right - rect.left, rect.bottom - rect.top};
    return true;
}

namespace {

LRESULT CALLBACK NonClientScalingHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // This hook runs before the window's own procedure gets the message, so the request is made
    // during WM_NCCREATE, when it has to be. The function pointer needs no test, as the hook is
    // installed only when it exists.
    if (code == HC_ACTION && sent->message == WM_NCCREATE &&
        !(GetWindowLongW(sent->hwnd, GWL_STYLE) & WS_CHILD)) {
        Functions().enableNonClientDpiScaling(sent->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

NonClientScaling::NonClientScaling() {
    if (Functions().enableNonClientDpiScaling) {
        // The thread id limits the hook to windows of this thread, so no module handle is needed.
        m_hook =
            SetWindowsHookExW(WH_CALLWNDPROC, &NonClientScalingHook, nullptr, GetCurrentThreadId());
    }
}

NonClientScaling::~NonClientScaling() {
    if (m_hook) {
        UnhookWindowsHookEx(m_hook);
    }
}

}  // namespace dpi_internal
