// zentab-codes --describe as a script runs it: the details text of each
// character, any input split anywhere, UTF-8 both ways, and its errors.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "details/details.h"
#include "render/lead_byte.h"
#include "tests/render/test_support.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

class Describe : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zentab-describe-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string Path(const char* name) const { return dir_ + "/" + name; }

    // `redirect` is "<" for a pipe-like standard input, "" to pass the file.
    Result Run(const std::string& args, const std::string& input, const char* redirect = "<") {
        std::ofstream(Path("in"), std::ios::binary) << input;
        const std::string command = std::string(ZENTAB_CODES) + " " + args + " " + redirect +
                                    Path("in") + " >" + Path("out") + " 2>" + Path("err");
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(Path("out")),
                ReadFile(Path("err"))};
    }

    std::string dir_;
};

std::string Joined(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = CharacterLength(text.data(), text.size(), i);
        out += (i ? "\r\n" : "") + DetailsText(DescribeCharacter(text.data() + i, size));
        i += size;
    }
    return out;
}

// The recorded outputs, which the Windows build must also give byte for byte:
// a few characters of each kind, and a sample of every block of Unicode
// (make_describe_sample.py).
TEST_F(Describe, GivesTheRecordedText) {
    for (const char* name : {"describe", "describe_blocks"}) {
        SCOPED_TRACE(name);
        const std::string input = ReadFile(ZENTAB_FIXTURES "/" + std::string(name) + "_input.txt");
        const std::string expected =
            ReadFile(ZENTAB_FIXTURES "/" + std::string(name) + "_expected.txt");
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(expected == Joined(input)) << "the library's text differs";
        for (const char* redirect : {"<", ""}) {
            const Result result = Run("--describe", input, redirect);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(result.out == expected) << "the program's output differs";
        }
    }
}

// Long enough for many reads, with pairs across every kind of boundary.
TEST_F(Describe, AnyInputSplitAnywhere) {
    std::mt19937 random(17);
    std::string text;
    bool straddled = false;
    while (text.size() < 20000) {
        // A four-byte character across the end of the first read of 4 KiB.
        if (!straddled && text.size() >= 4093) {
            text += "\x94\x39\xFC\x36";
            straddled = true;
        } else if (random() % 3 == 0) {
            text += static_cast<char>('a' + random() % 26);
        } else {
            text += static_cast<char>(0xB0 + random() % 0x40);
            text += static_cast<char>(0xA1 + random() % 0x5E);
        }
    }
    text += '\xD6';  // a lead byte that ends the text
    const Result result = Run("--describe", text);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out == Joined(text)) << "outputs differ";
    EXPECT_EQ(Run("--describe", "").out, "");
}

TEST_F(Describe, Utf8InAndOut) {
    const Result result = Run("--describe --utf8", "中\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("字符\t中\r\nUnicode\tU+4E2D CJK UNIFIED IDEOGRAPH-4E2D\r\n", 0), 0u)
        << result.out;
    EXPECT_NE(result.out.find("拼音\tzhōng zhòng\r\n"), std::string::npos);
    EXPECT_NE(result.out.find("\r\n\r\n字符\t\\n\r\n"), std::string::npos);
    // A character beyond code page 936, whole.
    const Result emoji = Run("--describe --utf8", "😀");
    EXPECT_EQ(emoji.status, 0) << emoji.err;
    EXPECT_EQ(emoji.out.rfind("字符\t😀\r\nUnicode\tU+1F600 GRINNING FACE\r\n", 0), 0u) << emoji.out;
    EXPECT_NE(emoji.out.find("UTF-32 转义\t\\U0001F600\r\n"), std::string::npos);
    // The data's characters beyond code page 936, whole too.
    const Result han = Run("--describe --utf8", "呣呋");
    EXPECT_EQ(han.status, 0) << han.err;
    EXPECT_NE(han.out.find("拼音\tḿ m̀ móu\r\n"), std::string::npos) << han.out;
    EXPECT_NE(han.out.find("释义\t(呋喃) furan (C₄H₄O)\r\n"), std::string::npos) << han.out;
}

TEST_F(Describe, ErrorsFollowTheOtherModes) {
    const struct {
        const char* args;
        std::string input;
        int status;
        const char* message;
    } cases[] = {
        {"--describe --utf8", "中\xC0", 1, "line 1, column 2"},
        {"--describe --utf8", "\xFF", 1, "line 1, column 1"},
        {"--describe --type gbk", "", 2, "do not apply"},
        {"--describe --radix hex", "", 2, "do not apply"},
        {"--describe --table", "", 2, "exclude each other"},
        {"--describe --decode", "", 2, "exclude each other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // From a file, nothing is written before the error.
        const Result result = Run(c.args, c.input, "");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
