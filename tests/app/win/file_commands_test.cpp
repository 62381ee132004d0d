// Import and export on real files in a temporary folder, with the file
// dialogs answered by the test or driven as a user would.
#include "app/export_name.h"
#include "tests/win/harness.h"
// After windows.h, which it needs.
#include <dlgs.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

#include "render/text.h"
#include "res/resource.h"
#include "tests/win/temp_folder.h"
#include "win/file.h"
#include "win/file_dialog.h"
#include "win/strings.h"
#include "win/text.h"

namespace {

class FileCommands : public MainWindowTest {
protected:
    void SetCharacters(const std::string& utf8) {
        TypeText(Control(IDC_CHARACTERS), utf8);
        PumpMessages();
    }

    TempFolder m_folder;
    FakePrompts m_prompts;
};

TEST_F(FileCommands, ImportReplacesTheTextAndConverts) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    SetCharacters("old");
    std::wstring path = m_folder.Path(L"in.txt");
    TempFolder::Write(path, Cp936("中\nA"));
    m_prompts.chosenPath = path;

    Command(ID_IMPORT_TEXT);

    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中\r\nA\r\n"));
    // Line ends and letters have no GBK code and stand as they are.
    EXPECT_EQ(Text(IDC_CODES), "D6D0 \r\nA\r\n");
    ASSERT_EQ(m_prompts.openDialogs, std::vector<bool>{true});
    EXPECT_EQ(m_prompts.fileDialogFilters[0], Cp936("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"));
    EXPECT_EQ(m_prompts.fileDialogOptions[0],
              DWORD{CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt});
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// The same characters in each encoding a file may come in: a mark decides,
// else valid UTF-8, else code page 936.
TEST_F(FileCommands, ImportReadsEachEncoding) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    const std::string text = Cp936("中文\r\nA\r\n");
    struct {
        const char* name;
        std::string file;
    } files[] = {
        {"utf8", "\xE4\xB8\xAD\xE6\x96\x87\nA"},
        {"utf8-mark", "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\r\nA\r\n"},
        {"utf16le-mark", std::string("\xFF\xFE\x2D\x4E\x87\x65\n\0A\0", 10)},
        {"utf16be-mark", std::string("\xFE\xFF\x4E\x2D\x65\x87\0\n\0A", 10)},
        {"gbk", "\xD6\xD0\xCE\xC4\nA"},
    };
    for (const auto& f : files) {
        SetCharacters("old");
        std::wstring path = m_folder.Path(L"in.txt");
        TempFolder::Write(path, f.file);
        m_prompts.chosenPath = path;
        Command(ID_IMPORT_TEXT);
        EXPECT_EQ(Text(IDC_CHARACTERS), text) << f.name;
        EXPECT_EQ(Text(IDC_CODES), "D6D0 CEC4 \r\nA\r\n") << f.name;
    }
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// What the box cannot hold is shown as U+FFFD in both boxes, never dropped or
// made a "?", and one message says how many places were replaced.
TEST_F(FileCommands, ImportReplacesWhatTheBoxCannotHoldAndSaysHowOften) {
    Click(IDC_TYPE_UNICODE);
    Click(IDC_RADIX_HEX);
    std::wstring path = m_folder.Path(L"in.txt");
    TempFolder::Write(path, std::string("a\0b\np\x81\x30q\n", 9));
    m_prompts.chosenPath = path;

    Command(ID_IMPORT_TEXT);

    wchar_t shown[64] = {};
    GetWindowTextW(Control(IDC_CHARACTERS), shown, 64);
    EXPECT_EQ(std::wstring(shown), L"a\uFFFDb\r\np\uFFFD0q\r\n");
    EXPECT_EQ(Text(IDC_CODES), "0061 FFFD 0062 000D 000A 0070 FFFD 0030 0071 000D 000A ");
    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_EQ(m_prompts.boxes[0].wideText, FormatText(IDS_IMPORT_REPLACED, L"2"));
    EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONINFORMATION});

    // A file with nothing to replace says nothing.
    m_prompts.boxes.clear();
    TempFolder::Write(path, "ab\n");
    Command(ID_IMPORT_TEXT);
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(FileCommands, ImportOfAnEmptyFileEmptiesBothBoxes) {
    SetCharacters("old");
    std::wstring path = m_folder.Path(L"empty.txt");
    TempFolder::Write(path, "");
    m_prompts.chosenPath = path;

    Command(ID_IMPORT_TEXT);

    EXPECT_EQ(Text(IDC_CHARACTERS), "");
    EXPECT_EQ(Text(IDC_CODES), "");
}

TEST_F(FileCommands, CancelledImportChangesNothing) {
    SetCharacters("old");
    std::string codes = Text(IDC_CODES);
    m_prompts.chosenPath.clear();

    Command(ID_IMPORT_TEXT);

    EXPECT_EQ(Text(IDC_CHARACTERS), "old");
    EXPECT_EQ(Text(IDC_CODES), codes);
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(FileCommands, ImportOfAFileThatCannotBeOpenedSaysSo) {
    SetCharacters("old");
    m_prompts.chosenPath = m_folder.Path(L"missing.txt");

    Command(ID_IMPORT_TEXT);

    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_EQ(m_prompts.boxes[0].text, Cp936("文本导入错误"));
    EXPECT_EQ(m_prompts.boxes[0].caption, TestApp().m_appName);
    EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONEXCLAMATION});
    EXPECT_EQ(Text(IDC_CHARACTERS), "old");
}

// Linux's memory file of a process opens, but its first bytes cannot be read.
TEST_F(FileCommands, ReadErrorNamesTheFileAndKeepsTheText) {
    SetCharacters("old");
    std::string codes = Text(IDC_CODES);
    m_prompts.chosenPath = L"Z:\\proc\\self\\mem";

    Command(ID_IMPORT_TEXT);

    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_NE(m_prompts.boxes[0].wideText.find(L"Z:\\proc\\self\\mem"), std::wstring::npos)
        << m_prompts.boxes[0].text;
    EXPECT_NE(m_prompts.boxes[0].text, Cp936("文本导入错误"));
    EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
    EXPECT_EQ(Text(IDC_CHARACTERS), "old");
    EXPECT_EQ(Text(IDC_CODES), codes);
}

TEST_F(FileCommands, ExportWritesExactlyTheCodeText) {
    Click(IDC_TYPE_QUWEI);
    SetCharacters("A丂中");  // 丂 (81 40) is outside GB 2312 and is copied as it is
    std::string codes = Text(IDC_CODES);
    ASSERT_NE(codes.find("\x81\x40"), std::string::npos) << codes;
    m_prompts.chosenPath = m_folder.Path(L"Codes");

    Command(ID_EXPORT_CODES);

    EXPECT_EQ(TempFolder::Read(m_folder.Path(L"codes.txt")), codes);
    ASSERT_EQ(m_prompts.openDialogs, std::vector<bool>{false});
    EXPECT_EQ(m_prompts.fileDialogFilters[0], Cp936("文本文件(*.txt)|*.txt||"));
    EXPECT_EQ(m_prompts.fileDialogOptions[0],
              DWORD{CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt});
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// Codes that hold a character code page 936 lacks go out as UTF-8 with a
// mark, never with "?"; a lone surrogate (half of a broken pair), which UTF-8
// has no form for, as U+FFFD, and one message says so once the file is in
// place. The owner is given the text itself here, as the engine renders it.
TEST_F(FileCommands, ExportOfCharactersOutsideCodePage936IsUtf8WithAMark) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    char half[zentab::kMaxCharacterSize];
    const struct {
        const char* name;
        std::string text;
        std::string file;
        std::wstring message;
    } cases[] = {
        {"Emoji", "A\x94\x39\xFC\x36\xD6\xD0",  // A, U+1F600, 中
         "\xEF\xBB\xBF"
         "A \xF0\x9F\x98\x80 D6D0 ",
         L""},
        {"LoneSurrogate", "A" + std::string(half, zentab::EncodeScalar(0xD83D, half)),
         "\xEF\xBB\xBF"
         "A \xEF\xBF\xBD",
         FormatText(IDS_EXPORT_REPLACED, L"1")},
    };
    for (const auto& c : cases) {
        m_prompts.boxes.clear();
        CCodeDocument& document = const_cast<CCodeDocument&>(Main().Document());
        document.SetText(c.text);
        std::wstring path = m_folder.Path(L"codes.txt");
        m_prompts.chosenPath = path;
        Command(ID_EXPORT_CODES);
        EXPECT_EQ(TempFolder::Read(path), c.file) << c.name;
        if (c.message.empty()) {
            EXPECT_TRUE(m_prompts.boxes.empty()) << c.name;
        } else {
            ASSERT_EQ(m_prompts.boxes.size(), 1u) << c.name;
            EXPECT_EQ(m_prompts.boxes[0].wideText, c.message) << c.name;
        }
    }
}

// The codes come from the window's owner, not from what the codes box holds.
TEST_F(FileCommands, ExportTakesTheOwnersCodes) {
    SetCharacters("A");
    std::string codes = Main().Codes();
    SetDlgItemTextW(Main().m_hWnd, IDC_CODES, L"spoiled");
    std::wstring path = m_folder.Path(L"codes.txt");
    m_prompts.chosenPath = path;
    Command(ID_EXPORT_CODES);
    EXPECT_EQ(TempFolder::Read(path), codes);
}

TEST_F(FileCommands, ExportOfEmptyCodesEmptiesTheFile) {
    std::wstring path = m_folder.Path(L"out.txt");
    TempFolder::Write(path, "old codes");
    m_prompts.chosenPath = path;

    Command(ID_EXPORT_CODES);

    bool exists = false;
    EXPECT_EQ(TempFolder::Read(path, &exists), "");
    EXPECT_TRUE(exists);
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// The dialog asked about "out" only; "out.txt" is another file.
TEST_F(FileCommands, ExportAsksBeforeReplacingTheLongerName) {
    SetCharacters("a");
    std::wstring longer = m_folder.Path(L"out.txt");
    TempFolder::Write(longer, "keep");
    m_prompts.chosenPath = m_folder.Path(L"out");

    m_prompts.boxAnswer = IDNO;
    Command(ID_EXPORT_CODES);
    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    // The path as written: lower-cased, with the folder.
    EXPECT_NE(m_prompts.boxes[0].wideText.find(ExportPath(longer)), std::wstring::npos)
        << m_prompts.boxes[0].text;
    EXPECT_EQ(m_prompts.boxes[0].type & MB_TYPEMASK, UINT{MB_YESNO});
    EXPECT_EQ(TempFolder::Read(longer), "keep");

    m_prompts.boxAnswer = IDYES;
    Command(ID_EXPORT_CODES);
    EXPECT_EQ(m_prompts.boxes.size(), 2u);
    EXPECT_EQ(TempFolder::Read(longer), Text(IDC_CODES));
}

TEST_F(FileCommands, ExportAsksNothingMoreWhenTheNameIsKept) {
    SetCharacters("a");
    std::wstring path = m_folder.Path(L"out.txt");
    TempFolder::Write(path, "old");
    m_prompts.chosenPath = m_folder.Path(L"OUT.TXT");

    Command(ID_EXPORT_CODES);

    EXPECT_TRUE(m_prompts.boxes.empty());
    EXPECT_EQ(TempFolder::Read(path), Text(IDC_CODES));
}

TEST_F(FileCommands, ExportToAMissingFolderSaysSo) {
    for (const char* characters : {"a", ""}) {
        SCOPED_TRACE(characters);
        Command(ID_CLEAR_CHARACTERS);
        SetCharacters(characters);
        m_prompts.boxes.clear();
        std::wstring path = m_folder.Path(L"no such folder\\codes.txt");
        m_prompts.chosenPath = path;

        Command(ID_EXPORT_CODES);

        ASSERT_EQ(m_prompts.boxes.size(), 1u);
        EXPECT_NE(m_prompts.boxes[0].wideText.find(ExportPath(path)), std::wstring::npos)
            << m_prompts.boxes[0].text;
        // The system's reason follows the file's name.
        EXPECT_GT(m_prompts.boxes[0].wideText.size(), path.size() + 12);
        EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
    }
}

// The export puts its file in place whole: over an old file nothing else is
// left in the folder, and where no file can replace the target (here a
// folder of that name) the target stays and the message is the one for a
// file that cannot be created.
TEST_F(FileCommands, ExportReplacesTheOldFileWholeAndLeavesNothingBeside) {
    SetCharacters("A中");
    std::wstring path = m_folder.Path(L"out.txt");
    TempFolder::Write(path, "old codes that are longer than the new ones");
    m_prompts.chosenPath = path;

    Command(ID_EXPORT_CODES);

    EXPECT_TRUE(m_prompts.boxes.empty());
    EXPECT_EQ(TempFolder::Read(path), Text(IDC_CODES));
    EXPECT_EQ(m_folder.Names(), std::vector<std::wstring>{L"out.txt"});
}

TEST_F(FileCommands, ExportOntoAFolderKeepsItAndSaysTheFileCannotBeCreated) {
    SetCharacters("A中");
    std::wstring path = m_folder.Folder(L"out.txt");
    m_prompts.chosenPath = path;

    Command(ID_EXPORT_CODES);

    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    std::wstring expected = FormatText(IDS_CREATE_ERROR, path) + L"\n";
    EXPECT_EQ(m_prompts.boxes[0].wideText.substr(0, expected.size()), expected)
        << m_prompts.boxes[0].text;
    EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
    EXPECT_EQ(m_folder.Names(), std::vector<std::wstring>{L"out.txt"});
    DWORD attributes = GetFileAttributesW(path.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

// Another program holds the old file open: the message says that the replace
// failed, with the system's reason, and nothing is left beside the old file.
TEST_F(FileCommands, ExportOntoAFileHeldOpenSaysTheReplaceFailed) {
    SetCharacters("A");
    std::wstring path = m_folder.Path(L"out.txt");
    TempFolder::Write(path, "old");
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    m_prompts.chosenPath = path;

    Command(ID_EXPORT_CODES);
    CloseHandle(held);

    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_EQ(m_prompts.boxes[0].wideText, FormatText(IDS_REPLACE_ERROR, path) + L"\n" +
                                               DescribeSystemError(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
    EXPECT_EQ(m_folder.Names(), std::vector<std::wstring>{L"out.txt"});
    EXPECT_EQ(TempFolder::Read(path), "old");
}

TEST_F(FileCommands, CancelledExportWritesNothing) {
    SetCharacters("a");
    m_prompts.chosenPath.clear();

    Command(ID_EXPORT_CODES);

    bool exists = true;
    TempFolder::Read(m_folder.Path(L".txt"), &exists);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// Names that code page 936 cannot write: Cyrillic, Thai and an emoji.
const wchar_t kForeignName[] = L"\u041A\u043E\u0434\u044B \u0E44\u0E17\u0E22 \U0001F600";

TEST_F(FileCommands, NamesOutsideCodePage936ImportAndExport) {
    std::wstring in = m_folder.Path(std::wstring(kForeignName) + L".txt");
    TempFolder::Write(in, Cp936("中"));
    m_prompts.chosenPath = in;
    Command(ID_IMPORT_TEXT);
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中\r\n"));

    std::wstring folder = m_folder.Folder(kForeignName);
    m_prompts.chosenPath = folder + L"\\" + kForeignName;
    Command(ID_EXPORT_CODES);
    EXPECT_EQ(TempFolder::Read(m_prompts.chosenPath + L".txt"), Text(IDC_CODES));
    EXPECT_TRUE(m_prompts.boxes.empty()) << m_prompts.boxes[0].text;
}

// Longer than the 259 characters of the classic limit. (Wine's own file
// dialogs overrun a buffer of that size, so the path is given here.)
TEST_F(FileCommands, PathsOfAnyLengthImportAndExport) {
    std::wstring folder = m_folder.Folder(std::wstring(100, L'a'));
    std::wstring deeper = folder + L"\\" + std::wstring(100, L'b');
    ASSERT_TRUE(CreateDirectoryW(SystemPath(deeper).c_str(), nullptr));
    std::wstring in = deeper + L"\\" + std::wstring(60, L'c') + L".txt";
    ASSERT_GT(in.size(), 259u);
    TempFolder::Write(in, "long");
    m_prompts.chosenPath = in;
    Command(ID_IMPORT_TEXT);
    EXPECT_EQ(Text(IDC_CHARACTERS), "long\r\n");

    m_prompts.chosenPath = deeper + L"\\" + std::wstring(60, L'D');
    Command(ID_EXPORT_CODES);
    EXPECT_EQ(TempFolder::Read(deeper + L"\\" + std::wstring(60, L'd') + L".txt"), Text(IDC_CODES));
    EXPECT_TRUE(m_prompts.boxes.empty()) << m_prompts.boxes[0].text;
}

class TooLargeText : public FileCommands {
protected:
    void ExpectRefusedAndKept(const std::string& characters, const std::string& codes) {
        ASSERT_EQ(m_prompts.boxes.size(), 1u);
        EXPECT_EQ(m_prompts.boxes[0].text, LoadStringResource(IDS_TEXT_TOO_LARGE));
        EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
        EXPECT_EQ(Text(IDC_CHARACTERS), characters);
        EXPECT_EQ(Text(IDC_CODES), codes);
        EXPECT_EQ(Main().Characters(), characters);
        EXPECT_EQ(Main().Codes(), codes);
    }
};

// A sparse file: its size is known at once, and no byte of it is read.
TEST_F(TooLargeText, ImportOfAFileLargerThanTheProgramHoldsIsRefused) {
    SetCharacters("old");
    std::string codes = Text(IDC_CODES);
    std::wstring path = m_folder.Path(L"huge.txt");
    {
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size{};
        size.QuadPart = 3ll << 30;
        ASSERT_TRUE(SetFilePointerEx(handle, size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(handle));
        CloseHandle(handle);
    }
    m_prompts.chosenPath = path;

    Command(ID_IMPORT_TEXT);

    ExpectRefusedAndKept("old", codes);
}

// Line ends grow a text as it is read: a file within the limit whose text is not.
TEST_F(TooLargeText, ImportWhoseLinesGrowPastTheLimitIsRefused) {
    SetCharacters("old");
    std::string codes = Text(IDC_CODES);
    Inside().SetMaxText(12);
    std::wstring path = m_folder.Path(L"lines.txt");
    TempFolder::Write(path, "a\nb\nc\nd\ne\nf\n");
    m_prompts.chosenPath = path;

    Command(ID_IMPORT_TEXT);

    ExpectRefusedAndKept("old", codes);
}

// Drives the system's next file dialog of this thread as a user would: types
// the path into its name box and presses its OK button, from a timer that
// runs in the dialog's own loop.
class SystemDialogAnswer {
public:
    explicit SystemDialogAnswer(const std::wstring& path) {
        s_path = path;
        s_answered = false;
        m_timer = SetTimer(nullptr, 0, 50, &Answer);
    }
    ~SystemDialogAnswer() { KillTimer(nullptr, m_timer); }
    bool Answered() const { return s_answered; }

private:
    // The file name box of the system's Explorer-style dialogs.
    static constexpr int kNameBox = cmb13;

    static BOOL CALLBACK Find(HWND window, LPARAM found) {
        if (!IsWindowVisible(window) || !GetDlgItem(window, kNameBox))
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    static void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &Find, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog)
            return;
        KillTimer(nullptr, timer);
        SetDlgItemTextW(dialog, kNameBox, s_path.c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        s_answered = true;
    }

    static inline std::wstring s_path;
    static inline bool s_answered = false;
    UINT_PTR m_timer;
};

class SystemFileDialogs : public FileCommands {
protected:
    void SetUp() override {
        FileCommands::SetUp();
        m_prompts.realFileDialogs = true;
    }
    void ImportThroughTheDialog(const std::wstring& path) {
        SystemDialogAnswer answer(path);
        Command(ID_IMPORT_TEXT);
        EXPECT_TRUE(answer.Answered());
    }
    void ExportThroughTheDialog(const std::wstring& path) {
        SystemDialogAnswer answer(path);
        Command(ID_EXPORT_CODES);
        EXPECT_TRUE(answer.Answered());
    }
};

TEST_F(SystemFileDialogs, TakeNamesOutsideCodePage936) {
    std::wstring in = m_folder.Path(std::wstring(kForeignName) + L".txt");
    TempFolder::Write(in, Cp936("中"));
    ImportThroughTheDialog(in);
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中\r\n"));

    std::wstring out = m_folder.Folder(L"Out") + L"\\" + kForeignName;
    ExportThroughTheDialog(out);
    EXPECT_EQ(TempFolder::Read(out + L".txt"), Text(IDC_CODES));
    EXPECT_TRUE(m_prompts.boxes.empty()) << m_prompts.boxes[0].text;
}

// A drop as the shell makes it: a DROPFILES block with the wide paths, each
// ended by a zero, and one more zero at the end.
HDROP DropOf(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& path : paths) list += path + L'\0';
    list += L'\0';
    size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(drop + 1, list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

class DroppedFiles : public FileCommands {
protected:
    void Drop(const std::vector<std::wstring>& paths) {
        SendMessageW(Main().m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(paths)), 0);
        PumpMessages();
    }
};

// The same function as Import: its line rules, and its messages.
TEST_F(DroppedFiles, OneIsImportedAsImportDoesIt) {
    EXPECT_TRUE(GetWindowLongW(Main().m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    std::wstring path = m_folder.Path(std::wstring(kForeignName) + L".txt");
    TempFolder::Write(path, Cp936("中\nA"));

    Drop({path});

    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中\r\nA\r\n"));
    EXPECT_EQ(Text(IDC_CODES), "D6D0 \r\nA\r\n");
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// The characters box, a rich edit, takes a drop of files itself; it hands
// them to the window, and inserts nothing of its own.
TEST_F(DroppedFiles, OnTheCharactersBoxIsImportedToo) {
    std::wstring path = m_folder.Path(L"box.txt");
    TempFolder::Write(path, Cp936("中"));
    SendMessageW(Control(IDC_CHARACTERS), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({path})),
                 0);
    PumpMessages();
    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中\r\n"));
}

TEST_F(DroppedFiles, OfSeveralOnlyTheFirstIsImported) {
    std::wstring first = m_folder.Path(L"first.txt");
    std::wstring second = m_folder.Path(L"second.txt");
    TempFolder::Write(first, "1");
    TempFolder::Write(second, "2");

    Drop({first, second});

    EXPECT_EQ(Text(IDC_CHARACTERS), "1\r\n");
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(DroppedFiles, AFolderOrAMissingFileIsAFailedImport) {
    SetCharacters("old");
    std::string codes = Text(IDC_CODES);
    Drop({m_folder.Folder(L"folder")});
    Drop({m_folder.Path(L"missing.txt")});

    ASSERT_EQ(m_prompts.boxes.size(), 2u);
    for (const FakePrompts::Box& box : m_prompts.boxes) EXPECT_EQ(box.text, Cp936("文本导入错误"));
    EXPECT_EQ(Text(IDC_CHARACTERS), "old");
    EXPECT_EQ(Text(IDC_CODES), codes);
}

// The codes, not the text, are what the window cannot hold: refused by
// import and by a drop alike, before anything is read into the boxes.
TEST_F(TooLargeText, ImportOrDropOfATextWhoseCodesAreTooLargeIsRefused) {
    SetCharacters("old");
    std::string codes = Text(IDC_CODES);
    std::wstring path = m_folder.Path(L"codes.txt");
    TempFolder::Write(path, Cp936("中中中"));  // "5448 5448 5448 \r\n", 17 bytes
    Inside().SetMaxCodes(16);
    m_prompts.chosenPath = path;
    Command(ID_IMPORT_TEXT);
    ExpectRefusedAndKept("old", codes);

    m_prompts.boxes.clear();
    SendMessageW(Main().m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({path})), 0);
    PumpMessages();
    ExpectRefusedAndKept("old", codes);
}

// "Open with" quotes the path; a user may type one with spaces unquoted.
class CommandLine : public FileCommands {
protected:
    CommandLine() { m_createInSetUp = false; }
    void TearDown() override {
        TestApp().m_commandLine.clear();
        FileCommands::TearDown();
    }
    void StartWith(const std::wstring& commandLine) {
        TestApp().m_commandLine = commandLine;
        CreateMainWindow();
    }
};

TEST_F(CommandLine, NamedFileIsImportedAtTheStart) {
    for (bool quoted : {true, false}) {
        SCOPED_TRACE(quoted);
        std::wstring path = m_folder.Path(L"\u6587\u672C with spaces.txt");
        TempFolder::Write(path, Cp936("中"));
        StartWith(quoted ? L"\"" + path + L"\"" : path);
        EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中\r\n"));
        EXPECT_EQ(Text(IDC_CODES), "5448 \r\n");
        CloseMainWindow();
    }
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// The file did not come from the user's own choice a moment ago, so the
// message names it and says why it cannot be read; the program runs empty.
TEST_F(CommandLine, UnreadableFileIsNamedWithTheReasonAndTheProgramRunsEmpty) {
    const std::wstring locked = m_folder.Path(L"locked.txt");
    TempFolder::Write(locked, "x");
    HANDLE held = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const struct {
        const char* name;
        std::wstring path;
        std::wstring message;
    } cases[] = {
        {"missing", m_folder.Path(L"missing.txt"),
         FormatText(IDS_OPEN_ERROR, m_folder.Path(L"missing.txt")) + L"\n" +
             DescribeSystemError(ERROR_FILE_NOT_FOUND)},
        {"missing folder", m_folder.Path(L"no\\missing.txt"),
         FormatText(IDS_OPEN_ERROR, m_folder.Path(L"no\\missing.txt")) + L"\n" +
             DescribeSystemError(ERROR_PATH_NOT_FOUND)},
        {"folder", m_folder.Folder(L"folder"),
         FormatText(IDS_OPEN_FOLDER_ERROR, m_folder.Path(L"folder"))},
        {"locked", locked,
         FormatText(IDS_OPEN_ERROR, locked) + L"\n" + DescribeSystemError(ERROR_SHARING_VIOLATION)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.boxes.clear();
        StartWith(L"\"" + c.path + L"\"");
        ASSERT_EQ(m_prompts.boxes.size(), 1u);
        EXPECT_EQ(m_prompts.boxes[0].wideText, c.message);
        EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
        EXPECT_TRUE(IsWindow(Main().m_hWnd));
        EXPECT_EQ(Text(IDC_CHARACTERS), "");
        EXPECT_EQ(Text(IDC_CODES), "");
        CloseMainWindow();
    }
    CloseHandle(held);
}

// The window's own limit, not a lowered one: refused before the text reaches
// either box, so the program starts empty with one message.
TEST_F(CommandLine, AFileWhoseCodesAreTooLargeIsRefusedAtTheStart) {
    const DWORD utf8 = static_cast<DWORD>(zentab::CodeType::Utf8);
    const DWORD binary = static_cast<DWORD>(zentab::Radix::Binary);
    WriteSetting(L"type", REG_DWORD, &utf8, sizeof(utf8));
    WriteSetting(L"sys", REG_DWORD, &binary, sizeof(binary));
    // 2.5 million Chinese characters of 28 bytes of codes each: 70 MB.
    std::string text;
    for (int i = 0; i < 2500000; ++i) text += "\xD6\xD0";
    ASSERT_GT(text.size() / 2 * 28, CCodeDialog::kMaxCodes);
    std::wstring path = m_folder.Path(L"large.txt");
    TempFolder::Write(path, text);
    StartWith(L"\"" + path + L"\"");
    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_EQ(m_prompts.boxes[0].text, LoadStringResource(IDS_TEXT_TOO_LARGE));
    EXPECT_TRUE(IsWindow(Main().m_hWnd));
    EXPECT_EQ(Text(IDC_CHARACTERS), "");
    EXPECT_EQ(Text(IDC_CODES), "");
    EXPECT_EQ(Main().Characters(), "");
    EXPECT_TRUE(IsChecked(IDC_TYPE_UTF8));
}

}  // namespace
