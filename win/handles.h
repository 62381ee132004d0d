#pragma once
// Owners for the handles the program opens, so every early return releases them.
// An Owned... type closes its handle; a ...Ref (CMenuRef, CFontRef) only names
// a handle that something else owns.

#include <windows.h>

#include <utility>

template <class Handle, class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : m_handle(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Handle{}; }
    Handle release() { return std::exchange(m_handle, Handle{}); }
    void reset(Handle handle = Handle{}) {
        if (m_handle) {
            Traits::Close(m_handle);
        }
        m_handle = handle;
    }

private:
    Handle m_handle{};
};

struct GdiObjectTraits {
    static void Close(HGDIOBJ handle) { DeleteObject(handle); }
};
struct DcTraits {
    static void Close(HDC handle) { DeleteDC(handle); }
};
struct MenuTraits {
    static void Close(HMENU handle) { DestroyMenu(handle); }
};
struct IconTraits {
    static void Close(HICON handle) { DestroyIcon(handle); }
};
struct RegistryKeyTraits {
    static void Close(HKEY handle) { RegCloseKey(handle); }
};
struct GlobalMemoryTraits {
    static void Close(HGLOBAL handle) { GlobalFree(handle); }
};
struct KernelObjectTraits {
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
struct ModuleTraits {
    static void Close(HMODULE handle) { FreeLibrary(handle); }
};

using OwnedFont = UniqueHandle<HFONT, GdiObjectTraits>;
using OwnedBitmap = UniqueHandle<HBITMAP, GdiObjectTraits>;
// A device context of our own making (CreateCompatibleDC), not a window's.
using OwnedMemoryDC = UniqueHandle<HDC, DcTraits>;
using OwnedMenu = UniqueHandle<HMENU, MenuTraits>;
using OwnedIcon = UniqueHandle<HICON, IconTraits>;  // icons and cursor copies alike
using OwnedRegistryKey = UniqueHandle<HKEY, RegistryKeyTraits>;
using OwnedGlobalMemory = UniqueHandle<HGLOBAL, GlobalMemoryTraits>;
using OwnedModule = UniqueHandle<HMODULE, ModuleTraits>;
// Processes, threads and the like; not files, whose invalid value is not null.
using OwnedKernelObject = UniqueHandle<HANDLE, KernelObjectTraits>;

// The clipboard, open for as long as this object lives.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) : m_open(OpenClipboard(owner) != FALSE) {}
    ~ClipboardSession() {
        if (m_open) {
            CloseClipboard();
        }
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

// A global memory block locked for as long as this object lives.
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL memory)
        : m_memory(memory), m_data(memory ? GlobalLock(memory) : nullptr) {}
    ~GlobalLockGuard() {
        if (m_data) {
            GlobalUnlock(m_memory);
        }
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    void* data() const { return m_data; }
    // The block's usable size; reads must stay within it.
    size_t size() const { return m_data ? GlobalSize(m_memory) : 0; }

private:
    HGLOBAL m_memory;
    void* m_data;
};

class CWnd;

// A window's device context (the screen's for null), released with this object.
class ClientDC {
public:
    explicit ClientDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    explicit ClientDC(const CWnd& window);
    ~ClientDC() {
        if (m_dc) {
            ReleaseDC(m_window, m_dc);
        }
    }
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// An object selected into a device context for as long as this object lives;
// the one it replaced goes back in, so the context never keeps a font or bitmap
// that is about to be deleted. A null object selects nothing.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_previous(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (m_previous) {
            SelectObject(m_dc, m_previous);
        }
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// BeginPaint and EndPaint around a WM_PAINT handler.
class CPaintDC {
public:
    explicit CPaintDC(HWND window) : m_window(window) { m_dc = BeginPaint(window, &m_paint); }
    explicit CPaintDC(const CWnd& window);
    ~CPaintDC() { EndPaint(m_window, &m_paint); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

// The hourglass for as long as this object lives, for steps long enough that
// the window cannot answer meanwhile.
class WaitCursor {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};
