#include "win/file.h"

#include <algorithm>

#include "win/strings.h"

bool CFile::Fail() {
    m_error = GetLastError();
    return false;
}

std::wstring SystemPath(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0) {
        return path;
    }
    if (path.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + path.substr(2);
    }
    if (path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) {
        std::wstring prefixed = L"\\\\?\\" + path;
        // Past the prefix the system no longer reads '/' as a separator.
        for (wchar_t& c : prefixed) {
            if (c == L'/') {
                c = L'\\';
            }
        }
        return prefixed;
    }
    return path;
}

bool CFile::Open(const std::wstring& path, UINT flags) {
    Close();
    bool write = (flags & modeWrite) != 0;
    // Other programs may go on reading the file meanwhile.
    m_handle =
        CreateFileW(SystemPath(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ,
                    nullptr, (flags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING,
                    write ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        return Fail();
    }
    m_error = ERROR_SUCCESS;
    return true;
}

bool CFile::Read(void* buffer, DWORD size, DWORD& read) {
    read = 0;
    if (!ReadFile(m_handle, buffer, size, &read, nullptr)) {
        return Fail();
    }
    return true;
}

bool CFile::Write(const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(m_handle, next, chunk, &written, nullptr)) {
            return Fail();
        }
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
    if (!GetFileSizeEx(m_handle, &size)) {
        return 0;
    }
    return static_cast<unsigned long long>(size.QuadPart);
}

void CFile::Attach(HANDLE handle) {
    Close();
    m_handle = handle;
    m_error = ERROR_SUCCESS;
}

bool CFile::Flush() {
    if (!FlushFileBuffers(m_handle)) {
        return Fail();
    }
    return true;
}

bool CFile::Close() {
    if (m_handle == INVALID_HANDLE_VALUE) {
        return true;
    }
    HANDLE handle = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) {
        return Fail();
    }
    return true;
}

bool CReplacingFile::Fail(DWORD error) {
    // At once, not with the object: the caller's message about the failure
    // may stay open for a long time, and the disk may be full.
    Discard();
    m_error = error;
    return false;
}

bool CReplacingFile::Open(const std::wstring& path) {
    Discard();
    m_path = path;
    m_flushed = false;
    size_t separator = path.find_last_of(L"\\/");
    std::wstring folder = separator == std::wstring::npos ? L"" : path.substr(0, separator + 1);
    // A short name of its own, so that a target name near the length limit
    // still leaves room, and one left behind by a crash says whose it is.
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[64];
        wsprintfW(name, L"~zentab-%lx-%x.tmp", GetCurrentProcessId(), ++serial);
        std::wstring candidate = folder + name;
        HANDLE handle = CreateFileW(SystemPath(candidate).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_temporaryPath = candidate;
            m_file.Attach(handle);
            m_error = ERROR_SUCCESS;
            return true;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return Fail(error);
        }
    }
    return Fail(ERROR_FILE_EXISTS);
}

bool CReplacingFile::Write(const void* data, size_t size) {
    if (!m_file.IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (!m_file.Write(data, size)) {
        return Fail(m_file.Error());
    }
    return true;
}

bool CReplacingFile::Flush() {
    if (!m_file.IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    // A disk that fills while the system writes its cache out fails here.
    bool flushed = m_file.Flush();
    if (!m_file.Close() || !flushed) {
        return Fail(m_file.Error());
    }
    m_flushed = true;
    return true;
}

namespace {

// Whether the file at `path` (as the system takes it) could be deleted now:
// ERROR_SUCCESS, else why not, such as another program holding it open
// without sharing its deletion.
DWORD DeletableNow(const std::wstring& path) {
    HANDLE handle =
        CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    CloseHandle(handle);
    return ERROR_SUCCESS;
}

}  // namespace

bool CReplacingFile::Commit() {
    m_replaceFailed = false;
    if (!m_flushed) {
        return Fail(ERROR_INVALID_FUNCTION);
    }
    std::wstring target = SystemPath(m_path);
    std::wstring replacement = SystemPath(m_temporaryPath);
    bool replaced = false;
    DWORD error = ERROR_SUCCESS;
    const bool oldFile = FileExists(m_path);
    if (oldFile) {
        // The system's replace first moves the old file aside to a file of
        // its own in the folder, which some systems leave behind when the
        // old file cannot go; so a file that cannot be deleted now is
        // refused before anything is made.
        error = DeletableNow(target);
        // Replacing keeps what the old file had beyond its bytes: its creation
        // time, attributes and permissions. Without a backup name, a failed
        // replace leaves the old file under its name.
        if (error == ERROR_SUCCESS) {
            replaced = ReplaceFileW(target.c_str(), replacement.c_str(), nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
            error = replaced ? ERROR_SUCCESS : GetLastError();
        }
    }
    // No old file, or it went away meanwhile: a plain move puts the new one there.
    const bool move = !replaced && (!oldFile || error == ERROR_FILE_NOT_FOUND);
    if (move) {
        replaced = MoveFileExW(replacement.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        error = replaced ? ERROR_SUCCESS : GetLastError();
    }
    if (!replaced) {
        Fail(error);
        m_replaceFailed = !move;
        return false;
    }
    m_temporaryPath.clear();
    return true;
}

void CReplacingFile::Discard() {
    m_file.Close();
    if (!m_temporaryPath.empty()) {
        DeleteFileW(SystemPath(m_temporaryPath).c_str());
    }
    m_temporaryPath.clear();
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
    if (buffer) {
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        return FormatText(IDS_LAYER_SYSTEM_ERROR, std::to_wstring(error));
    }
    return text;
}
