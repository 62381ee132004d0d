// The tables against the Unicode data itself, read here from the files the
// tables were made of: the name of every code point, and the Unihan fields
// of every Han character.

#include "details/unicode_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "render/text.h"

namespace {

// Adds back the empty last part that std::getline drops, so a line ending in its separator keeps
// its last field: "a;b;" gives "a", "b" and "". An empty text gives no parts at all, not one empty
// part, and the readings test counts on that where a field is absent.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.push_back("");
    }
    return parts;
}

// Cuts spaces only, not tabs. A text of nothing but spaces gives "", since substr would throw on a
// first position of npos.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The lines of a data file that are not comments, their comments cut.
std::vector<std::string> DataLines(const std::string& path) {
    std::ifstream file(path);
    // EXPECT, not ASSERT, because an ASSERT cannot return from a function that has a value to
    // give. An unreadable file therefore fails the test but still yields an empty list.
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        // Without a '#', find gives npos and substr keeps the whole line. The lines are stored
        // untrimmed, so callers trim the fields that may be padded.
        line = line.substr(0, line.find('#'));
        if (!Trim(line).empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// At least four upper-case digits, more where needed: 0x41 gives "0041", 0x1F600 gives "1F600".
// The derived names are built with it, so its format is part of what the test expects.
std::string Hex(std::uint32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(cp));
    return text;
}

std::string Utf8(std::uint32_t cp) {
    std::string out;
    zentab::AppendUtf8(static_cast<char32_t>(cp), out);
    return out;
}

struct Expected {
    std::string name;
    CodePointKind kind = CodePointKind::Unassigned;
};

// Every code point's name as the Unicode Standard derives it.
std::vector<Expected> ExpectedNames() {
    const std::string folder = ZENTAB_UNICODE_DATA;
    std::vector<Expected> names(0x110000);
    for (std::uint32_t cp = 0; cp < names.size(); ++cp) {
        // The mask ignores the plane and the last bit, so it finds the last two code points of
        // each plane: 0x1FFFF & 0xFFFE is 0xFFFE. The 32 from U+FDD0 to U+FDEF are the other
        // noncharacters.
        const bool noncharacter = (cp & 0xFFFE) == 0xFFFE || (cp >= 0xFDD0 && cp <= 0xFDEF);
        // Every code point starts out as not assigned. The lines of UnicodeData.txt overwrite
        // these entries further down, so this loop must run first.
        names[cp] = noncharacter
                        ? Expected{"<noncharacter-" + Hex(cp) + ">", CodePointKind::Noncharacter}
                        : Expected{"<reserved-" + Hex(cp) + ">", CodePointKind::Unassigned};
    }
    std::map<std::uint32_t, std::string> controlAliases;
    for (const std::string& line : DataLines(folder + "/NameAliases.txt")) {
        const std::vector<std::string> f = Split(line, ';');
        const std::uint32_t cp = std::stoul(f[0], nullptr, 16);
        // The first control alias in the file wins. U+000A has several, and LINE FEED stands
        // before the others.
        if (f[2] == "control" && !controlAliases.count(cp)) {
            controlAliases[cp] = f[1];
        }
    }
    // The short names of the Hangul letters, for the syllables' names.
    std::vector<std::string> leading, vowels, trailing(1);
    for (const std::string& line : DataLines(folder + "/Jamo.txt")) {
        const std::vector<std::string> f = Split(line, ';');
        const std::uint32_t cp = std::stoul(f[0], nullptr, 16);
        // The vowels start at U+1161 and the final consonants at U+11A8. Names are appended in
        // file order, and the syllable arithmetic below uses their positions as indexes.
        std::vector<std::string>& list = cp < 0x1161 ? leading : cp < 0x11A8 ? vowels : trailing;
        // U+110B has an empty short name. It must still take its place in the list, or the letters
        // after it would shift by one.
        list.push_back(Trim(f[1]));
    }
    std::uint32_t first = 0;
    for (const std::string& line : DataLines(folder + "/UnicodeData.txt")) {
        const std::vector<std::string> f = Split(line, ';');
        const std::uint32_t cp = std::stoul(f[0], nullptr, 16);
        const std::string& name = f[1];
        // A large range is given as two lines, First and Last. The first only leaves its start in
        // `first`; the names are made when the second is read.
        if (name.find(", First>") != std::string::npos) {
            first = cp;
            continue;
        }
        if (name.find(", Last>") == std::string::npos) {
            // The data names all control characters alike, so the name comes from the alias, or
            // from the code point where there is none.
            if (f[2] == "Cc") {
                names[cp] = {
                    controlAliases.count(cp) ? controlAliases[cp] : "<control-" + Hex(cp) + ">",
                    CodePointKind::Assigned};
            } else {
                names[cp] = {name, CodePointKind::Assigned};
            }
            continue;
        }
        for (std::uint32_t c = first; c <= cp; ++c) {
            std::string derived;
            // Matches the extensions too, whose range names also contain these words.
            if (name.find("CJK Ideograph") != std::string::npos) {
                derived = "CJK UNIFIED IDEOGRAPH-" + Hex(c);
            } else if (name.find("Tangut Ideograph") != std::string::npos) {
                derived = "TANGUT IDEOGRAPH-" + Hex(c);
            } else if (name.find("Hangul Syllable") != std::string::npos) {
                // 588 is 21 vowels times 28 finals. For U+D55C, s is 10588: 10588 / 588 is 18 (H),
                // the remainder 4 / 28 is 0 (A), and 10588 % 28 is 4 (N), which gives HAN.
                const std::uint32_t s = c - 0xAC00;
                derived = "HANGUL SYLLABLE " + leading.at(s / 588) + vowels.at(s % 588 / 28) +
                          trailing.at(s % 28);
            } else if (f[2] == "Cs") {
                derived = "<surrogate-" + Hex(c) + ">";
            } else if (f[2] == "Co") {
                derived = "<private-use-" + Hex(c) + ">";
            } else {
                // The name stays empty here, so the comparison in the test fails as well.
                ADD_FAILURE() << "a range the test does not know: " << name;
            }
            names[c] = {derived, CodePointKind::Assigned};
        }
    }
    return names;
}

TEST(UnicodeData, TheNameOfEveryCodePoint) {
    EXPECT_STREQ(UnicodeDataVersion(), ZENTAB_UNICODE_VERSION);
    const std::vector<Expected> names = ExpectedNames();
    std::size_t assigned = 0, failures = 0;
    CharacterData data;
    // Stops after 20 failures, so that one systematic error does not print a message for over a
    // million code points. The count of assigned ones is then partial.
    for (std::uint32_t cp = 0; cp < names.size() && failures < 20; ++cp) {
        const CodePointKind kind = LookUpCharacter(cp, data);
        if (kind != names[cp].kind || data.name != names[cp].name) {
            ++failures;
            ADD_FAILURE() << "U+" << Hex(cp) << ": " << data.name << ", expected "
                          << names[cp].name;
        }
        assigned += kind == CodePointKind::Assigned;
    }
    EXPECT_EQ(LookUpCharacter(0xDB80, data), CodePointKind::Assigned);
    EXPECT_EQ(data.name, "<surrogate-DB80>");  // of the "High Private Use Surrogates"
    // Unicode 15.0 assigns 288,767 code points (characters, private use and
    // surrogates); a later version assigns more.
    EXPECT_GE(assigned, 288767u);
}

// Unihan's fields, by code point and field name.
std::map<std::uint32_t, std::map<std::string, std::string>> ReadUnihan() {
    std::map<std::uint32_t, std::map<std::string, std::string>> unihan;
    for (const char* file : {ZENTAB_UNIHAN_READINGS, ZENTAB_UNIHAN_IRG_SOURCES}) {
        for (const std::string& line : DataLines(file)) {
            // For "U+4E2D", tab, "kTotalStrokes", tab, "4", the tabs are at 6 and 20: substr(2, 4)
            // skips "U+" and leaves "4E2D", and the 13 characters from 7 on are the field name.
            const std::size_t tab = line.find('\t');
            const std::size_t tab2 = line.find('\t', tab + 1);
            unihan[std::stoul(line.substr(2, tab - 2), nullptr, 16)]
                  [line.substr(tab + 1, tab2 - tab - 1)] = line.substr(tab2 + 1);
        }
    }
    return unihan;
}

// The readings after each location of a kHanyuPinyin or kXHC1983 value,
// "10093.130:qiě,jū 20001.010:zū".
std::vector<std::string> DictionaryReadings(const std::string& value) {
    std::vector<std::string> readings;
    for (const std::string& entry : Split(value, ' ')) {
        // Takes what follows the last colon of the entry; without a colon, npos + 1 is 0 and the
        // entry is taken whole. Repeated readings stay in the list, and the caller's set merges
        // them.
        for (const std::string& reading : Split(entry.substr(entry.rfind(':') + 1), ',')) {
            readings.push_back(reading);
        }
    }
    return readings;
}

std::string FirstValue(const std::string& value) {
    return value.substr(0, value.find(' '));
}

TEST(UnicodeData, TheUnihanFieldsOfEveryHanCharacter) {
    const auto unihan = ReadUnihan();
    std::map<std::string, std::uint32_t> radicals;
    for (const std::string& line : DataLines(ZENTAB_UNICODE_DATA "/CJKRadicals.txt")) {
        const std::vector<std::string> f = Split(line, ';');
        // The keys keep any apostrophe after the radical's number, which marks a simplified form
        // with a character of its own.
        radicals[Trim(f[0])] = std::stoul(Trim(f[2]), nullptr, 16);
    }
    std::size_t checked = 0, withFurtherReadings = 0;
    CharacterData data;
    for (const auto& [cp, fields] : unihan) {
        // The init-capture is needed because C++17 lambdas cannot capture a structured binding by
        // name. An absent field reads as an empty string.
        const auto field = [&fields = fields](const char* key) {
            const auto at = fields.find(key);
            return at == fields.end() ? std::string() : at->second;
        };
        LookUpCharacter(cp, data);
        SCOPED_TRACE("U+" + Hex(cp));
        EXPECT_EQ(data.strokes, FirstValue(field("kTotalStrokes")));
        EXPECT_EQ(data.definition, field("kDefinition"));
        const std::string rs = FirstValue(field("kRSUnicode"));
        if (rs.empty()) {
            EXPECT_EQ(data.radicalNumber, "");
        } else {
            const std::string number = rs.substr(0, rs.find('.'));
            // For "120'.3" the number shown is 120 and the residual strokes are 3, while the
            // radical's character is looked up under "120'".
            EXPECT_EQ(data.radicalNumber, number.substr(0, number.find('\'')));
            EXPECT_EQ(data.residualStrokes, rs.substr(rs.find('.') + 1));
            EXPECT_EQ(data.radicalCharacter, radicals.count(number) ? Utf8(radicals[number]) : "");
        }
        // kMandarin first, the mainland's and Taiwan's where it has two;
        // then every further reading of the dictionaries, once each.
        const std::vector<std::string> mandarin = Split(field("kMandarin"), ' ');
        std::set<std::string> all(mandarin.begin(), mandarin.end());
        for (const char* key : {"kXHC1983", "kHanyuPinyin"}) {
            for (const std::string& reading : DictionaryReadings(field(key))) {
                all.insert(reading);
            }
        }
        std::set<std::string> shown;
        for (std::size_t i = 0; i < data.readings.size(); ++i) {
            const HanReading& reading = data.readings[i];
            EXPECT_TRUE(shown.insert(reading.pinyin).second) << reading.pinyin << " twice";
            if (i < mandarin.size()) {
                EXPECT_EQ(reading.pinyin, mandarin[i]);
            }
            // With two kMandarin readings, index 0 is the mainland's and index 1 Taiwan's. A
            // single one, and all further readings, belong to any region.
            const ReadingRegion region = mandarin.size() < 2 || i >= 2 ? ReadingRegion::Any
                                         : i == 0                      ? ReadingRegion::Mainland
                                                                       : ReadingRegion::Taiwan;
            EXPECT_EQ(reading.region, region) << reading.pinyin;
        }
        // Finds readings missing or added, but not a wrong order among the further ones; the last
        // test checks that for a few characters.
        EXPECT_EQ(shown, all);
        withFurtherReadings += data.readings.size() > mandarin.size();
        ++checked;
        // Ends at the first character that fails, named by the trace. The counts below then fall
        // short too.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    // Guards against a loop that passes because it had little or nothing to check.
    EXPECT_GT(checked, 98000u);
    EXPECT_GT(withFurtherReadings, 8000u);
    // Characters that Unihan does not know have none of its fields.
    for (std::uint32_t cp : {0x41u, 0x3220u, 0x1F600u, 0xAC00u}) {
        // data still holds the fields of the character looked up before, so this also shows that a
        // lookup clears them.
        LookUpCharacter(cp, data);
        EXPECT_TRUE(data.readings.empty() && data.strokes.empty() && data.radicalNumber.empty() &&
                    data.definition.empty())
            << Hex(cp);
    }
}

// The readings most common in modern texts come first.
TEST(UnicodeData, FurtherReadingsMostCommonFirst) {
    const struct {
        std::uint32_t cp;
        std::vector<std::string> readings;
    } cases[] = {
        {0x884C, {"xíng", "háng", "hàng", "xìng", "héng"}},  // 行
        {0x957F, {"zhǎng", "cháng"}},                        // 长
        {0x548C, {"hé", "hè", "hú", "huó", "huò"}},          // 和
        {0x4E00, {"yī", "yí", "yì"}},                        // 一
    };
    CharacterData data;
    for (const auto& c : cases) {
        LookUpCharacter(c.cp, data);
        std::vector<std::string> readings;
        for (const HanReading& reading : data.readings) {
            readings.push_back(reading.pinyin);
        }
        // Compares whole lists, so the order and the number of readings both count.
        EXPECT_EQ(readings, c.readings) << Hex(c.cp);
    }
}

}  // namespace
