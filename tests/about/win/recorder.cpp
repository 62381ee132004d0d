// zentab-recorder: a stand-in browser for the link tests. The tests register
// it as the handler of a link and read back the exact command line it was
// started with, which it writes (UTF-8) to the file named by ZENTAB_RECORDER_LOG.
#include <windows.h>

#include <string>

int wmain() {
    wchar_t path[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"ZENTAB_RECORDER_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;

    const wchar_t* line = GetCommandLineW();
    int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();  // the terminator

    // Written under a temporary name and renamed, so a reader never sees half a line.
    std::wstring partial = std::wstring(path) + L".partial";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || !MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
