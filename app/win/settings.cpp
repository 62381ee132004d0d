#include "app/win/settings.h"

#include <windows.h>

#include "win/handles.h"

namespace {

const wchar_t kKeyPath[] = L"Software\\Quendar\\Zentab";
constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

// Opens the settings key, creating it when missing; returns whether it existed.
bool OpenSettingsKey(OwnedRegistryKey& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, kAccess, &handle) == ERROR_SUCCESS) {
        key.reset(handle);
        return true;
    }
    HKEY software = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, kAccess, &software) != ERROR_SUCCESS)
        return false;
    OwnedRegistryKey softwareKey(software);
    if (RegCreateKeyExW(software, L"Quendar\\Zentab", 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess,
                        nullptr, &handle, nullptr) == ERROR_SUCCESS)
        key.reset(handle);
    return false;
}

// Takes at most four bytes, whatever the value's registry type; a value that
// is missing or longer leaves the field as it was.
void ReadValue(HKEY key, const wchar_t* name, int& field) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
        ERROR_SUCCESS)
        field = static_cast<int>(value);
}

void WriteValue(HKEY key, const wchar_t* name, int field) {
    DWORD value = static_cast<DWORD>(field);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace

void LoadSettings(Settings& settings) {
    OwnedRegistryKey key;
    if (!OpenSettingsKey(key))
        return;
    ReadValue(key.get(), L"type", settings.codeType);
    ReadValue(key.get(), L"sys", settings.radix);
}

void SaveSettings(const Settings& settings) {
    OwnedRegistryKey key;
    OpenSettingsKey(key);
    if (!key)
        return;
    WriteValue(key.get(), L"type", settings.codeType);
    WriteValue(key.get(), L"sys", settings.radix);
}
