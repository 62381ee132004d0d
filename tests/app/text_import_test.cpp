// How an imported file's encoding is decided and its bytes become the
// character text: a table of small files, each read whole and in pieces, and
// real Chinese prose, which must never be taken for UTF-8.
#include "app/text_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/export_name.h"
#include "bench/prose_text.h"
#include "render/text.h"

namespace {

// The character text of a UTF-8 literal.
std::string Text(std::string_view utf8) {
    std::string text;
    EXPECT_TRUE(static_cast<bool>(zentab::Utf8ToText(utf8, text))) << utf8;
    return text;
}

std::string Utf16Le(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Utf16Be(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

const char* Name(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf8Bom:
            return "Utf8Bom";
        case FileEncoding::Utf16LeBom:
            return "Utf16LeBom";
        case FileEncoding::Utf16BeBom:
            return "Utf16BeBom";
        case FileEncoding::Utf8:
            return "Utf8";
        case FileEncoding::Legacy:
            return "Legacy";
    }
    return "?";
}

// U+FFFD as the character text holds it: its GB 18030 code.
const std::string kReplacement = "\x84\x31\xA4\x37";

struct FileCase {
    const char* name;
    std::string file;
    FileEncoding encoding;
    std::string text;
    std::size_t replaced;
};
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<FileCase>& FileCases() {
    static const std::vector<FileCase> cases = {
        {"Empty", "", FileEncoding::Legacy, "", 0},
        {"PureAscii", "ab\ncd\n", FileEncoding::Legacy, "ab\r\ncd\r\n", 0},
        {"Utf8Mark",
         "\xEF\xBB\xBF"
         "A\xE4\xB8\xAD\n",
         FileEncoding::Utf8Bom, Text("A中\r\n"), 0},
        {"Utf8MarkAlone", "\xEF\xBB\xBF", FileEncoding::Utf8Bom, "", 0},
        {"Utf8MarkOnAscii", "\xEF\xBB\xBFok", FileEncoding::Utf8Bom, "ok\r\n", 0},
        {"Utf8MarkThenInvalidBytes",
         "\xEF\xBB\xBF"
         "a\xFF"
         "b\xE4\xB8"
         "c",
         FileEncoding::Utf8Bom, "a" + kReplacement + "b" + kReplacement + "c\r\n", 2},
        {"Utf8MarkThenCutOff",
         "\xEF\xBB\xBF"
         "a\xF0\x9F\x98",
         FileEncoding::Utf8Bom, "a" + kReplacement + "\r\n", 1},
        {"Utf16LeMark", "\xFF\xFE" + Utf16Le(u"A中\r\n😀"), FileEncoding::Utf16LeBom,
         Text("A中\r\n😀\r\n"), 0},
        {"Utf16BeMark", "\xFE\xFF" + Utf16Be(u"𠮷䶮ẞ"), FileEncoding::Utf16BeBom, Text("𠮷䶮ẞ\r\n"),
         0},
        {"Utf16MarkAlone", "\xFF\xFE", FileEncoding::Utf16LeBom, "", 0},
        {"Utf16LoneSurrogates",
         "\xFF\xFE" + Utf16Le(u"a\xD800"
                              "b\xDC00"),
         FileEncoding::Utf16LeBom, "a" + kReplacement + "b" + kReplacement + "\r\n", 2},
        {"Utf16HighSurrogateAtTheEnd", "\xFF\xFE" + Utf16Le(u"a\xD83D"), FileEncoding::Utf16LeBom,
         "a" + kReplacement + "\r\n", 1},
        {"Utf16OddByteAtTheEnd", "\xFF\xFE" + Utf16Le(u"ab") + "c", FileEncoding::Utf16LeBom,
         "ab" + kReplacement + "\r\n", 1},
        {"Utf16CtrlZEndsTheFile",
         "\xFF\xFE" + Utf16Le(u"ab\x1A"
                              "cd"),
         FileEncoding::Utf16LeBom, "ab\r\n", 0},
        {"Utf8Chinese", "\xE4\xB8\xAD\xE6\x96\x87\r\nab\n", FileEncoding::Utf8,
         Text("中文\r\nab\r\n"), 0},
        {"Utf8BeyondCodePage936", "A\xF0\x9F\x98\x80\xF0\xA0\xAE\xB7\xE4\xB8\xAD",
         FileEncoding::Utf8, Text("A😀𠮷中\r\n"), 0},
        {"Utf8TwoByteOnly", "caf\xC3\xA9", FileEncoding::Utf8, Text("café\r\n"), 0},
        // Not valid UTF-8 as a whole, so the bytes are code page 936's, and
        // the lead byte left at the end is replaced.
        {"Utf8CutOffAtTheEnd", "\xE4\xB8\xAD\xE4\xB8", FileEncoding::Legacy,
         "\xE4\xB8\xAD\xE4" + kReplacement + "\r\n", 1},
        {"Utf8OverlongIsNotUtf8", "a\xC0\x80", FileEncoding::Legacy, "a\xC0\x80\r\n", 0},
        {"Utf8SurrogateIsNotUtf8", "\xED\xA0\x80", FileEncoding::Legacy, "\xED\xA0\x80\r\n", 0},
        {"Utf8AboveTheLastScalarIsNotUtf8", "\xF4\x90\x80\x80", FileEncoding::Legacy,
         "\xF4\x90\x80\x80\r\n", 0},
        {"Gbk", "\xD6\xD0\xCE\xC4\n\x81\x40\xFF", FileEncoding::Legacy,
         "\xD6\xD0\xCE\xC4\r\n\x81\x40\xFF\r\n", 0},
        // A\U0001F600\U00020BB7中 in GB 18030: the four-byte codes stay whole.
        {"Gb18030FourByteCodes", "A\x94\x39\xFC\x36\x95\x34\xB2\x35\xD6\xD0", FileEncoding::Legacy,
         Text("A😀𠮷中\r\n"), 0},
        // Its zero bytes are what the box cannot hold.
        {"Utf16WithoutMarkIsLegacy", Utf16Le(u"AB"), FileEncoding::Legacy,
         "A" + kReplacement + "B" + kReplacement + "\r\n", 2},
        // What the box cannot hold is replaced where the user sees it, never
        // dropped or made a "?": a pair that code page 936 does not define
        // (its lead alone when an ASCII byte follows, which then stands), a
        // lone lead byte, a zero byte in any encoding.
        {"UndefinedPairBeforeAsciiIsItsLead", "p\x81\x30q", FileEncoding::Legacy,
         "p" + kReplacement + "0q\r\n", 1},
        {"UndefinedPairIsOnePlace", "p\xFE\xFFq\x81\xFFr", FileEncoding::Legacy,
         "p" + kReplacement + "q" + kReplacement + "r\r\n", 2},
        {"LeadByteBeforeALineEnd", "a\x81\r\nb\xFE\n", FileEncoding::Legacy,
         "a" + kReplacement + "\r\nb" + kReplacement + "\r\n", 2},
        {"LeadByteAtTheEnd", "\xD6\xD0\xD6", FileEncoding::Legacy,
         "\xD6\xD0" + kReplacement + "\r\n", 1},
        {"ZeroByte", std::string("a\0b\n\0", 5), FileEncoding::Legacy,
         "a" + kReplacement + "b\r\n" + kReplacement + "\r\n", 2},
        {"Utf8ZeroByte", std::string("\xE4\xB8\xAD\0", 4), FileEncoding::Utf8,
         Text("中") + kReplacement + "\r\n", 1},
        {"Utf16ZeroUnit", "\xFF\xFE" + Utf16Le(std::u16string(u"a\0b", 3)),
         FileEncoding::Utf16LeBom, "a" + kReplacement + "b\r\n", 1},
        // Nothing after Ctrl+Z is read, so nothing there is counted.
        {"NothingCountedAfterCtrlZ", std::string("a\x81\x1A\0\x81\x30\xFF", 7),
         FileEncoding::Legacy, "a" + kReplacement + "\r\n", 1},
        {"Utf8NothingCountedAfterCtrlZ", "\xEF\xBB\xBF\xE4\xB8\xAD\x1A\xE4\0",
         FileEncoding::Utf8Bom, Text("中\r\n"), 0},
        {"Utf16NothingCountedAfterCtrlZ",
         "\xFF\xFE" + Utf16Le(std::u16string(u"a\x1A\xD800\0", 4)) + "x", FileEncoding::Utf16LeBom,
         "a\r\n", 0},
    };
    return cases;
}

class ImportedFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ImportedFile, IsDecidedAndDecoded) {
    const FileCase& c = GetParam();
    EXPECT_STREQ(Name(DetectEncoding(c.file)), Name(c.encoding));
    CharacterText text;
    ImportedText imported(text);
    imported.Add(c.file);
    imported.Finish();
    EXPECT_STREQ(Name(imported.Encoding()), Name(c.encoding));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(imported.Replaced(), c.replaced);
    EXPECT_EQ(TextModeText(c.file), c.text);
}

// A file arrives in blocks, which may split a mark, a sequence or a unit.
TEST_P(ImportedFile, GivesTheSameTextInAnyPieces) {
    const FileCase& c = GetParam();
    const std::string_view file = c.file;
    for (std::size_t split = 0; split <= file.size(); ++split) {
        CharacterText text;
        ImportedText imported(text);
        imported.Add(file.substr(0, split));
        imported.Add(file.substr(split));
        imported.Finish();
        EXPECT_EQ(text, c.text) << "split at " << split;
        EXPECT_EQ(imported.Replaced(), c.replaced) << "split at " << split;
        EXPECT_STREQ(Name(imported.Encoding()), Name(c.encoding)) << "split at " << split;
    }
    CharacterText text;
    ImportedText imported(text);
    for (char byte : file) {
        imported.Add(std::string_view(&byte, 1));
    }
    imported.Finish();
    EXPECT_EQ(text, c.text) << "byte by byte";
    EXPECT_EQ(imported.Replaced(), c.replaced) << "byte by byte";
}

INSTANTIATE_TEST_SUITE_P(Files, ImportedFile, ::testing::ValuesIn(FileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The encoding is known from a mark or from bytes that are not UTF-8, so
// the import holds nothing back; a file that may be UTF-8 waits for its end.
TEST(EncodingSniffer, DecidesAsSoonAsTheBytesAllow) {
    struct {
        std::string bytes;
        bool decided;
    } cases[] = {
        {"\xFF\xFE", true},         {"\xFE\xFF", true}, {"\xEF\xBB\xBF", true},
        {"\xEF\xBB", false},        {"\xFF", false},    {"abc", false},
        {"\xE4\xB8\xAD", false},    {"\xD6\xD0", true}, {"abc\xC0", true},
        {"\xE4\xB8\xAD\x81", true},
    };
    for (const auto& c : cases) {
        EncodingSniffer sniffer;
        sniffer.Add(c.bytes);
        EXPECT_EQ(sniffer.Decided(), c.decided) << testing::PrintToString(c.bytes);
    }
}

std::string Fixture(const char* name) {
    std::ifstream in(std::string(ZENTAB_RULES_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Real Chinese prose in GBK is never taken for UTF-8, whole or line by line,
// and comes in byte for byte; the same prose in UTF-8 is taken for UTF-8.
TEST(ImportedProse, GbkIsNeverTakenForUtf8) {
    const std::string utf8 = Fixture("chinese_prose.txt");
    ASSERT_GT(utf8.size(), 1000u);
    std::vector<std::string> pieces{utf8};
    for (std::size_t from = 0; from < utf8.size();) {
        std::size_t end = utf8.find('\n', from);
        end = end == std::string::npos ? utf8.size() : end + 1;
        pieces.push_back(utf8.substr(from, end - from));
        // And each sentence alone, up to its full stop.
        const std::string line = utf8.substr(from, end - from);
        for (std::size_t at = 0; at < line.size();) {
            std::size_t stop = line.find("。", at);
            stop = stop == std::string::npos ? line.size() : stop + 3;
            pieces.push_back(line.substr(at, stop - at));
            at = stop;
        }
        from = end;
    }
    for (const std::string& piece : pieces) {
        if (piece.find_first_not_of("\r\n") == std::string::npos) {
            continue;
        }
        const std::string gbk = Text(piece);
        ASSERT_TRUE(zentab::FitsCodePage936(gbk)) << piece;
        EXPECT_STREQ(Name(DetectEncoding(gbk)), "Legacy") << piece;
        EXPECT_STREQ(Name(DetectEncoding(piece)), "Utf8") << piece;
        EXPECT_EQ(TextModeText(gbk), TextModeText(piece)) << piece;
    }
    // The benchmarks' prose, a megabyte of it.
    const std::string prose = ChineseProse(1u << 20, 2000);
    EXPECT_STREQ(Name(DetectEncoding(prose)), "Legacy");
    EXPECT_EQ(TextModeText(prose), prose);
}

// Exported codes stay code page 936 where they can; otherwise the file is
// UTF-8 with a mark, and an import reads every character of it back.
TEST(ExportedCodes, AreCodePage936WhereTheyFitElseUtf8WithAMark) {
    struct {
        const char* name;
        std::string codes;
        std::string file;
    } cases[] = {
        {"Empty", "", ""},
        {"Ascii", "41 42 \r\n", "41 42 \r\n"},
        {"CopiedPairStaysAsItIs", "A\x81\x40 D6D0 ", "A\x81\x40 D6D0 "},
        {"EuroAndF8F5", "\x80\xFF", "\x80\xFF"},
        {"CopiedEmoji", Text("A 😀 D6D0 \r\n"),
         "\xEF\xBB\xBF"
         "A \xF0\x9F\x98\x80 D6D0 \r\n"},
        {"CopiedExtensionB", Text("𠮷 中"), "\xEF\xBB\xBF\xF0\xA0\xAE\xB7 \xE4\xB8\xAD"},
    };
    for (const auto& c : cases) {
        std::string utf8;
        std::size_t replaced = 1;
        const std::string_view file = ExportedBytes(c.codes, utf8, replaced);
        EXPECT_EQ(std::string(file), c.file) << c.name;
        EXPECT_EQ(replaced, 0u) << c.name;
        // What an import of the file gives: the codes, with a line end after the last line.
        CharacterText back = TextModeText(file);
        if (!c.codes.empty() && c.codes.back() != '\n') {
            back.resize(back.size() - 2);
        }
        EXPECT_EQ(back, c.codes) << c.name;
    }
}

// A lone surrogate has no UTF-8 form: the file holds U+FFFD in its place,
// valid UTF-8 that any reader takes, and the count tells the user; the
// characters around it, U+D7FF and U+E000 among them, stay as they are.
TEST(ExportedCodes, WriteALoneSurrogateAsTheReplacementCharacterAndCountIt) {
    auto scalar = [](char32_t s) {
        char bytes[zentab::kMaxCharacterSize];
        return std::string(bytes, zentab::EncodeScalar(s, bytes));
    };
    const std::string codes =
        scalar(0xD83D) + " " + scalar(0xD7FF) + scalar(0xE000) + " " + scalar(0xDE00) + Text("😀");
    std::string utf8;
    std::size_t replaced = 0;
    const std::string_view file = ExportedBytes(codes, utf8, replaced);
    EXPECT_EQ(std::string(file),
              "\xEF\xBB\xBF"
              "\xEF\xBF\xBD \xED\x9F\xBF\xEE\x80\x80 \xEF\xBF\xBD\xF0\x9F\x98\x80");
    EXPECT_EQ(replaced, 2u);
}

}  // namespace
