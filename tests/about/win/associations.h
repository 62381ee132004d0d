#pragma once
// File and link associations of the link tests' own. For as long as a
// TestAssociations lives, HKEY_CLASSES_ROOT of this process is an empty
// private key, so the tests neither see the prefix's real handlers (which
// would start a browser) nor leave handlers behind for other tests.
// Handlers registered here start zentab-recorder, which writes down its
// command line for RecordedCommandLine.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win/text.h"

class TestAssociations {
public:
    TestAssociations() {
        wchar_t name[64];
        wsprintfW(name, L"ZentabTestClasses\\%lu", GetCurrentProcessId());
        m_path = name;
        // Volatile, so nothing stays behind should the test program die.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &m_root, nullptr);
        RegOverridePredefKey(HKEY_CLASSES_ROOT, m_root);

        wchar_t directory[MAX_PATH];
        GetTempPathW(MAX_PATH, directory);
        wsprintfW(name, L"zentab-recorder-%lu.txt", GetCurrentProcessId());
        m_log = std::wstring(directory) + name;
        DeleteFileW(m_log.c_str());
        SetEnvironmentVariableW(L"ZENTAB_RECORDER_LOG", m_log.c_str());
    }

    ~TestAssociations() {
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        RegCloseKey(m_root);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        DeleteFileW(m_log.c_str());
        SetEnvironmentVariableW(L"ZENTAB_RECORDER_LOG", nullptr);
    }

    TestAssociations(const TestAssociations&) = delete;
    TestAssociations& operator=(const TestAssociations&) = delete;

    // The recorder beside the test program, as a quoted path (UTF-8).
    static std::string Recorder() {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring directory(path);
        directory.resize(directory.find_last_of(L'\\') + 1);
        return "\"" + Utf8(directory + L"zentab-recorder.exe") + "\"";
    }

    // Sets a key's default value (UTF-8), creating the key.
    void SetDefault(const std::string& key, const std::string& value) {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExW(m_root, Wide(key).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        std::wstring data = Wide(value);
        RegSetValueExW(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(created);
    }

    // Creates a key without a default value.
    void CreateKey(const std::string& key) {
        HKEY created = nullptr;
        RegCreateKeyExW(m_root, Wide(key).c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &created, nullptr);
        RegCloseKey(created);
    }

    // The browser command for ".htm" files, through a class of its own.
    void SetHtmlCommand(const std::string& command) {
        SetDefault(".htm", "ZentabTest.Html");
        SetDefault("ZentabTest.Html\\shell\\open\\command", command);
    }

    // A link scheme that the shell itself opens with `command`.
    void SetSchemeCommand(const std::string& scheme, const std::string& command) {
        SetDefault(scheme, "URL:" + scheme);
        HKEY key = nullptr;
        RegOpenKeyExW(m_root, Wide(scheme).c_str(), 0, KEY_SET_VALUE, &key);
        RegSetValueExW(key, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                       sizeof(wchar_t));
        RegCloseKey(key);
        SetDefault(scheme + "\\shell\\open\\command", command);
    }

    // The command line (UTF-8) the recorder was last started with; empty
    // when it has not run within the time given.
    std::string RecordedCommandLine(DWORD milliseconds = 15000) {
        DWORD start = GetTickCount();
        do {
            HANDLE file = CreateFileW(m_log.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                char buffer[4096];
                DWORD read = 0;
                ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
                CloseHandle(file);
                DeleteFileW(m_log.c_str());
                return std::string(buffer, read);
            }
            Sleep(20);
        } while (GetTickCount() - start < milliseconds);
        return {};
    }

    static std::wstring Wide(const std::string& utf8) { return ToWide(utf8, CP_UTF8); }

    static std::string Utf8(const std::wstring& wide) { return FromWide(wide, CP_UTF8); }

private:
    std::wstring m_path;
    std::wstring m_log;
    HKEY m_root = nullptr;
};
