#pragma once
// CFile: a file opened by path, read or written in bytes, closed with the object.

#include <windows.h>

#include <string>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,  // created, or emptied when it exists
    };

    CFile() = default;
    ~CFile() { Close(); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // On failure Error() tells why.
    bool Open(const std::wstring& path, UINT flags);
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // Reads up to `size` bytes; `read` is 0 at the end of the file.
    bool Read(void* buffer, DWORD size, DWORD& read);
    // Writes all `size` bytes or fails.
    bool Write(const void* data, size_t size);
    // The file's size in bytes, 0 when unknown.
    unsigned long long GetLength() const;
    bool Close();

    const std::wstring& GetFilePath() const { return m_path; }
    // The system error of the last failed operation.
    DWORD Error() const { return m_error; }

private:
    bool Fail();

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::wstring m_path;
    DWORD m_error = ERROR_SUCCESS;
};

// Whether a file (not a folder) exists under `path`.
bool FileExists(const std::wstring& path);

// `path` as the file functions take it at any length: one of MAX_PATH or
// more gets the prefix that lifts the limit.
std::wstring SystemPath(const std::wstring& path);

// The system's description of an error, without a line end.
std::wstring DescribeSystemError(DWORD error);
