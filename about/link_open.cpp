// Opening a link: the shell first, then the browser command registered for
// ".htm" files, and the message for a link that could not be opened.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string_view>

#include "about/link_label.h"
#include "win/app.h"
#include "win/text.h"

namespace {

// Limits of a registry default and of the fallback's command line, in bytes of
// code page 936 text. Past them the fallback gives up rather than run a
// command that was cut short.
constexpr size_t kMaxRegistryDefault = 259;
constexpr size_t kMaxCommandLine = 519;

// A match at a character boundary of code page 936 text only, so the trail
// byte of a two-byte character never starts one.
size_t FindCharacters(const std::string& text, std::string_view needle) {
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, needle.size(), needle) == 0)
            return i;
        unsigned char byte = static_cast<unsigned char>(text[i]);
        i += (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    }
    return std::string::npos;
}

// Drops the placeholder for the file and everything after it: the URL is
// appended in its place.
void CutAtPlaceholder(std::string& command) {
    size_t cut = FindCharacters(command, "\"%1\"");
    if (cut == std::string::npos)
        cut = FindCharacters(command, "%1");
    if (cut != std::string::npos)
        command.resize(cut);
}

// Starts the command line as WinExec does and answers with its result codes:
// 33 once started, else the system's error when below 32, else 11. The wide
// call keeps the Chinese of a path whatever the system's ANSI code page is.
int RunCommandLine(const std::string& commandLine, int showCommand) {
    std::wstring command = Widen(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        DWORD error = GetLastError();
        return error < 32 ? static_cast<int>(error) : ERROR_BAD_FORMAT;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 33;
}

const char* OpenErrorText(int error) {
    switch (error) {
        case 0:
            return "The operating system is out\nof memory or resources.";
        case SE_ERR_FNF:
            return "The specified file was not found.";
        case SE_ERR_PNF:
            return "The specified path was not found.";
        case SE_ERR_ACCESSDENIED:
            return "The operating system denied\naccess to the specified file.";
        case SE_ERR_OOM:
            return "There was not enough memory to complete the operation.";
        case ERROR_BAD_FORMAT:
            return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
        case SE_ERR_SHARE:
            return "A sharing violation occurred. ";
        case SE_ERR_ASSOCINCOMPLETE:
            return "The filename association is\nincomplete or invalid.";
        case SE_ERR_DDETIMEOUT:
            return "The DDE transaction could not\nbe completed because the request timed out.";
        case SE_ERR_DDEFAIL:
            return "The DDE transaction failed.";
        case SE_ERR_DDEBUSY:
            return "The DDE transaction could not\nbe completed because other DDE transactions\n"
                   "were being processed.";
        case SE_ERR_NOASSOC:
            return "There is no application associated\nwith the given filename extension.";
        case SE_ERR_DLLNOTFOUND:
            return "The specified dynamic-link library was not found.";
        default:
            return nullptr;
    }
}

}  // namespace

int CLinkLabel::OpenLink(const std::string& url, int showCommand) {
    std::wstring file = Widen(url);
    int result = static_cast<int>(reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, showCommand)));
    if (result > 32)
        return result;

    std::string command;
    if (ReadRegistryDefault(HKEY_CLASSES_ROOT, ".htm", command) != ERROR_SUCCESS)
        return result;
    command += "\\shell\\open\\command";
    if (ReadRegistryDefault(HKEY_CLASSES_ROOT, command, command) != ERROR_SUCCESS)
        return result;
    CutAtPlaceholder(command);
    command += ' ';
    command += url;
    if (command.size() > kMaxCommandLine)
        return result;
    return RunCommandLine(command, showCommand);
}

LONG CLinkLabel::ReadRegistryDefault(HKEY root, const std::string& subKey, std::string& value) {
    HKEY opened = nullptr;
    LONG status = RegOpenKeyExW(root, Widen(subKey).c_str(), 0, KEY_QUERY_VALUE, &opened);
    if (status != ERROR_SUCCESS)
        return status;
    RegistryKey key(opened);

    DWORD type = 0;
    DWORD size = 0;
    status = RegQueryValueExW(key.get(), nullptr, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS)
        return status;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return ERROR_INVALID_DATA;
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    status = RegQueryValueExW(key.get(), nullptr, nullptr, &type,
                              reinterpret_cast<BYTE*>(data.data()), &size);
    if (status != ERROR_SUCCESS)
        return status;
    // The stored string need not end in a terminator, or may hold one early.
    data.resize(wcsnlen(data.c_str(), size / sizeof(wchar_t)));

    std::string text = Narrow(data);
    if (text.empty())
        return ERROR_FILE_NOT_FOUND;
    if (text.size() > kMaxRegistryDefault)
        return ERROR_MORE_DATA;
    value = std::move(text);
    return ERROR_SUCCESS;
}

void CLinkLabel::ShowOpenError(int error) {
    std::string message = "Unable to open hyperlink:\n\n";
    if (const char* text = OpenErrorText(error)) {
        message += text;
    } else {
        char unknown[48];
        std::snprintf(unknown, sizeof(unknown), "Unknown Error (%d) occurred.", error);
        message += unknown;
    }
    AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
}
