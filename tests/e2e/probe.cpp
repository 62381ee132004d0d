// zentab-probe: looks into the running program from outside, for the
// end-to-end tests. Prints what it finds as UTF-8 on standard output.
//
//   zentab-probe text TITLE ID      the text of control ID of window TITLE
//   zentab-probe checked TITLE ID   1 when the button is checked, else 0
//   zentab-probe rect TITLE [ID]    screen rectangle: left top right bottom
//   zentab-probe click TITLE ID     posts a click to a button
//   zentab-probe close TITLE        posts WM_CLOSE to the window
//   zentab-probe command TITLE ID   posts the command ID to the window, as its menu would
//   zentab-probe topmost TITLE      1 when the window is topmost, else 0
//   zentab-probe menu-rect          rectangle of the open popup menu
//   zentab-probe clipboard          the clipboard's Unicode text
//   zentab-probe list TITLE ID      the items of a list box, one a line
//   zentab-probe item-rect TITLE ID INDEX  screen rectangle of a list box item
//   zentab-probe selection TITLE ID the selected item's index, -1 for none
//   zentab-probe count TITLE        how many top-level windows match TITLE
//   zentab-probe sel TITLE ID       an edit box's or view's selection: start end
//   zentab-probe selected TITLE ID  the selected text of an edit box or view
//   zentab-probe first-line TITLE ID  the first visible line of an edit box or view
//   zentab-probe char-point TITLE ID N  screen point of character N's top left
//   zentab-probe scroll-bar TITLE ID  screen rectangle of a control's vertical scroll bar
//   zentab-probe line-count TITLE ID  the lines of an edit box or view
//   zentab-probe line-scroll TITLE ID N  scrolls an edit box or view by N lines
//   zentab-probe focus TITLE        the id of the control that has the focus
//   zentab-probe put-clipboard FILE puts a UTF-8 file's text on the clipboard
// TITLE matches the start of a top-level window's caption. Exit code 1 when
// the window or control is not there. With ZENTAB_PROBE_APP set to a program's
// Windows path, only that program's windows count: test programs running
// beside it show windows of the same caption.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
    const wchar_t* prefix;
    const wchar_t* className;
    HWND found;
};

bool BelongsToTheApp(HWND window) {
    static const wchar_t* app = _wgetenv(L"ZENTAB_PROBE_APP");
    if (!app || !*app)
        return true;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return false;
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    bool same = QueryFullProcessImageNameW(process, 0, path, &size) && _wcsicmp(path, app) == 0;
    CloseHandle(process);
    return same;
}

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    if (!IsWindowVisible(window) || !BelongsToTheApp(window))
        return TRUE;
    wchar_t text[512];
    if (search->className) {
        GetClassNameW(window, text, 512);
        if (wcscmp(text, search->className) == 0) {
            search->found = window;
            return FALSE;
        }
        return TRUE;
    }
    GetWindowTextW(window, text, 512);
    if (wcsncmp(text, search->prefix, wcslen(search->prefix)) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopLevel(const wchar_t* prefix, const wchar_t* className = nullptr) {
    Search search{prefix, className, nullptr};
    EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Counting {
    Search search;
    int count;
};

BOOL CALLBACK CountMatching(HWND window, LPARAM parameter) {
    auto* counting = reinterpret_cast<Counting*>(parameter);
    counting->search.found = nullptr;
    MatchWindow(window, reinterpret_cast<LPARAM>(&counting->search));
    if (counting->search.found)
        ++counting->count;
    return TRUE;
}

int CountTopLevel(const wchar_t* prefix) {
    Counting counting{{prefix, nullptr, nullptr}, 0};
    EnumWindows(&CountMatching, reinterpret_cast<LPARAM>(&counting));
    return counting.count;
}

void PrintUtf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::wstring WindowText(HWND window) {
    // WM_GETTEXT across processes works for standard controls.
    LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void PrintRect(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    // Scripts read the output: no CR before each line feed.
    _setmode(_fileno(stdout), _O_BINARY);
    std::wstring command = argv[1];
    if (command == L"clipboard") {
        if (!OpenClipboard(nullptr))
            return 1;
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        const wchar_t* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
        if (text) {
            PrintUtf8(std::wstring(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t))));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text ? 0 : 1;
    }
    if (command == L"put-clipboard" && argc > 2) {
        FILE* file = _wfopen(argv[2], L"rb");
        if (!file)
            return 1;
        std::string bytes;
        char buffer[65536];
        for (size_t got; (got = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.append(buffer, got);
        fclose(file);
        int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                         nullptr, 0);
        HGLOBAL block =
            GlobalAlloc(GMEM_MOVEABLE, (static_cast<size_t>(length) + 1) * sizeof(wchar_t));
        auto* text = static_cast<wchar_t*>(GlobalLock(block));
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text, length);
        text[length] = L'\0';
        GlobalUnlock(block);
        if (!OpenClipboard(nullptr))
            return 1;
        EmptyClipboard();
        bool put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        CloseClipboard();
        return put ? 0 : 1;
    }
    if (command == L"menu-rect") {
        HWND menu = FindTopLevel(nullptr, L"#32768");
        if (!menu)
            return 1;
        PrintRect(menu);
        return 0;
    }
    if (argc < 3)
        return 2;
    if (command == L"count") {
        printf("%d\n", CountTopLevel(argv[2]));
        return 0;
    }
    HWND window = FindTopLevel(argv[2]);
    if (!window)
        return 1;
    if (command == L"command" && argc > 3) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(_wtoi(argv[3]), 0), 0);
        return 0;
    }
    HWND control = argc > 3 ? GetDlgItem(window, _wtoi(argv[3])) : window;
    if (!control)
        return 1;

    if (command == L"focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
            return 1;
        printf("%d\n", GetDlgCtrlID(info.hwndFocus));
        return 0;
    }
    if (command == L"text") {
        PrintUtf8(WindowText(control));
    } else if (command == L"checked") {
        printf("%d\n", SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    } else if (command == L"enabled") {
        printf("%d\n", IsWindowEnabled(control) ? 1 : 0);
    } else if (command == L"rect") {
        PrintRect(control);
    } else if (command == L"click") {
        PostMessageW(control, BM_CLICK, 0, 0);
    } else if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (command == L"topmost") {
        printf("%d\n", (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
    } else if (command == L"list") {
        LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t item[64] = {};
            SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
            PrintUtf8(std::wstring(item) + L"\n");
        }
    } else if (command == L"item-rect" && argc > 4) {
        RECT rect{};
        if (SendMessageW(control, LB_GETITEMRECT, _wtoi(argv[4]),
                         reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
            return 1;
        MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    } else if (command == L"sel" || command == L"selected") {
        // Packed in the result: the values the tests use stay below 65536.
        LRESULT selection = SendMessageW(control, EM_GETSEL, 0, 0);
        size_t start = LOWORD(selection);
        size_t end = HIWORD(selection);
        if (command == L"sel")
            printf("%zu %zu\n", start, end);
        else
            PrintUtf8(WindowText(control).substr(start, end - start));
    } else if (command == L"first-line") {
        printf("%d\n", static_cast<int>(SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0)));
    } else if (command == L"line-scroll" && argc > 4) {
        SendMessageW(control, EM_LINESCROLL, 0, _wtoi(argv[4]));
    } else if (command == L"char-point" && argc > 4) {
        LRESULT at = SendMessageW(control, EM_POSFROMCHAR, _wtoi(argv[4]), 0);
        if (at == -1)
            return 1;
        POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        ClientToScreen(control, &point);
        printf("%ld %ld\n", point.x, point.y);
    } else if (command == L"scroll-bar") {
        // Right of the client area, as tall as it.
        RECT client;
        GetClientRect(control, &client);
        MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
        printf("%ld %ld %ld %ld\n", client.right, client.top,
               client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom);
    } else if (command == L"line-count") {
        printf("%d\n", static_cast<int>(SendMessageW(control, EM_GETLINECOUNT, 0, 0)));
    } else if (command == L"selection") {
        printf("%d\n", static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    } else {
        return 2;
    }
    return 0;
}
