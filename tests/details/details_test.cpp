// The details of one character: a table of characters that each stand for a
// kind the panel treats differently, and the panel's copy text.

#include "details/details.h"

#include <gtest/gtest.h>

#include <string>

#include "render/text.h"

namespace {
// The radio buttons' indices, as the main window hands them over.
enum : int { Ascii, QuWei, Gb2312, Big5, Gbk, Unicode, Utf8, Utf16, Gb18030 };
// Both enums start at zero and are passed straight to MakeForm through Cell, so their order
// matters: moving an enumerator would make the tests look in another cell of the grid.
enum : int { Binary, Octal, Decimal, Hex };
}  // namespace

namespace {

// One row of the table for EachKindOfCharacter. The fields are filled by position, so a new one in
// the middle shifts the later values of each row; eight of the nine code types have a column in
// hex.
struct Expected {
    const char* label;
    // Passed with its size, so a row can give a single lead byte such as D6 and have it seen as
    // the end of the text.
    std::string bytes;
    // Equal to the bytes when they can be displayed, otherwise an escape: a carriage return gives
    // \r and the undefined pair 81 7F gives \x81\x7F.
    std::string shown;
    std::string unicode;
    // Hex codes in the order of the code types; empty where the codes box
    // copies the character.
    const char* hex[8];
    // Empty for whatever is not a Han character. An empty reading also tells the test that the
    // definition must be empty.
    std::string reading, strokes, radical;
    // The last four need a code point, so they are empty for undefined bytes; the C string needs
    // only the bytes and is filled in each row.
    std::string cString, utf16Escape, htmlHex, htmlDecimal, url;
};

// Built when called, so the Cp936 conversions run inside the test and not during static
// initialisation. The codes of 中 show how the columns are related: row 54 and cell 48 are 36 30 in
// hex, adding 20 to each byte gives the GB 2312 code 5650, and adding 80 more gives the GBK code
// D6D0. The UTF-16 column has the low byte first, so 4E2D stands there as 2D4E.
std::vector<Expected> Cases() {
    return {
        {"ASCII letter",
         "A",
         "A",
         "U+0041 LATIN CAPITAL LETTER A",
         {"41", "", "", "", "", "0041", "41", "4100"},
         "",
         "",
         "",
         "\"A\"",
         "\\u0041",
         "&#x41;",
         "&#65;",
         "A"},
        {"carriage return",
         "\r",
         "\\r",
         "U+000D CARRIAGE RETURN",
         {"0D", "", "", "", "", "000D", "0D", "0D00"},
         "",
         "",
         "",
         "\"\\r\"",
         "\\u000D",
         "&#xD;",
         "&#13;",
         "%0D"},
        {"backslash",
         "\\",
         "\\",
         "U+005C REVERSE SOLIDUS",
         {"5C", "", "", "", "", "005C", "5C", "5C00"},
         "",
         "",
         "",
         "\"\\\\\"",
         "\\u005C",
         "&#x5C;",
         "&#92;",
         "%5C"},
        {"GB 2312 ideograph",
         "\xD6\xD0",
         "\xD6\xD0",
         "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D",
         {"D6:D0", "3630", "5650", "A4A4", "D6D0", "4E2D", "E4B8AD", "2D4E"},
         Cp936(u"zhōng zhòng"),
         "4",
         Cp936(u"丨 (2) +3"),
         "\"\\xD6\\xD0\"",
         "\\u4E2D",
         "&#x4E2D;",
         "&#20013;",
         "%E4%B8%AD"},
        {"full-width comma",
         "\xA3\xAC",
         "\xA3\xAC",
         "U+FF0C FULLWIDTH COMMA",
         {"A3:AC", "030C", "232C", "A141", "A3AC", "FF0C", "EFBC8C", "0CFF"},
         "",
         "",
         "",
         "\"\\xA3\\xAC\"",
         "\\uFF0C",
         "&#xFF0C;",
         "&#65292;",
         "%EF%BC%8C"},
        {"GBK only",
         "\x81\x40",
         "\x81\x40",
         "U+4E02 CJK UNIFIED IDEOGRAPH-4E02",
         {"81:40", "", "", "", "8140", "4E02", "E4B882", "024E"},
         Cp936(u"kǎo qiǎo yú"),
         "2",
         Cp936(u"一 (1) +1"),
         "\"\\x81\\x40\"",
         "\\u4E02",
         "&#x4E02;",
         "&#19970;",
         "%E4%B8%82"},
        {"no BIG-5 code",
         "\xB9\xFA",
         "\xB9\xFA",
         "U+56FD CJK UNIFIED IDEOGRAPH-56FD",
         {"B9:FA", "195A", "397A", "", "B9FA", "56FD", "E59BBD", "FD56"},
         Cp936(u"guó"),
         "8",
         Cp936(u"囗 (31) +5"),
         "\"\\xB9\\xFA\"",
         "\\u56FD",
         "&#x56FD;",
         "&#22269;",
         "%E5%9B%BD"},
        // The byte is the euro sign, and its codes are those of U+20AC.
        {"euro sign",
         "\x80",
         "\x80",
         "U+20AC EURO SIGN",
         {"80", "", "", "", "", "20AC", "E282AC", "AC20"},
         "",
         "",
         "",
         "\"\\x80\"",
         "\\u20AC",
         "&#x20AC;",
         "&#8364;",
         "%E2%82%AC"},
        // The byte is U+F8F5, as code page 936 converts it: its name,
        // escapes and codes all say so.
        {"byte FF",
         "\xFF",
         "\xFF",
         "U+F8F5 <private-use-F8F5>",
         {"FF", "", "", "", "", "F8F5", "EFA3B5", "F5F8"},
         "",
         "",
         "",
         "\"\\xFF\"",
         "\\uF8F5",
         "&#xF8F5;",
         "&#63733;",
         "%EF%A3%B5"},
        {"private use",
         "\xA2\xE3",
         "\xA2\xE3",
         "U+E76C <private-use-E76C>",
         {"A2:E3", "0243", "2263", "", "A2E3", "E76C", "EE9DAC", "6CE7"},
         "",
         "",
         "",
         "\"\\xA2\\xE3\"",
         "\\uE76C",
         "&#xE76C;",
         "&#59244;",
         "%EE%9D%AC"},
        // Windows turns the pair into "?", which is what its Unicode codes show.
        {"undefined pair",
         "\x81\x7F",
         "\\x81\\x7F",
         Cp936(u"代码页 936 未定义的字节 81 7F"),
         {"81:7F", "", "", "", "817F", "003F", "3F", "3F00"},
         "",
         "",
         "",
         "\"\\x81\\x7F\"",
         "",
         "",
         "",
         ""},
        {"undefined pair holding a control",
         "\x81\x0D",
         "\\x81\\x0D",
         Cp936(u"代码页 936 未定义的字节 81 0D"),
         {"81:0D", "", "", "", "810D", "003F", "3F", "3F00"},
         "",
         "",
         "",
         "\"\\x81\\x0D\"",
         "",
         "",
         "",
         ""},
        {"lead byte ending the text",
         "\xD6",
         "\\xD6",
         Cp936(u"代码页 936 未定义的字节 D6"),
         {"D6:00", "", "", "", "D600", "003F", "3F", "3F00"},
         "",
         "",
         "",
         "\"\\xD6\"",
         "",
         "",
         "",
         ""},
        {"GB 2312 row 1 symbol",
         "\xA1\xA2",
         "\xA1\xA2",
         "U+3001 IDEOGRAPHIC COMMA",
         {"A1:A2", "0102", "2122", "A142", "A1A2", "3001", "E38081", "0130"},
         "",
         "",
         "",
         "\"\\xA1\\xA2\"",
         "\\u3001",
         "&#x3001;",
         "&#12289;",
         "%E3%80%81"},
    };
}

// The grid's cell of a type and radix.
std::size_t Cell(int type, int radix) {
    // The result of MakeForm is dereferenced without a check, so type and radix must lie within
    // the two enums. FormIndex gives the same position in CharacterDetails::codes that
    // ExpectGridOfRenderedGroups uses.
    return static_cast<std::size_t>(zentab::FormIndex(*zentab::MakeForm(type, radix)));
}

// The grid's cells of a character, each as the codes box writes the
// character alone.
void ExpectGridOfRenderedGroups(const std::string& bytes, const CharacterDetails& d) {
    // Goes through all the forms, so it also covers the radices and the code types for which the
    // tables hold no expected text. The expected value comes from RenderCodes, which ties the grid
    // to what the codes box writes.
    for (zentab::Form form : zentab::AllForms()) {
        // A new buffer for each form, so nothing rendered for the form before can reach the
        // comparison.
        CodeText codes;
        RenderCodes(bytes, codes, form);
        // A code group ends in a space and a copied character does not: in GBK hex 中 gives "D6D0 "
        // and A gives "A". The test for empty comes first because back() on an empty string is
        // undefined; no output counts as no code.
        const bool copied = codes.empty() || codes.back() != ' ';
        // The grid holds the group without its closing space, so "D6D0 " is compared as "D6D0",
        // and a copied character must leave the cell empty.
        EXPECT_EQ(d.codes[static_cast<std::size_t>(zentab::FormIndex(form))],
                  copied ? "" : codes.substr(0, codes.size() - 1))
            << zentab::NameOf(form.type) << " " << zentab::NameOf(form.radix);
    }
}

// Gives the program's own text encoding. A character of code page 936 becomes its usual one or two
// bytes, as 呣 becomes two; one outside it becomes a four-byte sequence, which is why the sizes
// passed below are 2 or 4.
std::string Text(std::u16string_view units) {
    return zentab::Utf16ToText(units);
}

// Covers single bytes and pairs, whether defined in code page 936 or not. Characters that need
// four bytes have their own table in the next test.
TEST(DescribeCharacter, EachKindOfCharacter) {
    for (const Expected& e : Cases()) {
        SCOPED_TRACE(e.label);
        const CharacterDetails d = DescribeCharacter(e.bytes.data(), e.bytes.size());
        // The original bytes are kept even where the shown text is an escape, so 81 7F stays two
        // bytes here.
        EXPECT_EQ(d.character, e.bytes);
        EXPECT_EQ(d.shown, e.shown);
        EXPECT_EQ(d.unicode, e.unicode);
        // Stops at Utf16 because hex has eight entries, 0 to 7; going on to Gb18030 would read
        // past the array. The ninth type is checked by the grid comparison below.
        for (int type = Ascii; type <= Utf16; ++type) {
            EXPECT_EQ(d.codes[Cell(type, Hex)], e.hex[type]) << "type " << type;
        }
        ExpectGridOfRenderedGroups(e.bytes, d);
        EXPECT_EQ(d.reading, e.reading);
        EXPECT_EQ(d.strokes, e.strokes);
        EXPECT_EQ(d.radical, e.radical);
        // Checks only that a definition is there exactly when a reading is. The wording is
        // compared for a few characters in the Han tests further down.
        EXPECT_EQ(d.definition.empty(), e.reading.empty());
        EXPECT_EQ(d.cString, e.cString);
        EXPECT_EQ(d.utf16Escape, e.utf16Escape);
        // Both references name the same code point: 4E2D in hex is 16384 + 3584 + 32 + 13 = 20013
        // in decimal.
        EXPECT_EQ(d.htmlHex, e.htmlHex);
        EXPECT_EQ(d.htmlDecimal, e.htmlDecimal);
        // The URL form is made of the UTF-8 bytes, so E4B8AD becomes %E4%B8%AD, while the letter A
        // stands for itself.
        EXPECT_EQ(d.url, e.url);
    }
}

// The counterpart of EachKindOfCharacter for the four-byte sequences. It also checks the escaped
// flag and the UTF-32 escape, which the first table has no field for.
TEST(DescribeCharacter, CharactersOutsideCodePage936) {
    const struct {
        const char* label;
        std::string bytes;
        std::string shown;  // empty: the character itself
        std::string unicode;
        // Can be empty for a Han character too: the Extension B row has no reading here, though
        // its radical and strokes are known and checked in HanDataBeyondCodePage936.
        std::string reading;
        // Hex cells of the Unicode, UTF-8, UTF-16 and GB 18030 rows; empty
        // where the type copies the character.
        const char* hex[4];
        // The UTF-32 escape is filled only above U+FFFF, where the UTF-16 escape needs two units.
        // For 1F600, subtracting 10000 leaves F600; its upper ten bits are 3D and its lower ten
        // 200, which gives D83D and DE00.
        std::string cString, utf16Escape, utf32Escape, htmlHex, htmlDecimal, url;
    } cases[] = {
        {"emoji",
         Text(u"\U0001F600"),
         "",
         "U+1F600 GRINNING FACE",
         "",
         {"01F600", "F09F9880", "3DD800DE", "9439FC36"},
         "\"\\x94\\x39\\xFC\\x36\"",
         "\\uD83D\\uDE00",
         "\\U0001F600",
         "&#x1F600;",
         "&#128512;",
         "%F0%9F%98%80"},
        {"Extension B",
         Text(u"\U00020BB7"),
         "",
         "U+20BB7 CJK UNIFIED IDEOGRAPH-20BB7",
         "",
         {"020BB7", "F0A0AEB7", "42D8B7DF", "9534B235"},
         "\"\\x95\\x34\\xB2\\x35\"",
         "\\uD842\\uDFB7",
         "\\U00020BB7",
         "&#x20BB7;",
         "&#134071;",
         "%F0%A0%AE%B7"},
        {"Extension A",
         Text(u"\u4DAE"),
         "",
         "U+4DAE CJK UNIFIED IDEOGRAPH-4DAE",
         Cp936(u"yǎn"),
         {"4DAE", "E4B6AE", "AE4D", "FE9F"},
         "\"\\xFE\\x9F\"",
         "\\u4DAE",
         "",
         "&#x4DAE;",
         "&#19886;",
         "%E4%B6%AE"},
        {"Korean",
         Text(u"\uD55C"),
         "",
         "U+D55C HANGUL SYLLABLE HAN",
         "",
         {"D55C", "ED959C", "5CD5", "83368433"},
         "\"\\x83\\x36\\x84\\x33\"",
         "\\uD55C",
         "",
         "&#xD55C;",
         "&#54620;",
         "%ED%95%9C"},
        // The text holds a private code; the C string holds GB 18030's two
        // bytes.
        {"a two-byte GB 18030 code",
         Text(u"\uFE10"),
         "",
         "U+FE10 PRESENTATION FORM FOR VERTICAL COMMA",
         "",
         {"FE10", "EFB890", "10FE", "A6D9"},
         "\"\\xA6\\xD9\"",
         "\\uFE10",
         "",
         "&#xFE10;",
         "&#65040;",
         "%EF%B8%90"},
        {"a control of the second range",
         Text(u"\u0085"),
         "\\u0085",
         "U+0085 NEXT LINE",
         "",
         {"0085", "C285", "8500", "81308135"},
         "\"\\x81\\x30\\x81\\x35\"",
         "\\u0085",
         "",
         "&#x85;",
         "&#133;",
         "%C2%85"},
        {"the last scalar value",
         Text(u"\U0010FFFF"),
         "",
         Cp936(u"U+10FFFF <noncharacter-10FFFF> （非字符）"),
         "",
         {"10FFFF", "F48FBFBF", "FFDBFFDF", "E3329A35"},
         "\"\\xE3\\x32\\x9A\\x35\"",
         "\\uDBFF\\uDFFF",
         "\\U0010FFFF",
         "&#x10FFFF;",
         "&#1114111;",
         "%F4%8F%BF%BF"},
        // No character: no UTF-8 and no GB 18030 code, so no C string, no
        // reference and no URL; only the escape of its unit.
        {"lone surrogate",
         Text(std::u16string(1, char16_t{0xD800})),
         "\\uD800",
         "U+D800 <surrogate-D800>",
         "",
         {"D800", "", "00D8", ""},
         "",
         "\\uD800",
         "",
         "",
         "",
         ""},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.label);
        // A row whose character had a code in code page 936 would come out shorter and test
        // another path. ASSERT leaves the test at once, so the rows after a bad one are not run.
        ASSERT_EQ(e.bytes.size(), 4u);
        const CharacterDetails d = DescribeCharacter(e.bytes.data(), e.bytes.size());
        EXPECT_EQ(d.character, e.bytes);
        EXPECT_EQ(d.shown, e.shown.empty() ? e.bytes : e.shown);
        // The flag must agree with the table's convention: a row that gives its own shown text is
        // one whose character is escaped, such as U+0085 or a lone surrogate.
        EXPECT_EQ(d.escaped, !e.shown.empty());
        EXPECT_EQ(d.unicode, e.unicode);
        // Maps the four columns of hex to their code types, since these are not numbered from
        // zero: column 0 is Unicode, type 5, and column 3 is Gb18030, type 8.
        const int types[] = {Unicode, Utf8, Utf16, Gb18030};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d.codes[Cell(types[i], Hex)], e.hex[i]) << "type " << types[i];
        }
        // The only check of the BIG-5 cells for these rows, as neither the hex columns nor the
        // loop below includes that type.
        ExpectGridOfRenderedGroups(e.bytes, d);
        // The types of code page 936 give it no code.
        for (int type : {Ascii, QuWei, Gb2312, Gbk}) {
            EXPECT_EQ(d.codes[Cell(type, Hex)], "") << "type " << type;
        }
        // Built from the GB 18030 code and not from the bytes of the text, so a lone surrogate,
        // which has no such code, must give an empty string.
        EXPECT_EQ(d.cString, e.cString);
        EXPECT_EQ(d.utf16Escape, e.utf16Escape);
        EXPECT_EQ(d.utf32Escape, e.utf32Escape);
        EXPECT_EQ(d.htmlHex, e.htmlHex);
        EXPECT_EQ(d.htmlDecimal, e.htmlDecimal);
        EXPECT_EQ(d.url, e.url);
        EXPECT_EQ(d.reading, e.reading);
        EXPECT_EQ(d.definition.empty(), e.reading.empty());
    }
}

// The whole four bytes, and no more, however much of the text follows;
// fewer than four are no four-byte character.
TEST(DescribeCharacter, TakesTheFourBytesOfACharacter) {
    // Kept in a variable because the test uses it three times: with a letter after it, cut short,
    // and as the expected value.
    const std::string emoji = Text(u"\U0001F600");
    const std::string text = emoji + "A";
    // The size passed is that of the remaining text, five bytes here, not that of the character;
    // DescribeCharacter finds the character's length itself and must leave the A alone.
    EXPECT_EQ(DescribeCharacter(text.data(), text.size()).character, emoji);
    // With three of the four bytes the sequence is not complete, so the first two are taken as a
    // pair and the third is left over. That pair is no character to display, hence the escape.
    const CharacterDetails cut = DescribeCharacter(emoji.data(), 3);
    EXPECT_EQ(cut.character, emoji.substr(0, 2));
    EXPECT_TRUE(cut.escaped);
}

TEST(DetailsText, ACharacterBeyondTheFirstPlane) {
    // The temporary string lives until the end of the full expression, so its data() stays valid
    // through both calls, and the result owns its own text.
    const std::string text = DetailsText(DescribeCharacter(Text(u"\U0001F600").data(), 4));
    // Rows of the grid stay even when their cells are empty, but the lines for reading, strokes,
    // radical and definition are left out when there is nothing to show. The emoji is joined in
    // through Text because code page 936 has no code for it. Its three Unicode bytes 01 F6 00 give
    // 001:366:000 in octal and 001:246:000 in decimal.
    const std::string expected =
        Cp936(u"字符\t") + Text(u"\U0001F600") +
        Cp936(
            u"\r\n"
            u"Unicode\tU+1F600 GRINNING FACE\r\n"
            u"\t二进制\t八进制\t十进制\t十六进制\r\n"
            u"ASCII 码\t\t\t\t\r\n"
            u"区位码\t\t\t\t\r\n"
            u"GB2312 码\t\t\t\t\r\n"
            u"BIG-5 码\t\t\t\t\r\n"
            u"GBK 内码\t\t\t\t\r\n"
            u"Unicode码\t00000001:11110110:00000000\t001:366:000\t001:246:000\t01F600\r\n"
            u"UTF-8 码\t11110000:10011111:10011000:10000000\t360:237:230:200\t240:159:152:128\t"
            u"F09F9880\r\n"
            u"UTF-16 码\t00111101:11011000:00000000:11011110\t075:330:000:336\t061:216:000:222\t"
            u"3DD800DE\r\n"
            u"GB18030 码\t10010100:00111001:11111100:00110110\t224:071:374:066\t148:057:252:054\t"
            u"9439FC36\r\n"
            u"C 字符串\t\"\\x94\\x39\\xFC\\x36\"\r\n"
            u"UTF-16 转义\t\\uD83D\\uDE00\r\n"
            u"UTF-32 转义\t\\U0001F600\r\n"
            u"HTML 十六进制\t&#x1F600;\r\n"
            u"HTML 十进制\t&#128512;\r\n"
            u"URL 编码\t%F0%9F%98%80\r\n");
    EXPECT_EQ(text, expected);
}

TEST(DescribeCharacter, HanDefinitionAndSimplifiedRadical) {
    const CharacterDetails middle = DescribeCharacter("\xD6\xD0", 2);
    // Compared word for word, unlike in EachKindOfCharacter, where only its presence is checked.
    EXPECT_EQ(middle.definition, "central; center, middle; in the midst of; hit (target); attain");
    // 说: speech radical in its simplified form, code page 936 has the form.
    const CharacterDetails say = DescribeCharacter("\xCB\xB5", 2);
    // The radical's number stands in brackets and the strokes outside the radical follow the plus
    // sign. For 中 in the first table that is one stroke for the radical and +3, which agrees with
    // its count of 4.
    EXPECT_EQ(say.radical, Cp936(u"讠 (149) +7"));
    EXPECT_EQ(say.reading, Cp936(u"shuō shuì yuè"));
}

// The tables hold real characters, which the text holds whole: ḿ and ₄ are
// not in code page 936.
TEST(DescribeCharacter, HanDataBeyondCodePage936) {
    const CharacterDetails m = DescribeCharacter(Text(u"呣").data(), 2);
    EXPECT_EQ(m.reading, Text(u"ḿ m̀ móu"));
    // ḿ, a four-byte character: code page 936 has none of its own for it.
    EXPECT_EQ(zentab::ScalarOf(m.reading.data(), 4), U'\u1E3F');
    const CharacterDetails furan = DescribeCharacter(Text(u"呋").data(), 2);
    // The expected text goes through Text, which keeps the subscript digits as four-byte sequences
    // between the one-byte and two-byte characters around them.
    EXPECT_EQ(furan.definition, Text(u"(呋喃) furan (C₄H₄O)"));
    // A radical that code page 936 lacks is shown too.
    const CharacterDetails rare = DescribeCharacter(Text(u"\U00020BB7").data(), 4);
    EXPECT_EQ(rare.radical, Text(u"口 (30) +3"));
    // Three strokes for 口 and the three more after the plus sign.
    EXPECT_EQ(rare.strokes, "6");
}

// The order is part of what is compared, and it is not alphabetical: 行 has xíng before háng.
// Region labels appear only on the two preferred readings, so the third reading of 识 has none.
TEST(DescribeCharacter, EveryReadingMostCommonFirst) {
    const struct {
        std::u16string character;
        std::u16string reading;
    } cases[] = {
        {u"行", u"xíng háng hàng xìng héng"},
        {u"长", u"zhǎng cháng"},
        // Two preferred readings: the mainland's, then Taiwan's.
        {u"乾", u"qián（大陆） gān（台湾）"},
        {u"识", u"shí（大陆） shì（台湾） zhì"},
    };
    for (const auto& c : cases) {
        const std::string bytes = Text(c.character);
        EXPECT_EQ(DescribeCharacter(bytes.data(), bytes.size()).reading, Text(c.reading)) << bytes;
    }
}

// Unassigned code points, noncharacters, private use and unnamed controls have no name, so a label
// made of the kind and the hex digits stands in its place. Only the first two kinds get a Chinese
// note in brackets as well.
TEST(DescribeCharacter, CodePointsThatAreNoCharacter) {
    const struct {
        std::u16string character;
        std::u16string unicode;
    } cases[] = {
        {u"\u0378", u"U+0378 <reserved-0378> （未分配的码位）"},
        {u"\U000E0080", u"U+E0080 <reserved-E0080> （未分配的码位）"},
        {u"\uFDD0", u"U+FDD0 <noncharacter-FDD0> （非字符）"},
        {u"\U0010FFFE", u"U+10FFFE <noncharacter-10FFFE> （非字符）"},
        {u"\U000F0000", u"U+F0000 <private-use-F0000>"},
        {u"\u0080", u"U+0080 <control-0080>"},  // a control without a name alias
    };
    for (const auto& c : cases) {
        const std::string bytes = Text(c.character);
        const CharacterDetails d = DescribeCharacter(bytes.data(), bytes.size());
        // The note's Chinese text and brackets are part of the value, so the expected string is
        // converted to the program's encoding before the comparison.
        EXPECT_EQ(d.unicode, Text(c.unicode));
        // Each is a code point all the same, with its escapes.
        EXPECT_FALSE(d.utf16Escape.empty());
        EXPECT_FALSE(d.htmlHex.empty());
    }
}

// ㈠ takes A440 in BIG-5, the code of 一: the grid keeps the code and says
// it is a best fit.
TEST(DescribeCharacter, Big5BestFitIsMarked) {
    const struct {
        std::u16string character;
        const char* hex;
        // True where the BIG-5 code belongs to another character, so that converting it back does
        // not return the one described: A440 read back is 一, not ㈠.
        bool bestFit;
    } cases[] = {
        {u"㈠", "A440", true},  {u"一", "A440", false},
        {u"中", "A4A4", false}, {u"兀", "A461", false},  // two BIG-5 codes, one round trip
        {u"国", "", false},                              // no BIG-5 code at all
        {u"A", "", false},
    };
    for (const auto& c : cases) {
        const std::string bytes = Text(c.character);
        const CharacterDetails d = DescribeCharacter(bytes.data(), bytes.size());
        SCOPED_TRACE(bytes);
        EXPECT_EQ(d.codes[Cell(Big5, Hex)], c.hex);
        // The flag must stay false when there is no BIG-5 code, as for 国 and A, and not only when
        // the code is exact.
        EXPECT_EQ(d.big5BestFit, c.bestFit);
        const std::string text = DetailsText(d);
        // The mark is seen only in the row's label. Starting at the line break and ending with the
        // binary cell and its tab ties the label to its own row; for 国 the cell is empty, so two
        // tabs in a row are looked for.
        const std::string row = Cp936(c.bestFit ? u"\r\nBIG-5 近似\t" : u"\r\nBIG-5 码\t");
        EXPECT_NE(text.find(row + d.codes[Cell(Big5, Binary)] + "\t"), std::string::npos) << text;
    }
}

// Compares the complete text, so the order of the lines, the tabs and the line ends are all fixed.
// 中 has each of the Han lines but no UTF-32 line, as it lies below U+10000.
TEST(DetailsText, TheWholePanelAsLines) {
    const std::string text = DetailsText(DescribeCharacter("\xD6\xD0", 2));
    const std::string expected = Cp936(
        u"字符\t中\r\n"
        u"Unicode\tU+4E2D CJK UNIFIED IDEOGRAPH-4E2D\r\n"
        u"\t二进制\t八进制\t十进制\t十六进制\r\n"
        u"ASCII 码\t11010110:11010000\t326:320\t214:208\tD6:D0\r\n"
        u"区位码\t00110110:00110000\t066:060\t5448\t3630\r\n"
        u"GB2312 码\t01010110:01010000\t126:120\t086:080\t5650\r\n"
        u"BIG-5 码\t10100100:10100100\t244:244\t164:164\tA4A4\r\n"
        u"GBK 内码\t11010110:11010000\t326:320\t214:208\tD6D0\r\n"
        u"Unicode码\t01001110:00101101\t116:055\t078:045\t4E2D\r\n"
        u"UTF-8 码\t11100100:10111000:10101101\t344:270:255\t228:184:173\tE4B8AD\r\n"
        u"UTF-16 码\t00101101:01001110\t055:116\t045:078\t2D4E\r\n"
        u"GB18030 码\t11010110:11010000\t326:320\t214:208\tD6D0\r\n"
        u"拼音\tzhōng zhòng\r\n"
        u"笔画\t4\r\n"
        u"部首\t丨 (2) +3\r\n"
        u"释义\tcentral; center, middle; in the midst of; hit (target); attain\r\n"
        u"C 字符串\t\"\\xD6\\xD0\"\r\n"
        u"UTF-16 转义\t\\u4E2D\r\n"
        u"HTML 十六进制\t&#x4E2D;\r\n"
        u"HTML 十进制\t&#20013;\r\n"
        u"URL 编码\t%E4%B8%AD\r\n");
    EXPECT_EQ(text, expected);
}

TEST(DetailsText, EscapesKeepEachValueOnOneLine) {
    const struct {
        // A std::string so that the row for the zero byte can hold it; a plain literal would end
        // at the zero and give an empty text.
        std::string bytes;
        std::string firstLine;
    } cases[] = {
        {"\\", Cp936(u"字符\t\\\\\r\n")},
        {"\r", Cp936(u"字符\t\\r\r\n")},
        {"\n", Cp936(u"字符\t\\n\r\n")},
        {"\t", Cp936(u"字符\t\\t\r\n")},
        {std::string(1, '\0'), Cp936(u"字符\t\\x00\r\n")},
        {"\x7F", Cp936(u"字符\t\\x7F\r\n")},
    };
    for (const auto& c : cases) {
        const std::string text = DetailsText(DescribeCharacter(c.bytes.data(), c.bytes.size()));
        // Takes the first line with its line end. With no line feed in the text, npos + 1 wraps to
        // 0, the piece is empty and the comparison fails.
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.firstLine);
        // Only the line ends break lines: no value holds a raw control.
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Where char is signed, bytes above 7F are negative and would fail the comparison with
            // 0x20, though they are ordinary parts of the Chinese labels.
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            if (byte == '\r') {
                // Reading one past the last character is allowed for a std::string and gives a
                // zero, so a carriage return that ends the text fails here instead of reading out
                // of bounds.
                EXPECT_EQ(text[i + 1], '\n');
            } else if (byte != '\n' && byte != '\t') {
                // Tabs are let through because they separate the label and the columns, so this
                // loop cannot tell a raw tab in a value; the first-line check of the tab row does
                // that.
                EXPECT_GE(byte, 0x20) << "at " << i;
            }
        }
    }
}

TEST(DetailsCharacterIndex, WhichCharacterThePanelShows) {
    const struct {
        // The number of characters and the two ends of the selection, equal for a caret. They are
        // positions between characters, so they run from 0 to count.
        std::size_t count, begin, end;
        // The smaller end decides, so 3 to 1 gives 1 just as 1 to 3 does. A position after the
        // last character falls back to that character: 3 of 3 gives 2. With no characters the
        // answer is -1, which must not be used as an index.
        long index;
    } cases[] = {
        {0, 0, 0, -1},  // empty text
        {3, 0, 0, 0},   // caret at the start: the character after it
        {3, 1, 1, 1},   //
        {3, 3, 3, 2},   // at the end: the last one
        {3, 1, 3, 1},   // a selection: its first character
        {3, 3, 1, 1},   // selected backwards
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetailsCharacterIndex(c.count, c.begin, c.end), c.index)
            << c.count << " " << c.begin << " " << c.end;
    }
}

}  // namespace
