// Runs the built zentab-codes as a script would.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "cli/utf8.h"
#include "render/codepage.h"
#include "render/codes.h"
#include "render/conversion_table.h"
#include "tests/render/test_support.h"

namespace {

// What one run leaves behind, copied out of the files so that a later Run may overwrite them while
// the test still holds this result.
struct Result {
    // The exit code, or -1 when the shell did not exit normally.
    int status;
    std::string out;
    std::string err;
};

// Gives each test a temporary directory of its own. Run keeps the program's input, output and
// messages there under the fixed names "in", "out" and "err", so a test must not use those names
// for data it wants to keep across a Run. Tests that need a pipe or an unusual redirection build
// their command by hand from the same paths.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/zentab-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Only builds the name and creates nothing. The result goes unquoted into shell commands, so
    // names must hold no spaces or shell characters.
    std::string Path(const char* name) const { return dir_ + "/" + name; }

    void WriteFile(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a command reads it. An existing file is replaced, and binary mode keeps CR, LF
        // and NUL as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // `args` go to the shell as they are; `input` is standard input.
    Result Run(const std::string& args, const std::string& input = "") {
        // Written even when the input is empty: the redirection needs a file, and the program then
        // meets the end of input at once instead of waiting on the terminal.
        WriteFile(Path("in"), input);
        // The shell creates and empties "out" and "err" before the program starts, so both belong
        // to this run even when it prints nothing.
        std::string command = std::string(ZENTAB_CODES) + " " + args + " <" + Path("in") + " >" +
                              Path("out") + " 2>" + Path("err");
        int status = std::system(command.c_str());
        // system returns a wait status and not the exit code: on Linux an exit with 2 arrives as
        // 512. WEXITSTATUS means something only after WIFEXITED has said yes.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(Path("out")),
                ReadFile(Path("err"))};
    }

    std::string dir_;
};

// The table's header: the new type's column comes last.
std::string TableHeader() {
    // Ten columns make nine tabs, and a row keeps all nine: a character without a code in some
    // column leaves the cell empty, so tabs follow one another.
    return "char\tascii\tquwei\tgb2312\tbig5\tgbk\tunicode\tutf8\tutf16\tgb18030\n";
}

TEST_F(Cli, RendersRawBytes) {
    // The default case is zone and position: D6 D0 is 214 and 208, less 160 each gives 54 and 48.
    // A character that the chosen type lacks is copied, as B9 FA is for big5. A lead byte at the
    // end of the input gets a zero trail, hence "326:000". The gbk literals are split because the
    // letter A after \xD0 would be read as another hex digit, and the NUL case needs its length of
    // 2 spelled out.
    const struct {
        const char* args;
        std::string input;
        std::string out;
    } cases[] = {
        {"", "A\xD6\xD0\r\n", "A 5448 \r\n"},  // defaults: quwei, dec
        {"--type gbk --radix hex",
         "\xD6\xD0"
         "A\xB9\xFA",
         "D6D0 A B9FA "},
        {"--type=utf16 --radix=bin", "A", "0100000100000000 "},
        {"--type big5", "\xB9\xFA\xD6\xD0", "\xB9\xFA 164:164 "},
        {"--type ascii --radix oct -", std::string("\0\xD6", 2), "000 326:000 "},
        {"--type unicode", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Result result = Run(c.args, c.input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

TEST_F(Cli, ReadsFile) {
    WriteFile(Path("text"), "\xD6\xD0");
    // Standard input holds other text here, so the exact output also shows that a named file is
    // read in its place.
    Result result = Run("--type gbk --radix hex " + Path("text"), "ignored");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "D6D0 ");
}

// Large input is rendered in pieces; the joins must not show.
TEST_F(Cli, LargeInputEqualsWholeRendering) {
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string text;
    while (text.size() < (3u << 20) + 5) {
        unsigned roll = random() % 8;
        // Three rolls in eight give a byte from 0x81 to 0xFE, the lead bytes of code page 936; the
        // others give any byte. The text is thus full of whole and broken pairs, and a join may
        // fall inside one.
        text.push_back(static_cast<char>(roll < 3 ? 0x81 + random() % 0x7E : random() % 256));
    }
    WriteFile(Path("big"), text);
    for (const char* args :
         {"--type quwei --radix hex", "--type big5", "--type utf8 --radix bin"}) {
        SCOPED_TRACE(args);
        std::string expected;
        // The form must say the same as the arguments, with decimal where they name no radix.
        // Arguments that mention neither utf8 nor big5 fall through to quwei in hex, so another
        // set in the loop needs its own branch here.
        const Form form = std::string(args).find("utf8") != std::string::npos
                              ? Form{CodeType::Utf8, Radix::Binary}
                          : std::string(args).find("big5") != std::string::npos
                              ? Form{CodeType::Big5, Radix::Decimal}
                              : Form{CodeType::QuWei, Radix::Hex};
        RenderCodes(text, expected, form);
        Result result = Run(std::string(args) + " " + Path("big"));
        EXPECT_EQ(result.status, 0);
        // Compared as a bool because EXPECT_EQ would print megabytes of codes on a failure.
        EXPECT_TRUE(result.out == expected) << "output differs from rendering the whole text";
    }
}

TEST_F(Cli, Utf8InAndOut) {
    // Copied characters come out as UTF-8 as well: big5 lacks 国 and quwei lacks 丂. The space that
    // parts a copied character from a following code is not put before a plain ASCII letter, so 丂A
    // comes back unchanged.
    const struct {
        const char* args;
        std::string input;
        std::string out;
    } cases[] = {
        {"--utf8", "中A\n", "5448 A\n"},
        {"--utf8 --type big5 --radix hex", "国中°", "国 A4A4 A258 "},
        {"--utf8 --type quwei", "\xEF\xBB\xBF丂A", "丂A"},    // byte-order mark dropped
        {"--utf8 --type unicode --radix hex", "€", "20AC "},  // code page 936 holds € as 0x80
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Result result = Run(c.args, c.input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

TEST_F(Cli, Utf8ErrorsNameTheirPlace) {
    // Columns count characters and not bytes, from 1 on each line: in the fifth case 中 takes three
    // bytes and 😀 four, yet the bad byte after them is at column 3. The message lists the bytes of
    // the broken sequence alone, so the x after \x80 is not in it.
    const struct {
        std::string input;
        const char* where;
        const char* what;
    } cases[] = {
        {"a\n\nb\xFF", "line 3, column 2", "invalid UTF-8 (bytes FF)"},
        {"\xC0\x80", "line 1, column 1", "invalid UTF-8 (bytes C0 80)"},          // overlong
        {"x\xED\xA0\x80", "line 1, column 2", "invalid UTF-8 (bytes ED A0 80)"},  // surrogate
        {"中\xE4\xB8", "line 1, column 2", "invalid UTF-8 (bytes E4 B8)"},        // cut short
        {"ab\n中😀\x80x", "line 2, column 3", "invalid UTF-8 (bytes 80)"},
        // A byte-order mark is not a column.
        {"\xEF\xBB\xBF"
         "ab\xFF",
         "line 1, column 3", "invalid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Result result = Run("--utf8", c.input);
        EXPECT_EQ(result.status, 1);
        // Run redirects a regular file, which is checked before it is rendered, so even the good
        // characters before the error leave no output.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.where), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.what), std::string::npos) << result.err;
    }
}

// Every character renders, whether code page 936 has it or not, and goes out
// as UTF-8; none is refused or dropped, the ones ICU's own conversion would
// drop without a word (U+200B, U+00AD, U+202E, U+FEFF) included.
TEST_F(Cli, Utf8RendersEveryCharacter) {
    // U+1F600 is the surrogate pair D83D DE00, and utf16 shows each unit low byte first: 3DD800DE.
    // In gb18030 the euro sign has the two-byte code A2E3, unlike the single byte 0x80 of code
    // page 936.
    const struct {
        const char* args;
        std::string input;
        std::string out;
    } cases[] = {
        {"--utf8 --type unicode --radix hex", "A😀中한\u200B\u00AD\u202E\uFEFF",
         "0041 01F600 4E2D D55C 200B 00AD 202E FEFF "},
        {"--utf8 --type gbk --radix hex", "A😀中", "A 😀 D6D0 "},
        {"--utf8 --type utf16 --radix hex", "😀", "3DD800DE "},
        {"--utf8 --type gb18030 --radix hex", "€😀𠮷䶮", "A2E3 9439FC36 9534B235 FE9F "},
        {"--utf8 --type big5 --radix hex", "한中", "한 A4A4 "},
        {"--utf8 --type quwei", "e\u0301", "e \u0301"},  // two characters, the accent copied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Result result = Run(c.args, c.input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

// A GB 18030 text goes through the byte mode whole: its four-byte codes are
// characters, and copied ones come out as they went in.
TEST_F(Cli, ByteModeTakesFourByteCodes) {
    // Eleven bytes for four characters. For 94 39 FC 36, the distance from 90 30 81 30, the code
    // of U+10000, is 4*12600 + 9*1260 + 123*10 + 6 = 62976, which is 0xF600 and so gives U+1F600.
    const std::string text = "A\x94\x39\xFC\x36\xD6\xD0\x95\x34\xB2\x35";  // A😀中𠮷
    Result gbk = Run("--type gbk --radix hex", text);
    EXPECT_EQ(gbk.out, "A \x94\x39\xFC\x36 D6D0 \x95\x34\xB2\x35");
    Result unicode = Run("--type unicode --radix hex", text);
    EXPECT_EQ(unicode.out, "0041 01F600 4E2D 020BB7 ");
    Result utf8 = Run("--type utf8 --radix hex --utf8", "A😀中𠮷");
    EXPECT_EQ(utf8.out, "41 F09F9880 E4B8AD F0A0AEB7 ");
    // The codes just rendered, decoded again, must give the very bytes they came from.
    Result decoded = Run("--decode --type unicode --radix hex", "0041 01F600 4E2D 020BB7");
    EXPECT_EQ(decoded.out, text);
    // The five cells from ascii to gbk stay empty: the character has a code only in the last four
    // columns.
    Result table = Run("--table --radix hex", "\x94\x39\xFC\x36");
    EXPECT_EQ(table.out,
              TableHeader() + "\x94\x39\xFC\x36\t\t\t\t\t\t01F600\tF09F9880\t3DD800DE\t9439FC36\n");
    // ED A0 80 has the shape of a three-byte sequence but would stand for the surrogate U+D800, so
    // it is no code of a character.
    Result surrogate = Run("--decode --type utf8 --radix hex --utf8", "EDA080");
    EXPECT_EQ(surrogate.status, 1);
    EXPECT_NE(surrogate.err.find("\"EDA080\" is not a utf8 code"), std::string::npos)
        << surrogate.err;
}

// The UTF-8 mode streams too: pieces of UTF-8 cut anywhere, and the codes
// written back as UTF-8, give what converting the whole text would.
TEST_F(Cli, LargeUtf8InputEqualsWholeRendering) {
    const auto& table = codepage::ConversionTable::Get();
    std::mt19937 random(8);
    std::string text;  // code page 936, defined characters only
    while (text.size() < (1u << 20) + 5) {
        unsigned lead = 0x81 + random() % 0x7E, trail = random() % 256;
        if (random() % 3 == 0) {
            // A third of the turns add an ASCII byte. The others add a pair only if the table
            // defines it: an undefined one would not survive the way into UTF-8, and the expected
            // codes would then describe another text.
            text.push_back(static_cast<char>(random() % 0x80));
        } else if (table.Pair(lead, trail).unit != u'?') {
            text.push_back(static_cast<char>(lead));
            text.push_back(static_cast<char>(trail));
        }
    }
    // Serves both ends of the comparison: it makes the program's input, and it converts the
    // expected codes, which hold copied characters wherever big5 has no code.
    auto toUtf8 = [](const std::string& cp936) {
        std::u16string wide;
        std::string utf8;
        codepage::Cp936ToUtf16(cp936, wide);
        Utf16ToUtf8(wide, utf8);
        return utf8;
    };
    WriteFile(Path("big"), toUtf8(text));
    std::string codes;
    RenderCodes(text, codes, {CodeType::Big5, Radix::Hex});
    // A file, checked before it is rendered, then the same through a pipe.
    Result file = Run("--utf8 --type big5 --radix hex " + Path("big"));
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_TRUE(file.out == toUtf8(codes)) << "output differs from rendering the whole text";
    // Through cat, standard input is a pipe and cannot be rewound, so the program has to render as
    // it reads. The status of a pipeline is that of its last command, here the program.
    std::string command = "cat " + Path("big") + " | " + ZENTAB_CODES +
                          " --utf8 --type big5 --radix hex >" + Path("out");
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(ReadFile(Path("out")) == toUtf8(codes));
}

TEST_F(Cli, HelpAndVersion) {
    Result help = Run("--help");
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 can match only at the start, so this asks whether the text begins so.
    EXPECT_EQ(help.out.rfind("Usage: zentab-codes", 0), 0u);
    EXPECT_NE(help.out.find("--table"), std::string::npos);
    EXPECT_NE(help.out.find("--decode"), std::string::npos);
    EXPECT_EQ(help.err, "");

    Result version = Run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("zentab-codes ", 0), 0u);
    // The program's version, then the Unicode data's on a line of its own.
    const std::size_t line = version.out.find('\n');
    // 13 is the length of "zentab-codes ". From there on, the first character that is neither a
    // digit nor a dot must be the line's end. The second line is held to the same, its number
    // starting 14 past that line end.
    EXPECT_EQ(version.out.find_first_not_of("0123456789.", 13), line) << version.out;
    EXPECT_EQ(version.out.substr(line + 1, 13), "Unicode data ");
    EXPECT_EQ(version.out.find_first_not_of("0123456789.", line + 14), version.out.size() - 1)
        << version.out;
    EXPECT_EQ(version.out.back(), '\n');
}

// Every output is checked: a full disk fails the run.
TEST_F(Cli, WriteFailureFailsTheRun) {
    for (const char* args : {"--help", "--version", "--type gbk", "--utf8", "--table",
                             "--decode --type gbk --radix hex"}) {
        SCOPED_TRACE(args);
        // In the text modes these are four ASCII letters and digits, and for the decoder one whole
        // gbk code, so the input is good in each mode and only the write can fail. /dev/full
        // refuses writes as a full disk does; with output this short, a buffering program may
        // learn of it only at the final flush.
        WriteFile(Path("in"), "D6D0");
        std::string command = std::string(ZENTAB_CODES) + " " + args + " <" + Path("in") +
                              " >/dev/full 2>" + Path("err");
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(ReadFile(Path("err")).find("cannot write"), std::string::npos);
    }
}

// A file is checked whole before anything is written; from a pipe the run
// writes as it goes and stops at the first error, as iconv does.
TEST_F(Cli, BadInputWritesNothingFromAFile) {
    // Each input is good up to its end and bad there, so the pipe's output shows how far the run
    // came. "D6D" is one digit short of a gbk code in hex.
    const struct {
        const char* args;
        std::string input;
        std::string streamed;  // what a pipe gets before the error
    } cases[] = {
        {"--utf8 --type gbk --radix hex", std::string(100000, 'a') + "中\xFF",
         std::string(100000, 'a') + " D6D0 "},
        {"--utf8 --type unicode --radix hex", "中\n\xFF", "4E2D 000A "},
        {"--table --utf8", "中\xC0",
         TableHeader() + "中\t214:208\t5448\t086:080\t164:164\t214:208\t078:045\t228:184:173\t045:"
                         "078\t214:208\n"},
        {"--decode --type gbk --radix hex", "D6D0 B9FA\n\nD6D", "\xD6\xD0\xB9\xFA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        WriteFile(Path("text"), c.input);
        Result file = Run(std::string(c.args) + " " + Path("text"));
        EXPECT_EQ(file.status, 1);
        // Not even the table's header may appear.
        EXPECT_EQ(file.out, "");
        EXPECT_NE(file.err.find(Path("text") + ": line "), std::string::npos) << file.err;

        std::string command = "cat " + Path("text") + " | " + ZENTAB_CODES + " " + c.args + " >" +
                              Path("out") + " 2>" + Path("err");
        int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_TRUE(ReadFile(Path("out")) == c.streamed);
        EXPECT_NE(ReadFile(Path("err")).find("standard input: line "), std::string::npos);
    }
}

TEST_F(Cli, TableAndDecode) {
    // The codes of 中 follow from one another: zone and position 36 30 in hex, plus 20 each is 56
    // 50 for gb2312, plus A0 each is D6 D0 for gbk. The letter A has no cell filled in the
    // double-byte columns, nor in gb18030.
    Result table = Run("--table --radix hex", "A\xD6\xD0");
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, TableHeader() +
                             "A\t41\t\t\t\t\t0041\t41\t4100\t\n"
                             "\xD6\xD0\tD6:D0\t3630\t5650\tA4A4\tD6D0\t4E2D\tE4B8AD\t2D4E\tD6D0\n");
    Result byDefault = Run("--table", "\xD6\xD0");  // decimal, as everywhere
    EXPECT_NE(byDefault.out.find("\t5448\t"), std::string::npos) << byDefault.out;

    // Lower-case digits are taken too, and the blanks and line ends between codes do not reach the
    // output.
    Result decode = Run("--decode --utf8 --type=big5 --radix=hex", "A4A4 a440\n");
    EXPECT_EQ(decode.status, 0) << decode.err;
    EXPECT_EQ(decode.out, "中一");
    // The way back from zone and position: 16 and 01 plus 160 each are 176 and 161, the bytes B0
    // A1.
    Result quwei = Run("--decode", "1601 5448");  // quwei, dec by default
    EXPECT_EQ(quwei.out, "\xB0\xA1\xD6\xD0");
}

TEST_F(Cli, ArgumentErrors) {
    // Unknown options, missing or unknown values, a second file name, and options that exclude
    // each other in either order. These exit with 2, while failures in reading, converting or
    // writing exit with 1.
    for (const char* args : {"--bogus", "-t", "--type", "--type klingon", "--radix=16", "--radix",
                             "a b", "--type gbk --radix", "--table --type gbk", "--table --decode",
                             "--decode --table", "--decode --type klingon", "--table --radix"}) {
        SCOPED_TRACE(args);
        Result result = Run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        std::size_t firstLine = result.err.find('\n');
        // Must stop the test here: npos + 1 is 0, so without a line end the last check below would
        // accept a usage text at the very start.
        ASSERT_NE(firstLine, std::string::npos);
        EXPECT_EQ(result.err.rfind("zentab-codes: ", 0), 0u) << result.err;
        EXPECT_EQ(result.err.find("Usage: zentab-codes"), firstLine + 1) << result.err;
    }
}

TEST_F(Cli, UnreadableFile) {
    Result missing = Run(Path("missing"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(Path("missing")), std::string::npos);
    EXPECT_NE(missing.err.find("No such file"), std::string::npos) << missing.err;

    // On Linux a directory can be opened for reading and fails only at the first read, so this
    // takes another path than the missing file.
    Result directory = Run(dir_);
    EXPECT_EQ(directory.status, 1);
    EXPECT_NE(directory.err.find(dir_), std::string::npos) << directory.err;
    EXPECT_EQ(directory.out, "");
}

}  // namespace

// A script may hand over standard input after reading from it itself: the
// run starts where the input stands, also when a file is checked first.
TEST_F(Cli, StandardInputStartsWhereItStands) {
    const struct {
        const char* args;
        std::string input;
        std::string out;
    } cases[] = {
        {"--utf8", "header 1601\nA中", "A 5448 "},
        {"--decode --utf8", "header\n5448", "中"},
        {"--type gbk --radix hex", "header\nA", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        WriteFile(Path("text"), c.input);
        // The braces let read and the program share one open file. read leaves the offset just
        // after the first line, and the program must go on from there; if it went back to the
        // file's start after checking, the header would show up in the output.
        const std::string command = "{ read -r header; " + std::string(ZENTAB_CODES) + " " +
                                    c.args + "; } <" + Path("text") + " >" + Path("out") + " 2>" +
                                    Path("err");
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << ReadFile(Path("err"));
        EXPECT_EQ(ReadFile(Path("out")), c.out);
    }
}

// A token that no group can be is refused at once, even when it never ends.
TEST_F(Cli, AnEndlessTokenIsRefused) {
    // /dev/zero gives NUL bytes without end and without a separator. If the program kept on
    // reading, timeout would stop it and return 124 and not 1.
    const std::string command = "timeout 60 " + std::string(ZENTAB_CODES) +
                                " --decode /dev/zero >" + Path("out") + " 2>" + Path("err");
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    const std::string err = ReadFile(Path("err"));
    EXPECT_EQ(err.rfind("zentab-codes: /dev/zero: line 1, column 1: \"\\x00\\x00", 0), 0u) << err;
    // The token is quoted only in part, with dots for the rest.
    EXPECT_NE(err.find("...\" is not a quwei code in dec\n"), std::string::npos) << err;
}

// Reading the file that the output grows would run until the disk is full.
TEST_F(Cli, InputFileIsOutputFile) {
    const std::string text = Path("text");
    // Appending matters: with a single > the shell would empty the file before the program saw it.
    for (const std::string& args : {text + " >>" + text, "<" + text + " >>" + text,
                                    "--utf8 --table " + text + " >>" + text}) {
        SCOPED_TRACE(args);
        WriteFile(text, "A\xD6\xD0");
        const std::string command = std::string(ZENTAB_CODES) + " " + args + " 2>" + Path("err");
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
        const std::string name = args[0] == '<' ? "standard input" : text;
        EXPECT_EQ(ReadFile(Path("err")), "zentab-codes: " + name + ": input file is output file\n");
        // The text is unchanged, so the run was refused before its first write.
        EXPECT_EQ(ReadFile(text), "A\xD6\xD0");
    }
}

// Every mode says a failed read the same way.
TEST_F(Cli, ReadErrorsInOneWording) {
    for (const char* args : {"", "--type gbk", "--utf8", "--table", "--table --utf8", "--decode"}) {
        SCOPED_TRACE(args);
        Result directory = Run(std::string(args) + " " + dir_);
        EXPECT_EQ(directory.status, 1);
        // The whole message is compared, so nothing else may be printed; its last part is the
        // system's text for EISDIR.
        EXPECT_EQ(directory.err, "zentab-codes: cannot read " + dir_ + ": Is a directory\n");
    }
}
