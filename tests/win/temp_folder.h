#pragma once
// A folder of its own under the system's temporary folder, removed with
// everything in it afterwards. Paths are wide, as the file dialogs give them.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win/file.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder() { Remove(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of `name` inside the folder.
    std::wstring Path(const std::wstring& name) const { return m_path + L"\\" + name; }
    // Creates the folder `name` inside this one and returns its path.
    std::wstring Folder(const std::wstring& name) const;
    // The names in the folder, sorted, without "." and "..".
    std::vector<std::wstring> Names() const;
    static void Write(const std::wstring& path, const std::string& bytes);
    // The file's bytes; `exists` false when it cannot be opened.
    static std::string Read(const std::wstring& path, bool* exists = nullptr);

private:
    static void Remove(const std::wstring& folder);

    std::wstring m_path;
};

inline TempFolder::TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static int count = 0;
    wchar_t name[64];
    wsprintfW(name, L"zentab-test-%lu-%d", GetCurrentProcessId(), ++count);
    m_path = std::wstring(base) + name;
    CreateDirectoryW(m_path.c_str(), nullptr);
}

inline std::wstring TempFolder::Folder(const std::wstring& name) const {
    std::wstring path = Path(name);
    CreateDirectoryW(SystemPath(path).c_str(), nullptr);
    return path;
}

inline std::vector<std::wstring> TempFolder::Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(SystemPath(m_path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline void TempFolder::Remove(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(SystemPath(folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                Remove(path);
            else
                DeleteFileW(SystemPath(path).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(SystemPath(folder).c_str());
}

inline void TempFolder::Write(const std::wstring& path, const std::string& bytes) {
    CFile file;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite))
        file.Write(bytes.data(), bytes.size());
}

inline std::string TempFolder::Read(const std::wstring& path, bool* exists) {
    CFile file;
    bool opened = file.Open(path, CFile::modeRead);
    if (exists)
        *exists = opened;
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (opened && file.Read(buffer, sizeof buffer, read) && read > 0) bytes.append(buffer, read);
    return bytes;
}
