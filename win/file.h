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
    // Writes the system's buffers of the file through to the disk.
    bool Flush();
    // Takes ownership of an open handle.
    void Attach(HANDLE handle);
    // The file's size in bytes, 0 when unknown.
    unsigned long long GetLength() const;
    bool Close();

    // The system error of the last failed operation.
    DWORD Error() const { return m_error; }

private:
    bool Fail();

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    DWORD m_error = ERROR_SUCCESS;
};

// A file written whole or not at all. The bytes go to a temporary file in the
// target's folder (on the same volume, so that the replace is one rename);
// Commit puts it in the target's place in one step once Flush has put every
// byte on the disk. Until then, and after any failure, the old file stays as
// it was; a failed step removes the temporary file at once, and an object
// destroyed without a commit removes it too.
class CReplacingFile {
public:
    CReplacingFile() = default;
    ~CReplacingFile() { Discard(); }
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Creates the temporary file for `path`. On failure Error() tells why.
    bool Open(const std::wstring& path);
    // Writes all `size` bytes or fails.
    bool Write(const void* data, size_t size);
    // Writes the system's buffers through to the disk and closes the file.
    bool Flush();
    // Replaces the target (or creates it) with the flushed file.
    bool Commit();

    DWORD Error() const { return m_error; }
    // Whether the failed step was the commit's replace of an old file, as
    // opposed to creating the new one.
    bool ReplaceFailed() const { return m_replaceFailed; }

private:
    bool Fail(DWORD error);
    void Discard();

    CFile m_file;
    std::wstring m_path;
    std::wstring m_temporaryPath;
    bool m_flushed = false;
    bool m_replaceFailed = false;
    DWORD m_error = ERROR_SUCCESS;
};

// Whether a file (not a folder) exists under `path`.
bool FileExists(const std::wstring& path);

// `path` as the file functions take it at any length: one of MAX_PATH or
// more gets the prefix that lifts the limit.
std::wstring SystemPath(const std::wstring& path);

// The system's description of an error, without a line end.
std::wstring DescribeSystemError(DWORD error);
