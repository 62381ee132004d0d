// The command line's table and decode modes, run in-process in both builds;
// on every character that the Windows fixtures record, their output must be
// what the Windows conversions give.

#include "cli/modes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/io.h"
#include "cli/position.h"
#include "tests/render/test_support.h"

namespace {

// What one run leaves behind: the value Run returned, and the full contents of the two files it
// wrote, read back after they were closed.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Files in the working directory: the test runs under Wine too.
Outcome RunMode(Mode mode, Form form, bool utf8, const std::string& input) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading. Binary mode here and below keeps Windows from
    // translating line ends, which the tests compare byte for byte.
    std::ofstream("modes_test.in", std::ios::binary) << input;
    Options options;
    options.mode = mode;
    options.form = form;
    options.utf8 = utf8;
    std::FILE* in = std::fopen("modes_test.in", "rb");
    std::FILE* out = std::fopen("modes_test.out", "wb");
    std::FILE* err = std::fopen("modes_test.err", "wb");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one
    // to return.
    EXPECT_TRUE(in && out && err);
    int status = Run(options, {in, "input", out, err});
    // The files are closed before they are read back, since buffered output may not reach the disk
    // until then.
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return {status, ReadFile("modes_test.out"), ReadFile("modes_test.err")};
}

// An array, not a pointer, so that sizeof kHeader - 1 is the header's length without the final
// NUL, and so the offset of the first row.
const char kHeader[] = "char\tascii\tquwei\tgb2312\tbig5\tgbk\tunicode\tutf8\tutf16\tgb18030\n";

// Rows traced by hand. For D6 D0, quwei takes A0 from both bytes (36 30 in hex, 54 48 in decimal),
// gb2312 takes 80 (56 50), and utf16 puts the low byte of 4E2D first. A column stays empty where
// the character has no code of that type, but its tab remains, so cells keep their positions.
TEST(Table, WorkedRows) {
    const struct {
        const char* name;
        std::string text;
        Radix radix;
        std::string rows;
    } cases[] = {
        {"中", "\xD6\xD0", Radix::Hex,
         "\xD6\xD0\tD6:D0\t3630\t5650\tA4A4\tD6D0\t4E2D\tE4B8AD\t2D4E\tD6D0\n"},
        {"中, decimal", "\xD6\xD0", Radix::Decimal,
         "\xD6\xD0\t214:208\t5448\t086:080\t164:164\t214:208\t078:045\t228:184:173\t045:078\t214:"
         "208\n"},
        {"A", "A", Radix::Hex, "A\t41\t\t\t\t\t0041\t41\t4100\t\n"},
        {"a tab", "\t", Radix::Binary,
         "\\t\t00001001\t\t\t\t\t0000000000001001\t00001001\t0000100100000000\t\n"},
        {"a lone lead byte", "\xD6", Radix::Hex, "\xD6\tD6:00\t\t\t\tD600\t003F\t3F\t3F00\t\n"},
        {"one row per character", "A\xD6\xD0 ", Radix::Octal,
         "A\t101\t\t\t\t\t000101\t101\t101000\t\n"
         "\xD6\xD0\t326:320\t066:060\t126:120\t244:244\t326:320\t116:055\t344:270:255\t055:"
         "116\t326:320\n"
         " \t040\t\t\t\t\t000040\t040\t040000\t\n"},
        {"the euro sign and 0xFF", "\x80\xFF", Radix::Hex,
         "\x80\t80\t\t\t\t\t20AC\tE282AC\tAC20\tA2E3\n\xFF\tFF\t\t\t\t\tF8F5\tEFA3B5\tF5F8\t8339FE3"
         "0\n"},
        {"no text", "", Radix::Hex, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome = RunMode(Mode::Table, {CodeType::Ascii, c.radix}, false, c.text);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // The header is expected even for empty text, whose rows are the empty string.
        EXPECT_EQ(outcome.out, kHeader + c.rows);
    }
}

// Every row stays one line.
TEST(Table, EscapesControlsAndBackslash) {
    // The NUL case is built with a length because a plain literal would end at it and give empty
    // text. In a pair, a control byte as the trail makes both bytes escaped, while 5C as the trail
    // is left alone: only a backslash that is a whole character is doubled.
    const struct {
        std::string character;
        const char* cell;
    } cases[] = {
        {"\r", "\\r"},
        {"\n", "\\n"},
        {"\t", "\\t"},
        {"\x01", "\\x01"},
        {"\x1F", "\\x1F"},
        {"\x7F", "\\x7F"},
        {std::string(1, '\0'), "\\x00"},
        {"\\", "\\\\"},
        {"\x81\x0A", "\\x81\\x0A"},  // an undefined pair with a line feed
        {"\x81\x5C", "\x81\x5C"},    // a backslash as a trail stays
        {"\x80", "\x80"},
        {" ", " "},
    };
    for (const auto& c : cases) {
        Outcome outcome = RunMode(Mode::Table, {CodeType::Ascii, Radix::Hex}, false, c.character);
        ASSERT_EQ(outcome.status, 0);
        const std::string row = outcome.out.substr(sizeof kHeader - 1);
        // The first tab ends the character cell even when the character is itself a tab, because
        // that one is written as a backslash and a t.
        EXPECT_EQ(row.substr(0, row.find('\t')), c.cell);
        // The first line feed must also be the last byte, so a raw one inside the cell would fail
        // here.
        EXPECT_EQ(row.find('\n'), row.size() - 1) << c.cell;
    }
}

TEST(Table, Utf8InAndOut) {
    // The byte order mark in front gives no row of its own and does not disturb the first
    // character.
    Outcome outcome = RunMode(Mode::Table, {CodeType::Ascii, Radix::Hex}, true, "\xEF\xBB\xBF中°");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, std::string(kHeader) +
                               "中\tD6:D0\t3630\t5650\tA4A4\tD6D0\t4E2D\tE4B8AD\t2D4E\tD6D0\n"
                               "°\tA1:E3\t0143\t2163\tA258\tA1E3\t00B0\tC2B0\tB000\tA1E3\n");

    Outcome bad =
        RunMode(Mode::Table, {CodeType::Ascii, Radix::Hex}, true, "a\n中\xE2\x80");  // cut short
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("input: line 2, column 2: invalid UTF-8 (bytes E2 80)"),
              std::string::npos)
        << bad.err;
}

// Formats up to three numbers. A format that uses fewer ignores the rest, which printf permits, so
// the defaults are harmless. The results here are at most eight characters, well within the
// buffer.
std::string Format(const char* format, unsigned a, unsigned b = 0, unsigned c = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The rows of every pair, against the units and BIG-5 bytes that Windows
// gives for it.
TEST(Table, AgreesWithWindowsOnEveryPair) {
    std::string text;
    std::vector<std::string> expected;
    // A pair with a digit for its trail would open a four-byte code with the
    // next pair if that one's trail were a digit too: each is followed by one
    // whose trail is not.
    std::vector<std::pair<unsigned, std::string>> digits, others, entries;
    for (const auto& entry : ReadFixture("cp936_conversions.txt")) {
        if (entry.first < 0x100) {
            continue;  // a lone lead byte
        }
        const unsigned trail = entry.first & 0xFF;
        (trail >= 0x30 && trail <= 0x39 ? digits : others).push_back(entry);
    }
    // Puts one digit-trail pair before each other pair until the digit ones run out. For example,
    // 81 30 81 30 would be read as one four-byte code, but 81 30 81 41 stays two pairs. This
    // relies on there being at least as many others as digits; a pair left over would show in the
    // count below.
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i < digits.size()) {
            entries.push_back(digits[i]);
        }
        entries.push_back(others[i]);
    }
    for (const auto& entry : entries) {
        const unsigned lead = entry.first >> 8, trail = entry.first & 0xFF;
        unsigned unit = 0, big5 = 0;
        // If the second number is absent, big5 keeps its 0, which fails the range test below and
        // leaves that cell empty.
        std::sscanf(entry.second.c_str(), "%x %x", &unit, &big5);
        text += static_cast<char>(lead);
        text += static_cast<char>(trail);
        // Decided by byte range alone, whether or not a character is assigned there: A1 A1 gives
        // quwei 0101 and gb2312 2121.
        const bool gb2312 = lead >= 0xA1 && trail >= 0xA1 && trail <= 0xFE;
        const unsigned big5Lead = big5 >> 8, big5Trail = big5 & 0xFF;
        // A value outside these ranges leaves the cell empty. A single byte such as 3F has a lead
        // of 0 and so is not taken for BIG-5.
        const bool isBig5 =
            big5Lead >= 0xA0 && big5Lead <= 0xFE &&
            ((big5Trail >= 0x40 && big5Trail <= 0x7E) || (big5Trail >= 0xA1 && big5Trail <= 0xFE));
        // The pair was just appended to text, so its last two bytes are the character as the table
        // should show it. Control trails need the escaped form instead.
        std::string row = trail < 0x20 || trail == 0x7F ? Format("\\x%02X\\x%02X", lead, trail)
                                                        : std::string(text, text.size() - 2);
        row += "\t" + Format("%02X:%02X", lead, trail);
        row += "\t" + (gb2312 ? Format("%02X%02X", lead - 0xA0, trail - 0xA0) : "");
        row += "\t" + (gb2312 ? Format("%02X%02X", lead - 0x80, trail - 0x80) : "");
        row += "\t" + (isBig5 ? Format("%04X", big5) : "");
        row += "\t" + Format("%02X%02X", lead, trail);
        row += "\t" + Format("%04X", unit);
        // UTF-8 worked out by hand in one, two or three bytes: 00B0 gives C2 B0, and 4E2D gives E4
        // B8 AD. Three bytes are enough for a single 16-bit unit.
        row += "\t" + (unit < 0x80    ? Format("%02X", unit)
                       : unit < 0x800 ? Format("%02X%02X", 0xC0 | unit >> 6, 0x80 | (unit & 0x3F))
                                      : Format("%02X%02X%02X", 0xE0 | unit >> 12,
                                               0x80 | (unit >> 6 & 0x3F), 0x80 | (unit & 0x3F)));
        // The low byte comes first, as in the utf16 column. The row ends here without a gb18030
        // cell, so that cell is cut from the actual row before comparing.
        row += "\t" + Format("%02X%02X", unit & 0xFF, unit >> 8) + "\n";
        expected.push_back(row);
    }
    // Leads 81 to FE are 126 values, with 256 trails each, or 32256 rows. The check catches a
    // short fixture as well as pairs dropped by the interleaving.
    ASSERT_EQ(expected.size(), 126u * 256u);
    Outcome outcome = RunMode(Mode::Table, {CodeType::Ascii, Radix::Hex}, false, text);
    ASSERT_EQ(outcome.status, 0);
    std::istringstream rows(outcome.out.substr(sizeof kHeader - 1));
    int mismatches = 0;
    for (const std::string& want : expected) {
        std::string got;
        std::getline(rows, got);
        // The GB 18030 column, last, has checks of its own.
        got.erase(got.rfind('\t'));
        // getline has removed the line feed, so it is put back. The count goes up for each
        // differing row, but only the first ten are printed.
        if (got + "\n" != want && ++mismatches <= 10) {
            ADD_FAILURE() << "got " << got << "\nwant " << want;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Unicode and BIG-5 codes of every character that Windows can convert give
// the code page 936 bytes that Windows gives.
TEST(Decode, AgreesWithWindows) {
    // Maps a UTF-16 unit to its code page 936 bytes. The first half fills it and the second half
    // looks up in it, so the order of the two matters.
    std::map<unsigned, std::string> encode;
    std::string unicodeCodes, unicodeText;
    for (const auto& entry : ReadFixture("utf16_to_cp936.txt")) {
        encode[entry.first] = Bytes(entry.second);
        // These values are the single-byte characters' own forms.
        if (entry.first > 0x80 && entry.first != 0xFF) {
            unicodeCodes += Format("%04x\n", entry.first);  // lower case too
            unicodeText += encode[entry.first];
        }
    }
    Outcome unicode = RunMode(Mode::Decode, {CodeType::Unicode, Radix::Hex}, false, unicodeCodes);
    EXPECT_EQ(unicode.status, 0) << unicode.err;
    // Compared inside EXPECT_TRUE so that a failure does not print two very long byte strings.
    EXPECT_TRUE(unicode.out == unicodeText);

    std::string big5Codes, big5Text;
    for (const auto& entry : ReadFixture("cp950_to_utf16.txt")) {
        // Goes from BIG-5 through Unicode to code page 936: A4A4 gives 4E2D, which gives D6D0.
        // Codes whose unit has no entry in the map are left out, and so are those that give 003F,
        // the question mark.
        auto found = encode.find(std::stoul(entry.second, nullptr, 16));
        if (entry.second != "003F" && found != encode.end()) {
            big5Codes += Format("%04X ", entry.first);
            big5Text += found->second;
        }
    }
    Outcome big5 = RunMode(Mode::Decode, {CodeType::Big5, Radix::Hex}, false, big5Codes);
    EXPECT_EQ(big5.status, 0) << big5.err;
    EXPECT_TRUE(big5.out == big5Text);
}

TEST(Decode, WritesCharactersOneAfterAnother) {
    // Spaces, tabs and line ends, alone or in runs, only separate groups and never reach the
    // output; text with no group succeeds and writes nothing. Decimal quwei 1601 is 16 and 1, each
    // plus A0, giving B0 A1. The byte order mark is a separate literal because the 4 after it
    // would otherwise be read as part of the hex escape.
    const struct {
        std::string codes;
        CodeType type;
        Radix radix;
        bool utf8;
        std::string out;
    } cases[] = {
        {"B0A1 A4A4", CodeType::Gbk, Radix::Hex, false, "\xB0\xA1\xA4\xA4"},
        {"\t1601\r\n\n  5448 \t", CodeType::QuWei, Radix::Decimal, false, "\xB0\xA1\xD6\xD0"},
        {"A4A4", CodeType::Big5, Radix::Hex, true, "中"},
        {"\xEF\xBB\xBF"
         "4e2d 0041",
         CodeType::Unicode, Radix::Hex, true, "中A"},
        {"", CodeType::Gbk, Radix::Hex, false, ""},
        {" \n ", CodeType::Gbk, Radix::Hex, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        Outcome outcome = RunMode(Mode::Decode, {c.type, c.radix}, c.utf8, c.codes);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }
}

TEST(Decode, ErrorsGiveLineColumnAndGroup) {
    // The first bad group is the one reported, so the later "zz" is not mentioned. Columns start
    // at 1 and count characters: in the sixth case "41 " fills three, which puts the group at 4.
    // Blank lines count as lines, and a byte order mark takes no column. A3C0 gets a different
    // message because it is well formed but has no character. A very long group is cut short and
    // marked with dots.
    const struct {
        std::string codes;
        CodeType type;
        Radix radix;
        bool utf8;
        const char* message;
    } cases[] = {
        {"D6D0 B9FA\n  D6:D0", CodeType::Gbk, Radix::Hex, false,
         "input: line 2, column 3: \"D6:D0\" is not a gbk code in hex\n"},
        {"5448\n\n9999", CodeType::QuWei, Radix::Decimal, false,
         "input: line 3, column 1: \"9999\" is not a quwei code in dec\n"},
        {"A3C0", CodeType::Big5, Radix::Hex, false,
         "input: line 1, column 1: no character has the big5 code in hex "
         "\"A3C0\"\n"},
        {"中 4E2D", CodeType::Unicode, Radix::Hex, true,  // columns count characters
         "input: line 1, column 1: \"中\" is not a unicode code in hex\n"},
        {"\xD6\xD0 41 zz", CodeType::Utf8, Radix::Hex, false,
         "input: line 1, column 1: \"\xD6\xD0\" is not a utf8 code in hex\n"},
        {"41 \xD6\xD0x zz", CodeType::Utf8, Radix::Hex, false,
         "input: line 1, column 4: \"\xD6\xD0x\" is not a utf8 code in hex\n"},
        {std::string(100, '1'), CodeType::Gbk, Radix::Binary, false,
         "input: line 1, column 1: \"1111111111111111111111111111111111111111...\" is not a gbk "
         "code in bin\n"},
        // Control bytes are escaped, so the message is not cut at a NUL.
        {std::string("41 A\0B\x01", 7), CodeType::Ascii, Radix::Hex, false,
         "input: line 1, column 4: \"A\\x00B\\x01\" is not an ascii code in hex\n"},
        {std::string("\x81\0", 2), CodeType::Gbk, Radix::Hex, false,
         "input: line 1, column 1: \"\\x81\\x00\" is not a gbk code in hex\n"},
        {"\xEF\xBB\xBF"
         "A\x7F\xC2\xB0",
         CodeType::Utf8, Radix::Hex, true,
         "input: line 1, column 1: \"A\\x7F\xC2\xB0\" is not a utf8 code in hex\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        Outcome outcome = RunMode(Mode::Decode, {c.type, c.radix}, c.utf8, c.codes);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, std::string("zentab-codes: ") + c.message);
    }
}

// A message's column counts characters of the text as the engine divides it:
// a four-byte code is one, an undefined four-byte shape two pairs.
TEST(Position, ColumnsCountCharacters) {
    const struct {
        std::string text;
        const char* where;  // of the next character
    } cases[] = {
        {"", "line 1, column 1"},
        {"A\xD6\xD0", "line 1, column 3"},
        {"\x94\x39\xFC\x36", "line 1, column 2"},  // 😀
        {"\x94\x39\xFC\x36"
         "A\x95\x34\xB2\x35"
         "B",
         "line 1, column 5"},                                      // 😀A𠮷B
        {"\x84\x31\xA5\x30", "line 1, column 3"},                  // no such code: two pairs
        {"\x81\x30\x41", "line 1, column 3"},                      // a pair, then A
        {"\x81\x30\x81\x41", "line 1, column 3"},                  // two pairs
        {"\x81\x30\x81\x30\x81\x30\x81\x30", "line 1, column 3"},  // two four-byte codes
        {"\x94\x39\n\x41", "line 2, column 2"},
        {"AB\n\x94\x39\xFC\x36x", "line 2, column 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Escaped(c.text, false));
        // A new object for each case, since the position builds up from whatever has been passed
        // to Advance.
        TextPosition position(false);
        position.Advance(c.text.data(), c.text.size());
        EXPECT_EQ(position.Where(), c.where);
    }
}

// What came before a bad group is written: from a pipe nothing can be taken
// back. (The command line checks a whole file first.)
TEST(Decode, StopsAtTheFirstBadGroup) {
    Outcome outcome = RunMode(Mode::Decode, {CodeType::Gbk, Radix::Hex}, false, "D6D0 zz B9FA");
    EXPECT_EQ(outcome.status, 1);
    // B9FA is a valid code but comes after the bad group, so it must not appear in the output.
    EXPECT_EQ(outcome.out, "\xD6\xD0");
}

}  // namespace
