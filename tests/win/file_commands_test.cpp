// Import and export: the line rules, the name rule, and the commands on real
// files in a temporary folder, with the file dialogs answered by the test.
#include "harness.h"
// After windows.h, which it needs.
#include <commdlg.h>

#include "app/export_name.h"
#include "app/text_import.h"
#include "res/resource.h"
#include "temp_folder.h"
#include "win/file_dialog.h"

namespace {

struct LinesCase {
    const char* name;
    std::string file;
    std::string text;
};
void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.name;
}

// Rules shown by the cases: LF or CR LF ends a line and comes out as CR LF; a CR without LF after
// it is kept; an unfinished last line gets an end; \032 (Ctrl-Z) stops the reading; zero bytes are
// dropped. So "a\r\r\nb" keeps the first CR, takes CR LF as one end and closes "b", giving
// "a\r\r\nb\r\n".
const LinesCase kLinesCases[] = {
    {"Empty", "", ""},
    {"LastLineWithoutEnd", "ab\nde", "ab\r\nde\r\n"},
    {"CrLfIsOneEnd", "ab\r\n", "ab\r\n"},
    {"LoneCrStays", "a\rb\n", "a\rb\r\n"},
    {"CrAtTheEndStays", "ab\r", "ab\r\r\n"},
    {"CrBeforeCrLf", "a\r\r\nb", "a\r\r\nb\r\n"},
    {"EmptyLines", "\n\r\n\n", "\r\n\r\n\r\n"},
    {"CtrlZEndsTheFile", "ab\ncd\032ef\n", "ab\r\ncd\r\n"},
    {"CtrlZFirst", "\032ab", ""},
    {"CrBeforeCtrlZStays", "a\r\032", "a\r\r\n"},
    {"ZeroBytesLeftOut", std::string("a\0b\n", 4), "ab\r\n"},
    {"ChineseBytesUnchanged", "\xD6\xD0\n\x81\x40\xFF", "\xD6\xD0\r\n\x81\x40\xFF\r\n"},
};

class ImportLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ImportLines, GiveTheCharacterText) {
    EXPECT_EQ(TextModeText(GetParam().file), GetParam().text);
}

// The file arrives in pieces; a line end split across two must count once.
TEST_P(ImportLines, GiveTheSameTextInAnyPieces) {
    const std::string& file = GetParam().file;
    // Splits at 0 and at the full size hand over an empty piece. For "ab\r\n" the split at 3
    // leaves CR in the first piece and LF in the second, which must still give one line end.
    for (size_t split = 0; split <= file.size(); ++split) {
        // The lines object carries state from piece to piece, so both objects are new for each
        // split.
        CharacterText text;
        TextModeLines lines(text);
        lines.Add(std::string_view(file).substr(0, split));
        lines.Add(std::string_view(file).substr(split));
        // Only now is it known that no more bytes follow, so a last line such as "de" gets its end
        // here.
        lines.Finish();
        EXPECT_EQ(text, GetParam().text) << "split at " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ImportLines, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    std::string chosen;
    std::string path;
};
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

// Capital ASCII letters are lowered over the whole path, then ".txt" is added unless the last
// three characters are already "txt"; no dot is asked for, so "mytxt" stays. "notes.text" ends in
// "ext" and becomes "notes.text.txt".
const NameCase kNameCases[] = {
    {"Appended", "codes", "codes.txt"},
    {"LowerCased", "Codes.TXT", "codes.txt"},
    {"OtherExtension", "notes.text", "notes.text.txt"},
    {"EndsInTxt", "mytxt", "mytxt"},
    {"WholePath", "C:\\Work\\Out", "c:\\work\\out.txt"},
    // 81 41 and 81 5A are characters whose second byte is a capital letter.
    {"SecondBytesStay", "\x81\x41X\x81\x5A", "\x81\x41x\x81\x5A.txt"},
    // 81 74 ends in the byte of 't', but "xt" after it is not "txt".
    {"TxtAfterATwoByteCharacter", "a\x81tXT", "a\x81txt.txt"},
    {"FullWidthLettersStay", "\xA3\xD4\xA3\xD8\xA3\xD4", "\xA3\xD4\xA3\xD8\xA3\xD4.txt"},
};

class ExportNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExportNames, FollowTheRule) {
    EXPECT_EQ(ExportPath(GetParam().chosen), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Names, ExportNames, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Records which dialog was asked for, and answers it as FakePrompts does.
class DialogPrompts : public FakePrompts {
public:
    // Both records are made before the base class answers, so a cancelled dialog is recorded too.
    INT_PTR RunFileDialog(CFileDialog& dialog) override {
        openDialogs.push_back(dialog.IsOpenDialog());
        flags.push_back(dialog.Flags());
        return FakePrompts::RunFileDialog(dialog);
    }
    // Hides the base class's list of the same name; the base call in RunFileDialog fills that one
    // as well.
    std::vector<bool> openDialogs;
    std::vector<DWORD> flags;
};

class FileCommands : public MainWindowTest {
protected:
    void Command(int id) {
        SendMessageW(Main().m_hWnd, WM_COMMAND, id, 0);
        PumpMessages();
    }
    // Adds to what the box holds, since TypeText sends characters without clearing first.
    void SetCharacters(const std::string& utf8) {
        TypeText(Control(IDC_CHARACTERS), utf8);
        PumpMessages();
    }

    // Google Test builds these before SetUp opens the main window and destroys them after TearDown
    // has closed it, so the prompts are there for the window's whole life.
    TempFolder m_folder;
    DialogPrompts m_prompts;
};

TEST_F(FileCommands, ImportReplacesTheTextAndConverts) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    SetCharacters("old");
    std::string path = m_folder.Path("in.txt");
    // The file's bytes are D6 D0 0A 41; the import makes the LF a CR LF and gives the last line an
    // end.
    TempFolder::Write(path, Cp936("中\nA"));
    m_prompts.chosenPath = path;

    Command(ID_IMPORT_TEXT);

    EXPECT_EQ(Text(IDC_CHARACTERS), Cp936("中\r\nA\r\n"));
    // Line ends and letters have no GBK code and stand as they are.
    EXPECT_EQ(Text(IDC_CODES), "D6D0 \r\nA\r\n");
    ASSERT_EQ(m_prompts.openDialogs, std::vector<bool>{true});
    EXPECT_EQ(m_prompts.fileDialogFilters[0], Cp936("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"));
    EXPECT_EQ(m_prompts.flags[0] & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              DWORD{OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT});
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(FileCommands, ImportOfAnEmptyFileEmptiesBothBoxes) {
    SetCharacters("old");
    std::string path = m_folder.Path("empty.txt");
    TempFolder::Write(path, "");
    m_prompts.chosenPath = path;

    Command(ID_IMPORT_TEXT);

    EXPECT_EQ(Text(IDC_CHARACTERS), "");
    EXPECT_EQ(Text(IDC_CODES), "");
}

TEST_F(FileCommands, CancelledImportChangesNothing) {
    SetCharacters("old");
    std::string codes = Text(IDC_CODES);
    // FakePrompts answers IDCANCEL when the path is empty.
    m_prompts.chosenPath.clear();

    Command(ID_IMPORT_TEXT);

    EXPECT_EQ(Text(IDC_CHARACTERS), "old");
    EXPECT_EQ(Text(IDC_CODES), codes);
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(FileCommands, ImportOfAFileThatCannotBeOpenedSaysSo) {
    SetCharacters("old");
    m_prompts.chosenPath = m_folder.Path("missing.txt");

    Command(ID_IMPORT_TEXT);

    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_EQ(m_prompts.boxes[0].text, Cp936("文本导入错误"));
    EXPECT_EQ(m_prompts.boxes[0].caption, TestApp().m_appName);
    // The mask leaves the icon bits, so the buttons in the same value do not matter.
    EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONEXCLAMATION});
    EXPECT_EQ(Text(IDC_CHARACTERS), "old");
}

// Linux's memory file of a process opens, but its first bytes cannot be read.
TEST_F(FileCommands, ReadErrorNamesTheFileAndKeepsTheText) {
    SetCharacters("old");
    std::string codes = Text(IDC_CODES);
    // Drive Z: is Wine's usual name for the Linux root, so this case depends on running under
    // Wine.
    m_prompts.chosenPath = "Z:\\proc\\self\\mem";

    Command(ID_IMPORT_TEXT);

    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    EXPECT_NE(m_prompts.boxes[0].text.find("Z:\\proc\\self\\mem"), std::string::npos)
        << m_prompts.boxes[0].text;
    // A failed read is reported apart from a failed open: another text, and the stop icon instead
    // of the exclamation mark.
    EXPECT_NE(m_prompts.boxes[0].text, Cp936("文本导入错误"));
    EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
    EXPECT_EQ(Text(IDC_CHARACTERS), "old");
    EXPECT_EQ(Text(IDC_CODES), codes);
}

TEST_F(FileCommands, ExportWritesExactlyTheCodeText) {
    Click(IDC_TYPE_QUWEI);
    SetCharacters("A丂中");  // 丂 (81 40) is outside GB 2312 and is copied as it is
    std::string codes = Text(IDC_CODES);
    // Makes sure that raw two-byte characters are among the codes, so the comparison with the file
    // covers bytes outside ASCII.
    ASSERT_NE(codes.find("\x81\x40"), std::string::npos) << codes;
    m_prompts.chosenPath = m_folder.Path("Codes");

    Command(ID_EXPORT_CODES);

    // The chosen name "Codes" is written as "codes.txt", lowered and extended by ExportPath's
    // rule.
    EXPECT_EQ(TempFolder::Read(m_folder.Path("codes.txt")), codes);
    ASSERT_EQ(m_prompts.openDialogs, std::vector<bool>{false});
    EXPECT_EQ(m_prompts.fileDialogFilters[0], Cp936("文本文件(*.txt)|*.txt||"));
    EXPECT_EQ(m_prompts.flags[0] & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              DWORD{OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT});
    EXPECT_TRUE(m_prompts.boxes.empty());
}

TEST_F(FileCommands, ExportOfEmptyCodesEmptiesTheFile) {
    std::string path = m_folder.Path("out.txt");
    TempFolder::Write(path, "old codes");
    m_prompts.chosenPath = path;

    Command(ID_EXPORT_CODES);

    // Starts as the opposite of the expected value, so Read has to set it; an empty string alone
    // would not tell an empty file from a missing one.
    bool exists = false;
    EXPECT_EQ(TempFolder::Read(path, &exists), "");
    EXPECT_TRUE(exists);
    EXPECT_TRUE(m_prompts.boxes.empty());
}

// The dialog asked about "out" only; "out.txt" is another file.
TEST_F(FileCommands, ExportAsksBeforeReplacingTheLongerName) {
    SetCharacters("a");
    std::string longer = m_folder.Path("out.txt");
    TempFolder::Write(longer, "keep");
    m_prompts.chosenPath = m_folder.Path("out");

    // IDNO leaves the file alone; the same command answered IDYES then replaces it. The boxes add
    // up over both runs, hence one and then two.
    m_prompts.boxAnswer = IDNO;
    Command(ID_EXPORT_CODES);
    ASSERT_EQ(m_prompts.boxes.size(), 1u);
    // The path as written: lower-cased, with the folder.
    EXPECT_NE(m_prompts.boxes[0].text.find(ExportPath(longer)), std::string::npos)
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
    std::string path = m_folder.Path("out.txt");
    TempFolder::Write(path, "old");
    // Lowering gives out.txt, the name the dialog itself has already asked about, so no further
    // question is due.
    m_prompts.chosenPath = m_folder.Path("OUT.TXT");

    Command(ID_EXPORT_CODES);

    EXPECT_TRUE(m_prompts.boxes.empty());
    EXPECT_EQ(TempFolder::Read(path), Text(IDC_CODES));
}

TEST_F(FileCommands, ExportToAMissingFolderSaysSo) {
    // Run with codes and without, since an empty export must report the missing folder too.
    for (const char* characters : {"a", ""}) {
        SCOPED_TRACE(characters);
        SendMessageW(Main().m_hWnd, WM_COMMAND, ID_CLEAR_CHARACTERS, 0);
        SetCharacters(characters);
        // Emptied so that the count of one below holds for each round.
        m_prompts.boxes.clear();
        std::string path = m_folder.Path("no such folder\\codes.txt");
        m_prompts.chosenPath = path;

        Command(ID_EXPORT_CODES);

        ASSERT_EQ(m_prompts.boxes.size(), 1u);
        EXPECT_NE(m_prompts.boxes[0].text.find(ExportPath(path)), std::string::npos)
            << m_prompts.boxes[0].text;
        // The system's reason follows the file's name.
        EXPECT_GT(m_prompts.boxes[0].text.size(), path.size() + 12);
        EXPECT_EQ(m_prompts.boxes[0].type & MB_ICONMASK, UINT{MB_ICONSTOP});
    }
}

TEST_F(FileCommands, CancelledExportWritesNothing) {
    SetCharacters("a");
    m_prompts.chosenPath.clear();

    Command(ID_EXPORT_CODES);

    bool exists = true;
    TempFolder::Read(m_folder.Path(".txt"), &exists);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(m_prompts.boxes.empty());
}

}  // namespace
