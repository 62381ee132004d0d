// Opening a link: the shell first, then the browser command registered for
// ".htm" files, and the message for a link that could not be opened.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string_view>

#include "about/win/link_label.h"
#include "render/lead_byte.h"
#include "res/resource.h"
#include "win/app.h"
#include "win/handles.h"
#include "win/strings.h"
#include "win/text.h"

namespace {

// Limits of a registry default and of the fallback's command line, in bytes of
// code page 936 text. Past them the fallback gives up rather than run a
// command that was cut short.
constexpr size_t kMaxRegistryDefault = 259;
constexpr size_t kMaxCommandLine = 519;
// The highest error code with a reason of its own.
constexpr int kLastOpenError = SE_ERR_DLLNOTFOUND;

// A match at a character boundary of code page 936 text only, so the trail
// byte of a two-byte character never starts one.
size_t FindCharacters(const std::string& text, std::string_view needle) {
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, needle.size(), needle) == 0)
            return i;
        i += CharacterLength(text.data(), text.size(), i);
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
    OwnedKernelObject thread(process.hThread);
    OwnedKernelObject started(process.hProcess);
    return 33;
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
    OwnedRegistryKey key(opened);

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
    // The reasons are strings of their own, numbered by the error code.
    std::wstring reason;
    if (error >= 0 && error <= kLastOpenError)
        reason = LoadText(IDS_LINK_OPEN_ERROR + error);
    if (reason.empty())
        reason = FormatText(IDS_LINK_UNKNOWN_ERROR, std::to_wstring(error));
    AfxMessageBox(LoadText(IDS_LINK_OPEN_FAILED) + reason, MB_ICONEXCLAMATION | MB_OK);
}
