/*
 * Gathers what there is to tell about one character and lays it out as labelled lines.
 * DescribeCharacter picks the character's bytes, fills its code in every form, then takes one of
 * three paths: a four-byte character, bytes that code page 936 does not define, or a defined
 * character. Each path fills the same CharacterDetails in steps, and later steps read fields that
 * earlier ones set. A field that does not apply stays empty, which is how FurtherLines knows to
 * leave its line out. DetailsText joins the result into the tab-separated panel.
 */
#include "details/details.h"

#include <cstdio>

#include "details/unicode_data.h"
#include "render/codepage.h"
#include "render/conversion_table.h"
#include "render/gb18030.h"
#include "render/lead_byte.h"
#include "render/text.h"
#include "res/form_labels.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned byte) {
    out += kHex[byte >> 4 & 0xF];
    out += kHex[byte & 0xF];
}

// `width` is a minimum, filled with zeros: 0x41 with width 4 gives 0041, and 0x1F600 gives 1F600.
// Width 0 adds no zeros. The buffer has room for the eight digits of any 32-bit value, but not for
// a width above 15.
std::string HexNumber(std::uint32_t value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", width, static_cast<unsigned>(value));
    return text;
}

// Bytes from 0x80 up do not count, so the lead byte of a pair is not taken for a control.
bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// One line of the panel keeps to one line: a control byte, and a pair that
// holds one, is written by its escape; so are bytes that are no character,
// which would show as "?".
std::string Shown(const CharacterText& character, bool defined, bool& escaped) {
    // One control byte is enough to have the whole character escaped, so a pair is never shown
    // half as text and half as an escape.
    escaped = !defined;
    for (char byte : character) {
        escaped = escaped || IsControl(static_cast<unsigned char>(byte));
    }
    if (!escaped) {
        return character;
    }
    std::string shown;
    for (char c : character) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The short escapes are for a byte that stands alone; inside a pair the same byte is
        // written in hex, as in \x81\x0A.
        if (character.size() == 1 && byte == '\r') {
            shown += "\\r";
        } else if (character.size() == 1 && byte == '\n') {
            shown += "\\n";
        } else if (character.size() == 1 && byte == '\t') {
            shown += "\\t";
        } else {
            shown += "\\x";
            AppendHexByte(shown, byte);
        }
    }
    return shown;
}

// The code point of a character that code page 936 defines. A single byte
// is its unit (0x80 the euro sign, 0xFF U+F8F5, as the conversion gives);
// a lead byte alone and the pairs that Windows turns into "?" define none.
bool CodePointOf(const CharacterText& character, std::uint32_t& codePoint) {
    // Needs at least one byte, which DescribeCharacter makes sure of, and takes two at most.
    // `codePoint` is left as it was when the result is false.
    const unsigned char first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
        if (IsLeadByte(first)) {
            return false;
        }
        codePoint = SingleByteUnit(first);
        return true;
    }
    const unsigned char second = static_cast<unsigned char>(character[1]);
    const codepage::Conversion& conversion = codepage::ConversionTable::Get().Pair(first, second);
    // A real question mark is a single byte and has returned above, so here the unit can only mean
    // that the pair has no character.
    if (conversion.unit == u'?' || conversion.unit == 0) {
        return false;
    }
    codePoint = conversion.unit;
    return true;
}

// Writes the bytes as a C string literal, quotes included, so that a compiler reads back the same
// bytes.
std::string CString(const CharacterText& character) {
    std::string out = "\"";
    for (char c : character) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (character.size() >= 2) {
            // Every other byte of a longer character is in hex, even a printable one: a hex escape
            // in C runs on through all hex digits that follow, so the bytes 81 41 written as \x81A
            // would be read as one escape.
            out += "\\x";
            AppendHexByte(out, byte);
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            AppendHexByte(out, byte);
        }
    }
    return out + "\"";
}

std::string Utf8(std::uint32_t cp) {
    std::string out;
    zentab::AppendUtf8(cp, out);
    return out;
}

// Percent-encodes all but the characters that a URL never needs encoded.
std::string UrlEncoding(std::uint32_t cp) {
    std::string out;
    // Works on the UTF-8 bytes, not the code point: U+4E2D is E4 B8 AD and gives %E4%B8%AD, while
    // the letter A stays as it is.
    for (char c : Utf8(cp)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            AppendHexByte(out, byte);
        }
    }
    return out;
}

// The tables' text, UTF-8, as the program's text.
std::string Text(const std::string& utf8) {
    std::string text;
    zentab::Utf8ToText(utf8, text);
    return text;
}

std::string Radical(const CharacterData& data) {
    // No number means no radical; the empty result keeps a bare "() +" out of the panel.
    if (data.radicalNumber.empty()) {
        return {};
    }
    std::string radical;
    if (!data.radicalCharacter.empty()) {
        radical = Text(data.radicalCharacter) + ' ';
    }
    // Number 85 with 5 further strokes and the character 水 reads "水 (85) +5"; without the
    // character the text begins at the bracket.
    return radical + '(' + data.radicalNumber + ") +" + data.residualStrokes;
}

// Every reading, with the region of those that a region prefers.
std::string Readings(const CharacterData& data) {
    static const std::string mainland = Cp936(u"（大陆）");
    static const std::string taiwan = Cp936(u"（台湾）");
    std::string readings;
    for (const HanReading& reading : data.readings) {
        if (!readings.empty()) {
            readings += ' ';
        }
        readings += Text(reading.pinyin);
        // A reading with neither region gets no mark.
        if (reading.region == ReadingRegion::Mainland) {
            readings += mainland;
        } else if (reading.region == ReadingRegion::Taiwan) {
            readings += taiwan;
        }
    }
    return readings;
}

std::vector<std::string> Labels(std::initializer_list<const char16_t*> texts) {
    std::vector<std::string> labels;
    for (const char16_t* text : texts) {
        labels.push_back(Cp936(text));
    }
    return labels;
}

// The labels of res/, which the radio buttons show.
constexpr const char16_t* kTypeLabels[] = {
    u"" ZENTAB_LABEL_TYPE_ASCII, u"" ZENTAB_LABEL_TYPE_QUWEI, u"" ZENTAB_LABEL_TYPE_GB2312,
    u"" ZENTAB_LABEL_TYPE_BIG5,  u"" ZENTAB_LABEL_TYPE_GBK,   u"" ZENTAB_LABEL_TYPE_UNICODE,
    u"" ZENTAB_LABEL_TYPE_UTF8,  u"" ZENTAB_LABEL_TYPE_UTF16, u"" ZENTAB_LABEL_TYPE_GB18030,
};
// The labels are looked up by the enum's value, so their order must follow CodeType as well; this
// checks only the count.
static_assert(std::size(kTypeLabels) == zentab::kCodeTypeCount, "a label for every code type");
constexpr const char16_t* kRadixLabels[] = {
    u"" ZENTAB_LABEL_RADIX_BINARY,
    u"" ZENTAB_LABEL_RADIX_OCTAL,
    u"" ZENTAB_LABEL_RADIX_DECIMAL,
    u"" ZENTAB_LABEL_RADIX_HEX,
};
static_assert(std::size(kRadixLabels) == zentab::kRadixCount, "a label for every radix");

const std::vector<std::string>& TypeLabels() {
    // Converted once, on first use. The vector then stays unchanged for the life of the program,
    // so references to its labels can be handed out.
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> converted;
        for (const char16_t* label : kTypeLabels) {
            converted.push_back(Cp936(label));
        }
        return converted;
    }();
    return labels;
}

const std::vector<std::string>& RadixLabels() {
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> converted;
        for (const char16_t* label : kRadixLabels) {
            converted.push_back(Cp936(label));
        }
        return converted;
    }();
    return labels;
}

}  // namespace

std::string Cp936(const char16_t* text) {
    std::string out;
    codepage::Utf16ToCp936(text, out);
    return out;
}

const std::string& CodeTypeLabel(zentab::CodeType type) {
    // A value outside the enum's labels throws std::out_of_range instead of reading past the
    // vector.
    return TypeLabels().at(static_cast<std::size_t>(type));
}

const std::string& RadixLabel(zentab::Radix radix) {
    return RadixLabels().at(static_cast<std::size_t>(radix));
}

namespace {

// The Unicode line and the lines of a Han character, from the tables.
// Whether the BIG-5 code in the grid is the platform's best fit, the code of
// another character: code page 950 takes it back to another.
bool IsBig5BestFit(const CharacterDetails& details) {
    // Without a BIG-5 code there is nothing to compare, and a code point above U+FFFF would lose
    // its upper bits in the 16-bit cast below.
    const zentab::Form form{zentab::CodeType::Big5, zentab::Radix::Hex};
    if (details.codes[static_cast<std::size_t>(zentab::FormIndex(form))].empty() ||
        details.codePoint > 0xFFFF) {
        return false;
    }
    std::uint8_t big5[2];
    codepage::UnitToBig5(static_cast<std::uint16_t>(details.codePoint), big5);
    // A round trip tells the two apart: U+3220 (㈠) goes to A440, which comes back as U+4E00 (一),
    // so it is a best fit; U+4E00 itself comes back unchanged.
    return codepage::Big5ToUnit(big5[0], big5[1]) != details.codePoint;
}

// Needs `codePoint` and the BIG-5 entry of `codes` to be set already: the lookup uses the first,
// and the best-fit check at the end uses both.
void DescribeCodePoint(CharacterDetails& details) {
    CharacterData data;
    const CodePointKind kind = LookUpCharacter(details.codePoint, data);
    details.unicode = "U+" + HexNumber(details.codePoint, 4) + " " + data.name;
    if (kind == CodePointKind::Unassigned) {
        details.unicode += Cp936(u" （未分配的码位）");
    } else if (kind == CodePointKind::Noncharacter) {
        details.unicode += Cp936(u" （非字符）");
    }
    details.reading = Readings(data);
    details.strokes = data.strokes;
    details.radical = Radical(data);
    details.definition = Text(data.definition);
    details.big5BestFit = IsBig5BestFit(details);
}

// The escapes, references and URL encoding of a scalar value.
void DescribeForms(CharacterDetails& details) {
    const std::uint32_t cp = details.codePoint;
    if (cp > 0xFFFF) {
        char16_t units[2];
        zentab::ToUtf16Units(static_cast<char32_t>(cp), units);
        details.utf16Escape = "\\u" + HexNumber(units[0], 4) + "\\u" + HexNumber(units[1], 4);
        details.utf32Escape = "\\U" + HexNumber(cp, 8);
    } else {
        details.utf16Escape = "\\u" + HexNumber(cp, 4);
    }
    // U+4E2D gives &#x4E2D; and &#20013;. Width 0 keeps leading zeros out of the hex reference.
    details.htmlHex = "&#x" + HexNumber(cp, 0) + ";";
    details.htmlDecimal = "&#" + std::to_string(cp) + ";";
    details.url = UrlEncoding(cp);
}

// A four-byte character: any scalar value that code page 936 lacks, or a lone
// surrogate.
void DescribeFourByte(CharacterDetails& details) {
    const std::uint32_t cp = zentab::ScalarOf(details.character.data(), 4);
    details.codePoint = cp;
    // A lone surrogate and a control of the second range show nothing
    // readable: they are written by their escape.
    details.escaped = zentab::IsSurrogate(cp) || (cp >= 0x80 && cp < 0xA0);
    details.shown = details.escaped ? "\\u" + HexNumber(cp, 4) : details.character;
    DescribeCodePoint(details);
    // Leaves the C string, the references and the URL encoding empty, so their lines drop out. The
    // Unicode line is already filled by the call above.
    if (zentab::IsSurrogate(cp)) {
        // Not a character: only the escape that names the UTF-16 unit.
        details.utf16Escape = "\\u" + HexNumber(cp, 4);
        return;
    }
    // The C string holds the GB 18030 bytes, which a compiler reading its
    // source as GB 18030 also gives; the text's own bytes may be a private
    // code of this program's.
    unsigned char code[4];
    // The length is the one that CodeOf returns; it is not taken to be four, although the text's
    // own form is.
    const std::size_t size = gb18030::CodeOf(static_cast<char32_t>(cp), code);
    details.cString = CString(CharacterText(reinterpret_cast<const char*>(code), size));
    DescribeForms(details);
}

}  // namespace

// `bytes` may point into a longer text, with `size` the bytes left: only the first character is
// taken. With no four-byte character there, at most two bytes are used, so a caller must pass size
// 1 for a single byte that others follow.
CharacterDetails DescribeCharacter(const char* bytes, std::size_t size) {
    CharacterDetails details;
    // The size is tested first, so the four-byte check never reads past the end.
    const bool fourBytes =
        size >= 4 && IsFourByteCharacterAt(reinterpret_cast<const unsigned char*>(bytes));
    details.character.assign(bytes, fourBytes ? 4 : size > 2 ? 2 : size);
    // An empty input gives details with every text empty and code point 0.
    if (details.character.empty()) {
        return details;
    }
    // Must come before the paths below: DescribeCodePoint reads the BIG-5 code from here to decide
    // whether it is a best fit.
    for (zentab::Form form : zentab::AllForms()) {
        details.codes[static_cast<std::size_t>(zentab::FormIndex(form))] =
            CodeGroupOf(details.character.data(), details.character.size(), form);
    }
    if (fourBytes) {
        DescribeFourByte(details);
        return details;
    }
    details.cString = CString(details.character);
    // Sets `defined` for the next line, since Shown escapes a character that is not defined.
    details.defined = CodePointOf(details.character, details.codePoint);
    details.shown = Shown(details.character, details.defined, details.escaped);
    // With no code point there is nothing to look up and no escape or reference to write, so of
    // the further lines only the C string remains. Two such bytes are listed with a space between
    // them, as in "81 20".
    if (!details.defined) {
        std::string hex;
        for (char c : details.character) {
            hex += hex.empty() ? "" : " ";
            AppendHexByte(hex, static_cast<unsigned char>(c));
        }
        details.unicode = Cp936(u"代码页 936 未定义的字节 ") + hex;
        return details;
    }
    DescribeCodePoint(details);
    DescribeForms(details);
    return details;
}

const std::string& GridRowLabel(const CharacterDetails& details, zentab::CodeType type) {
    // Kept as a static because the function returns a reference, like the labels it chooses
    // between.
    static const std::string bestFit = Cp936(u"BIG-5 近似");
    return type == zentab::CodeType::Big5 && details.big5BestFit ? bestFit : CodeTypeLabel(type);
}

std::vector<DetailLine> AllFurtherLines(const CharacterDetails& details) {
    // Labels and values are matched by position, so a new line needs an entry at the same place in
    // both lists. The four of a Han character must stay first, since kHanLineCount counts them
    // from the start.
    static const std::vector<std::string> labels =
        Labels({u"拼音", u"笔画", u"部首", u"释义", u"C 字符串", u"UTF-16 转义", u"UTF-32 转义",
                u"HTML 十六进制", u"HTML 十进制", u"URL 编码"});
    const std::string* values[] = {&details.reading,     &details.strokes, &details.radical,
                                   &details.definition,  &details.cString, &details.utf16Escape,
                                   &details.utf32Escape, &details.htmlHex, &details.htmlDecimal,
                                   &details.url};
    std::vector<DetailLine> lines;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        lines.push_back({labels[i], *values[i]});
    }
    return lines;
}

std::vector<DetailLine> FurtherLines(const CharacterDetails& details) {
    std::vector<DetailLine> lines;
    // The vector is a temporary that lives until the loop ends, so its lines can be moved out
    // rather than copied.
    for (DetailLine& line : AllFurtherLines(details)) {
        if (!line.value.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::string DetailsText(const CharacterDetails& details) {
    std::string text = Cp936(u"字符") + "\t";
    // A lone backslash would read as the start of an escape.
    text += details.character == "\\" ? "\\\\" : details.shown;
    text += "\r\nUnicode\t" + details.unicode + "\r\n";
    // Each label has a tab before it, which leaves the first cell empty above the column of row
    // labels.
    for (const std::string& label : RadixLabels()) {
        text += "\t" + label;
    }
    text += "\r\n";
    // Rows and columns follow the enums' values from 0 up, the same order as the labels. A form
    // without a code still gets its tab, so the columns stay in line.
    for (int type = 0; type < zentab::kCodeTypeCount; ++type) {
        const auto codeType = static_cast<zentab::CodeType>(type);
        text += GridRowLabel(details, codeType);
        for (int radix = 0; radix < zentab::kRadixCount; ++radix) {
            const zentab::Form form{codeType, static_cast<zentab::Radix>(radix)};
            text += "\t" + details.codes[static_cast<std::size_t>(zentab::FormIndex(form))];
        }
        text += "\r\n";
    }
    for (const DetailLine& line : FurtherLines(details)) {
        text += line.label + "\t" + line.value + "\r\n";
    }
    return text;
}

// The selection may be given in either order, and a caret is one whose ends are equal. With five
// characters, a selection from 4 to 2 gives 2, and a caret at 5, after the last, gives 4.
long DetailsCharacterIndex(std::size_t count, std::size_t selectionBegin,
                           std::size_t selectionEnd) {
    // Also keeps `count - 1` below from wrapping around.
    if (count == 0) {
        return -1;
    }
    const std::size_t first = selectionBegin < selectionEnd ? selectionBegin : selectionEnd;
    return static_cast<long>(first < count ? first : count - 1);
}
