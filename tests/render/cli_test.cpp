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

#include "render/codes.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Binary mode keeps line endings as they are, which the "\r\n" case relies on. A file that can't
// be opened reads as empty.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives each test its own temporary directory for input files and captured output, removed in
// TearDown. Run goes through the shell and reads both output streams back from files, so repeated
// runs in one test overwrite "in", "out" and "err".
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/zentab-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string Path(const char* name) const { return dir_ + "/" + name; }

    void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // `args` go to the shell as they are; `input` is standard input.
    Result Run(const std::string& args, const std::string& input = "") {
        WriteFile(Path("in"), input);
        std::string command = std::string(ZENTAB_CODES) + " " + args + " <" + Path("in") + " >" +
                              Path("out") + " 2>" + Path("err");
        int status = std::system(command.c_str());
        // The exit code is only meaningful after a normal exit; otherwise the status becomes -1,
        // which matches none of the codes the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(Path("out")),
                ReadFile(Path("err"))};
    }

    std::string dir_;
};

TEST_F(Cli, RendersRawBytes) {
    // In the default form each byte of D6 D0 less 0xA0 is 54 and 48, hence 5448, while the single
    // byte A is copied. The GBK input is split into two literals because the A would otherwise be
    // read as part of the hex escape. The input with a zero byte needs its explicit length, or it
    // would end at once.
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

// Standard input holds other text here, to show that a named file is read in its place.
TEST_F(Cli, ReadsFile) {
    WriteFile(Path("text"), "\xD6\xD0");
    Result result = Run("--type gbk --radix hex " + Path("text"), "ignored");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "D6D0 ");
}

// Large input is rendered in pieces; the joins must not show.
TEST_F(Cli, LargeInputEqualsWholeRendering) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string text;
    while (text.size() < (3u << 20) + 5) {
        unsigned roll = random() % 8;
        // Three rolls in eight give a byte from 0x81 to 0xFE (0x81 plus 0 to 0x7D), the others any
        // byte, so that pairs are frequent but stray and undefined bytes also occur.
        text.push_back(static_cast<char>(roll < 3 ? 0x81 + random() % 0x7E : random() % 256));
    }
    WriteFile(Path("big"), text);
    for (const char* args :
         {"--type quwei --radix hex", "--type big5", "--type utf8 --radix bin"}) {
        SCOPED_TRACE(args);
        std::string expected;
        // Type and radix are derived from the argument text, so a new entry in the list needs its
        // own branch here or it is compared with QuWei in hex. The big5 entry names no radix and
        // so expects the decimal default.
        const int type = std::string(args).find("utf8") != std::string::npos   ? Utf8
                         : std::string(args).find("big5") != std::string::npos ? Big5
                                                                               : QuWei;
        RenderCodes(text, expected, type, type == Utf8 ? Binary : type == Big5 ? Decimal : Hex);
        Result result = Run(std::string(args) + " " + Path("big"));
        EXPECT_EQ(result.status, 0);
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print megabytes of text.
        EXPECT_TRUE(result.out == expected) << "output differs from rendering the whole text";
    }
}

TEST_F(Cli, Utf8InAndOut) {
    // Copied characters must come back as UTF-8 too: in the BIG-5 case 国 is copied, then a space
    // separates it from the codes of the next two characters.
    const struct {
        const char* args;
        std::string input;
        std::string out;
    } cases[] = {
        {"--utf8", "中A\n", "5448 A\n"},
        {"--utf8 --type big5 --radix hex", "国中°", "国 A4A4 A258 "},
        {"--utf8 --type quwei", "\xEF\xBB\xBF丂A", "丂A"},    // byte-order mark dropped
        {"--utf8 --type unicode --radix hex", "€", "0080 "},  // code page 936 holds € as 0x80
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Result result = Run(c.args, c.input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

TEST_F(Cli, Utf8ErrorsNameTheirPlace) {
    const struct {
        std::string input;
        const char* where;
        const char* what;
    } cases[] = {
        {"ab\n中😀x", "line 2, column 2", "not in code page 936"},
        {"한", "line 1, column 1", "not in code page 936"},
        {"a\n\nb\xFF", "line 3, column 2", "invalid UTF-8"},
        {"\xC0\x80", "line 1, column 1", "invalid UTF-8"},       // overlong
        {"x\xED\xA0\x80", "line 1, column 2", "invalid UTF-8"},  // surrogate
        {"中\xE4\xB8", "line 1, column 2", "invalid UTF-8"},     // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Result result = Run("--utf8", c.input);
        EXPECT_EQ(result.status, 1);
        // Nothing may be written even when valid text comes before the error, as "ab\n" does in
        // the first case.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.where), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.what), std::string::npos) << result.err;
    }
}

TEST_F(Cli, Help) {
    Result result = Run("--help");
    EXPECT_EQ(result.status, 0);
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    EXPECT_EQ(result.out.rfind("Usage: zentab-codes", 0), 0u);
    EXPECT_EQ(result.err, "");
}

TEST_F(Cli, ArgumentErrors) {
    // Wrong arguments exit with 2, apart from the 1 used for unreadable or unconvertible input.
    // The list covers unknown options, missing and unknown values, and a second file name.
    for (const char* args : {"--bogus", "-t", "--type", "--type klingon", "--radix=16", "--radix",
                             "a b", "--type gbk --radix"}) {
        SCOPED_TRACE(args);
        Result result = Run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // The message must be exactly one line, with the usage text starting right after its line
        // feed.
        std::size_t firstLine = result.err.find('\n');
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

    // On Linux a directory can be opened for reading and only the read itself fails, so this
    // reaches a different error from the missing file.
    Result directory = Run(dir_);
    EXPECT_EQ(directory.status, 1);
    EXPECT_NE(directory.err.find(dir_), std::string::npos) << directory.err;
    EXPECT_EQ(directory.out, "");
}

}  // namespace
