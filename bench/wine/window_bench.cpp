#include "bench/wine/window_bench.h"

#include <string>

namespace {

CCodeApp g_app;

std::wstring RootPath() {
    return L"Software\\ZentabBench\\" + std::to_wstring(GetCurrentProcessId());
}

}  // namespace

CCodeApp& BenchApp() {
    return g_app;
}

IsolatedUserRegistry::IsolatedUserRegistry() {
    // Not volatile: the window creates its settings key below this root.
    RegCreateKeyExW(HKEY_CURRENT_USER, RootPath().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &m_root, nullptr);
    HKEY software = nullptr;
    RegCreateKeyExW(m_root, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software,
                    nullptr);
    RegCloseKey(software);
    RegOverridePredefKey(HKEY_CURRENT_USER, m_root);
}

IsolatedUserRegistry::~IsolatedUserRegistry() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(m_root);
    RegDeleteTreeW(HKEY_CURRENT_USER, RootPath().c_str());
}

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!g_app.PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}
