#pragma once
// A folder of its own under the system's temporary folder, removed with its
// files afterwards; paths are code page 936, as the file dialogs give them.

#include <windows.h>

#include <string>

#include "win/text.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of `name` inside the folder.
    std::string Path(const std::string& name) const { return m_path + "\\" + name; }
    static void Write(const std::string& path, const std::string& bytes);
    // The file's bytes; `exists` false when it cannot be opened.
    static std::string Read(const std::string& path, bool* exists = nullptr);

private:
    std::string m_path;
};

inline TempFolder::TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static int count = 0;
    wchar_t name[64];
    wsprintfW(name, L"zentab-test-%lu-%d", GetCurrentProcessId(), ++count);
    std::wstring path = std::wstring(base) + name;
    CreateDirectoryW(path.c_str(), nullptr);
    m_path = Narrow(path);
}

inline TempFolder::~TempFolder() {
    std::wstring folder = Widen(m_path);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(path.c_str());
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

inline void TempFolder::Write(const std::string& path, const std::string& bytes) {
    HANDLE file =
        CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

inline std::string TempFolder::Read(const std::string& path, bool* exists) {
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (exists)
        *exists = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}
