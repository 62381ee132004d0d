#include "win/file.h"

#include <algorithm>

#include "win/strings.h"

bool CFile::Fail() {
    m_error = GetLastError();
    return false;
}

std::wstring SystemPath(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    if (path.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    if (path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) {
        std::wstring prefixed = L"\\\\?\\" + path;
        // Past the prefix the system no longer reads '/' as a separator.
        for (wchar_t& c : prefixed) {
            if (c == L'/')
                c = L'\\';
        }
        return prefixed;
    }
    return path;
}

bool CFile::Open(const std::wstring& path, UINT flags) {
    Close();
    m_path = path;
    bool write = (flags & modeWrite) != 0;
    // Other programs may go on reading the file meanwhile.
    m_handle =
        CreateFileW(SystemPath(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ,
                    nullptr, (flags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING,
                    write ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE)
        return Fail();
    m_error = ERROR_SUCCESS;
    return true;
}

bool CFile::Read(void* buffer, DWORD size, DWORD& read) {
    read = 0;
    if (!ReadFile(m_handle, buffer, size, &read, nullptr))
        return Fail();
    return true;
}

bool CFile::Write(const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(m_handle, next, chunk, &written, nullptr))
            return Fail();
        if (written == 0) {
            m_error = ERROR_WRITE_FAULT;
            return false;
        }
        next += written;
        size -= written;
    }
    return true;
}

unsigned long long CFile::GetLength() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(m_handle, &size))
        return 0;
    return static_cast<unsigned long long>(size.QuadPart);
}

bool CFile::Close() {
    if (m_handle == INVALID_HANDLE_VALUE)
        return true;
    HANDLE handle = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle))
        return Fail();
    return true;
}

bool FileExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring DescribeSystemError(DWORD error) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", buffer ? length : 0);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return FormatText(IDS_LAYER_SYSTEM_ERROR, std::to_wstring(error));
    return text;
}
