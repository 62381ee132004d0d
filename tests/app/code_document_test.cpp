// The owner of the main window's texts, natively: after every change its
// codes, its change report and its lookups must be what a fresh rendering of
// its characters gives, in every form. Its character indices are the
// characters box's UTF-16 units, so a scalar above U+FFFF counts two.
#include "app/code_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "render/codes.h"
#include "render/lead_byte.h"
#include "render/text.h"

namespace {

using zentab::AllForms;
using zentab::CodeType;
using zentab::Form;
using zentab::Radix;

// Checkpoints a few characters apart, so short texts cross many of them.
constexpr std::size_t kTestSpacing = 24;

std::string FormName(const Form& form) {
    return std::string(zentab::NameOf(form.type)) + "/" + zentab::NameOf(form.radix);
}

// Each character of the text: its first byte, its bytes, its first unit in
// the characters box and its units there.
struct Character {
    std::size_t byte;
    std::size_t size;
    std::size_t unit;
    std::size_t units;
};

std::vector<Character> CharactersOf(const std::string& text) {
    std::vector<Character> characters;
    std::size_t unit = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = CharacterLength(text.data(), text.size(), at);
        std::size_t units = zentab::TextToUtf16(text.substr(at, size)).size();
        characters.push_back({at, size, unit, units});
        at += size;
        unit += units;
    }
    return characters;
}

// Compares the document with a fresh rendering of its characters: the codes,
// and the lookups at `probes` (units of the box) and around them.
void ExpectMatchesFreshRendering(const CCodeDocument& document,
                                 const std::vector<std::size_t>& probes = {}) {
    const std::string& text = document.Characters();
    CodeText codes;
    CodeIndex index;
    // No form: no codes, whatever the text.
    if (document.CodeForm())
        RenderCodes(text, codes, *document.CodeForm(), &index);
    ASSERT_EQ(document.Codes(), codes);
    const std::vector<Character> characters = CharactersOf(text);
    const std::size_t units =
        characters.empty() ? 0 : characters.back().unit + characters.back().units;
    ASSERT_EQ(document.CharacterCount(), units);
    // The character that holds each unit.
    std::vector<std::size_t> holder;
    for (std::size_t k = 0; k < characters.size(); ++k)
        holder.insert(holder.end(), characters[k].units, k);

    std::vector<std::size_t> looked = {0, units};
    for (std::size_t probe : probes)
        for (std::size_t near = probe > 2 ? probe - 2 : 0; near <= probe + 2; ++near)
            looked.push_back(near);
    for (std::size_t u = 0; u < units; u += 97) looked.push_back(u);
    for (const Character& c : characters)
        if (c.units == 2)
            looked.push_back(c.unit + 1);
    for (std::size_t u : looked) {
        SCOPED_TRACE("unit " + std::to_string(u));
        if (u >= units) {
            EXPECT_EQ(document.ByteOfCharacter(u), text.size());
            EXPECT_EQ(document.CharacterEnd(u), units);
            TextRange range = document.CodesOf(u, u + 1);
            EXPECT_EQ(range.start, codes.size());
            EXPECT_EQ(range.end, codes.size());
            continue;
        }
        const std::size_t k = holder[u];
        const Character& c = characters[k];
        // Between the two units of a pair stands for the pair.
        EXPECT_EQ(document.ByteOfCharacter(u), c.byte);
        EXPECT_EQ(document.CharacterEnd(u), c.unit + c.units);
        for (std::size_t b = c.byte; b < c.byte + c.size; ++b)
            EXPECT_EQ(document.CharacterOfByte(b), c.unit) << "byte " << b;
        TextRange range = document.CodesOf(u, u + 1);
        if (k < index.size() && !codes.empty()) {
            EXPECT_EQ(range.start, index[k].begin);
            EXPECT_EQ(range.end, index[k].end);
            // Its piece, and the spaces after it up to the next piece.
            std::size_t next = k + 1 < index.size() ? index[k + 1].begin : codes.size();
            for (std::size_t b : {index[k].begin, next - 1})
                EXPECT_EQ(document.CharacterAt(b), c.unit) << "code byte " << b;
        } else {
            EXPECT_EQ(range.start, codes.size());
            EXPECT_EQ(range.end, codes.size());
        }
    }
}

// Applies `edit` to a document and checks it, and that its change report,
// applied to the old code text, gives the new one.
void ExpectEditMatches(CCodeDocument& document, CCodeDocument::Edit edit,
                       std::vector<std::size_t> probes) {
    CodeText old = document.Codes();
    const std::size_t textSize = edit.TextSize();
    const std::size_t codeSize = edit.CodeSize();
    CodeChange change = document.Apply(std::move(edit));
    EXPECT_EQ(document.Characters().size(), textSize);
    EXPECT_EQ(document.Codes().size(), codeSize);
    ASSERT_LE(change.begin, change.end);
    ASSERT_LE(change.end, old.size());
    old.replace(change.begin, change.end - change.begin, change.codes);
    ASSERT_EQ(old, document.Codes());
    ExpectMatchesFreshRendering(document, probes);
}

const std::string kZhong = "\xD6\xD0";  // 中, in every code type
const std::string kKao = "\x81\x40";    // 丂, outside GB 2312
const std::string kGuo = "\xB9\xFA";    // 国, missing in BIG-5

// Characters that code page 936 lacks, as the characters box gives them.
std::string Text(std::u16string_view units) {
    return zentab::Utf16ToText(units);
}
const std::string kEmoji = Text(u"\U0001F600");  // two units
const std::string kExtB = Text(u"\U00020BB7");   // 𠮷, two units
const std::string kExtA = Text(u"\u4DAE");       // 䶮, a two-byte GB 18030 code
const std::string kHangul = Text(u"\uD55C");     // 한
const std::string kSharpS = Text(u"\u1E9E");     // ẞ
const std::string kAcute = Text(u"\u0301");      // combines with the letter before
const std::string kCompat = Text(u"\uF900");     // not its look-alike U+8C48
const std::string kReplacement = Text(u"\uFFFD");
const std::string kLast = Text(u"\U0010FFFF");
const std::string kLoneHigh = Text(std::u16string(1, char16_t{0xD83D}));
const std::string kLoneLow = Text(std::u16string(1, char16_t{0xDE00}));
const std::string kFamily = Text(u"\U0001F468\u200D\U0001F469");  // a ZWJ sequence

struct EditCase {
    const char* name;
    std::string text;
    std::size_t first;  // characters
    std::size_t last;
    std::string put;
};

// Texts long enough to hold several checkpoints.
std::string Long(const std::string& unit, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += unit;
    return text;
}

const EditCase kEditCases[] = {
    {"IntoAnEmptyText", "", 0, 0, kZhong},
    {"AtTheStart", "A" + kZhong, 0, 0, kKao},
    {"AtTheEnd", "A" + kZhong, 2, 2, "b"},
    {"DeleteTheOnlyCharacter", kZhong, 0, 1, ""},
    {"DeleteAll", "A" + kZhong + "b\r\n" + kGuo, 0, 6, ""},
    // A copied letter between two pairs holds a separator before the second.
    {"DeletingALetterTakesTheSeparatorAway", kZhong + "A" + kGuo, 1, 2, ""},
    {"InsertingALetterBringsTheSeparator", kZhong + kGuo, 1, 1, "A"},
    {"ASpaceIsItsOwnSeparator", kZhong + "A" + kGuo, 1, 2, " "},
    {"CopiedPairsInARow", kKao + kKao, 1, 1, kKao},
    {"LineBreakSplit", "a\r\nb", 2, 2, kZhong},
    {"ReplaceAcrossALineBreak", "a\r\nb" + kZhong, 1, 4, kGuo + "x"},
    // A lead byte that ends the text pairs with what is put after it.
    {"AfterALoneLeadByte", "A\xD6", 2, 2, "\xD0" + kGuo},
    {"BeforeALoneLeadByte", "A\xD6", 1, 1, kZhong},
    {"ReplaceALoneLeadByte", "A\xD6", 1, 2, "b"},
    // Characters put in that end in a lead byte take the next byte as trail.
    {"PutEndsInALeadByte", "A" + kZhong + "b", 1, 1, "x\xB9"},
    {"PutEndsInALeadByteBeforeLeads", "A" + kZhong + kZhong + kZhong, 1, 1, "\xB9"},
    {"SingleBytesAtTheEdges", "\x80" + kZhong + "\xFF", 1, 2, "\xFF\x80"},
    {"InTheMiddleOfALongText", Long("A" + kZhong + "b " + kKao + "\r\n" + kGuo, 4000), 301, 305,
     kGuo + "x" + kZhong},
    {"WithTheDefaultSpacing", Long("A" + kZhong + kKao + "\r\n", 7000), 2000, 2010, kGuo},
    {"ACheckpointDeleted", Long("ab" + kZhong + kKao, 4000), 100, 150, ""},
    {"ManyCheckpointsReplaced", Long(kZhong + "A" + kGuo, 5000), 100, 1500, Long(kKao + "z", 900)},
    {"ALongTextIntoAShortOne", "A" + kZhong, 1, 1, Long(kGuo + "\r\n" + kKao, 3000)},
    // Characters beyond code page 936; indices are units, two for a pair.
    {"AnEmojiTyped", "A" + kZhong, 1, 1, kEmoji},
    {"AnEmojiDeleted", "A" + kEmoji + kZhong, 1, 3, ""},
    {"AfterAnEmoji", "A" + kEmoji + kZhong, 3, 3, kExtB},
    {"BetweenTwoPairs", kEmoji + kExtB, 2, 2, "x"},
    {"AnEndBetweenTheHalvesTakesThePair", "A" + kEmoji + "b", 1, 2, kZhong},
    {"AStartBetweenTheHalvesTakesThePair", "A" + kEmoji + "b", 2, 4, ""},
    {"ACaretBetweenTheHalvesStandsBeforeThePair", "A" + kEmoji + "b", 2, 2, "x"},
    {"AcrossEveryKind", kExtB + kExtA + kHangul + kSharpS + kCompat + kReplacement + kLast, 1, 7,
     kEmoji + kZhong},
    {"CopiedBeforeAndAfterPairs", kZhong + kExtA + kZhong, 1, 2, kHangul + "A" + kKao},
    {"BetweenALetterAndItsAccent", "e" + kAcute + kZhong, 1, 1, kAcute},
    {"TheAccentDeleted", "e" + kAcute + "e" + kAcute, 1, 2, ""},
    {"TheJoinerOfASequenceDeleted", "A" + kFamily + "b", 3, 4, ""},
    {"ALoneSurrogateReplaced", "A" + kLoneHigh + "b", 1, 2, kEmoji},
    {"ALoneSurrogateTyped", kEmoji, 2, 2, kLoneHigh},
    // Typed, the halves of a pair come one edit each and join.
    {"TheSecondHalfTyped", "A" + kLoneHigh, 2, 2, kLoneLow},
    {"TheFirstHalfTypedBeforeTheSecond", "A" + kLoneLow, 1, 1, kLoneHigh},
    {"WhatStoodBetweenTheHalvesDeleted", kLoneHigh + "x" + kLoneLow, 1, 2, ""},
    {"PairsAcrossCheckpoints", Long("A" + kEmoji + kZhong + kExtB + "\r\n" + kExtA, 4000), 301, 306,
     kEmoji + "x" + kLast},
    {"PairsWithTheDefaultSpacing", Long(kEmoji + kZhong + kHangul, 7000), 2001, 2011, kExtB},
};

class Edits : public ::testing::TestWithParam<EditCase> {};

TEST_P(Edits, GiveTheCodesOfAFreshRenderingInEveryForm) {
    const EditCase& c = GetParam();
    for (std::size_t spacing : {kTestSpacing, CCodeDocument::kSpacing}) {
        for (const Form& form : AllForms()) {
            SCOPED_TRACE(FormName(form) + " spacing " + std::to_string(spacing));
            CCodeDocument document(form, spacing);
            document.SetText(c.text);
            ASSERT_NO_FATAL_FAILURE(ExpectMatchesFreshRendering(document));
            ExpectEditMatches(document, document.Replaced(c.first, c.last, c.put),
                              {c.first, c.last});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, Edits, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                             return info.param.name;
                         });

TEST(CodeDocument, AppendClearAndSwitchInEveryForm) {
    const std::string pieces[] = {"A",    kZhong,  " ",       kKao,    "\r\n",      kGuo,
                                  "\x80", "\xFF",  kKao,      kEmoji,  kExtA,       kExtB,
                                  kAcute, kFamily, kLoneHigh, kCompat, kReplacement};
    for (const Form& form : AllForms()) {
        SCOPED_TRACE(FormName(form));
        CCodeDocument document(Form{CodeType::Gbk, Radix::Hex}, kTestSpacing);
        for (const std::string& piece : pieces)
            ExpectEditMatches(
                document,
                document.Replaced(document.CharacterCount(), document.CharacterCount(), piece),
                {document.CharacterCount()});
        CodeText old = document.Codes();
        CodeChange change = document.SetForm(form);
        EXPECT_EQ(change.begin, 0u);
        EXPECT_EQ(change.end, old.size());
        ExpectMatchesFreshRendering(document);
        change = document.Clear();
        EXPECT_EQ(document.Characters(), "");
        EXPECT_EQ(document.Codes(), "");
        EXPECT_EQ(document.CharacterCount(), 0u);
        EXPECT_EQ(change.codes, "");
        ExpectMatchesFreshRendering(document);
    }
}

// The palette's join: a piece appended after a copied character takes a
// separator, after a code group it does not.
TEST(CodeDocument, AppendingJoinsByTheSeparatorRule) {
    const std::string kAlpha = "\xA6\xA1";
    CCodeDocument document(Form{CodeType::QuWei, Radix::Decimal});
    document.SetText("ab");
    CodeChange change = document.Append(kAlpha);
    EXPECT_EQ(change.begin, 2u);
    EXPECT_EQ(change.end, 2u);
    EXPECT_EQ(change.codes, " 0601 ");
    change = document.Append(kAlpha);
    EXPECT_EQ(change.codes, "0601 ");
    EXPECT_EQ(document.Codes(), "ab 0601 0601 ");
}

// Each half of a pair typed alone is an edit of its own; the halves then join
// into the one scalar that the box's units read as, in either order.
TEST(CodeDocument, HalvesOfAPairTypedOneByOneJoin) {
    const std::string emoji = "A" + kEmoji + "b";
    for (const Form& form : AllForms()) {
        SCOPED_TRACE(FormName(form));
        CCodeDocument document(form, kTestSpacing);
        document.SetText("Ab");
        ExpectEditMatches(document, document.Replaced(1, 1, kLoneHigh), {1});
        ExpectEditMatches(document, document.Replaced(2, 2, kLoneLow), {1, 2});
        EXPECT_EQ(document.Characters(), emoji);
        document.SetText("Ab");
        ExpectEditMatches(document, document.Replaced(1, 1, kLoneLow), {1});
        ExpectEditMatches(document, document.Replaced(1, 1, kLoneHigh), {1, 2});
        EXPECT_EQ(document.Characters(), emoji);
        // Between the halves of a whole pair, a caret stands before it.
        ExpectEditMatches(document, document.Replaced(2, 2, "x"), {2});
        EXPECT_EQ(document.Characters(), "Ax" + kEmoji + "b");
    }
}

// Only the replaced characters and the one after them change their codes.
TEST(CodeDocument, AChangeCoversOnlyTheEditAndTheNextSeparator) {
    CCodeDocument document(Form{CodeType::Gbk, Radix::Hex});
    document.SetText(kZhong + "A" + kGuo + kZhong);  // "D6D0 A B9FA D6D0 "
    CodeChange change = document.Replace(1, 2, "");
    EXPECT_EQ(change.begin, 5u);
    EXPECT_EQ(change.end, 12u);
    EXPECT_EQ(change.codes, "B9FA ");
    EXPECT_EQ(document.Codes(), "D6D0 B9FA D6D0 ");
}

TEST(CodeDocument, WithoutAFormTheCodesStayEmpty) {
    CCodeDocument document(std::nullopt);
    document.SetText("A" + kZhong);
    EXPECT_EQ(document.Codes(), "");
    EXPECT_EQ(document.CharacterCount(), 2u);
    document.Append(kGuo);
    EXPECT_EQ(document.Codes(), "");
    EXPECT_EQ(document.CodesOf(0, 2).start, 0u);
    EXPECT_EQ(document.CharacterAt(0), 0u);
    document.SetForm(Form{CodeType::Gbk, Radix::Hex});
    EXPECT_EQ(document.Codes(), "A D6D0 B9FA ");
}

// A caret takes the piece after it; a range runs from its first piece's start
// to its last piece's end.
TEST(CodeDocument, CodesOfARangeAndACaret) {
    CCodeDocument document(Form{CodeType::QuWei, Radix::Decimal});
    document.SetText("A" + kZhong + "b" + kKao + kGuo);  // "A 5448 b 丂 2590 "
    struct {
        std::size_t start, end;
        const char* selected;
    } cases[] = {{1, 1, "5448"},          {2, 3, "b"}, {1, 3, "5448 b"}, {3, 4, "\x81\x40"},
                 {3, 5, "\x81\x40 2590"}, {5, 5, ""},  {2, 0, "b"},      {9, 12, ""}};
    for (const auto& c : cases) {
        TextRange range = document.CodesOf(c.start, c.end);
        EXPECT_EQ(document.Codes().substr(range.start, range.end - range.start), c.selected)
            << c.start << ".." << c.end;
    }
}

// The edit path of the characters box: the new text as a whole, of which
// only the span that differs is rendered again.
struct UpdateCase {
    const char* name;
    std::string before;
    std::string after;
};

const UpdateCase kUpdateCases[] = {
    {"Typed", "A" + kZhong, "A" + kZhong + kGuo},
    {"Backspace", "A" + kZhong + "b", "Ab"},
    {"DifferenceInATrailByte", "A" + kZhong + "b",
     "A\xD6\xD1"
     "b"},
    // The old text's bytes D0 D6 D0 could be read as a pair at the end.
    {"SuffixInsideAPair", kZhong + kZhong, "A" + kZhong},
    {"SuffixOfLeadBytes", "\xB0\xB0\xB0\xB0", "\xB0\xB0\xB0"},
    {"LoneLeadGetsItsTrail", "A\xD6", "A" + kZhong},
    {"Same", "A" + kZhong, "A" + kZhong},
    {"Emptied", "A" + kZhong, ""},
    {"Filled", "", "A" + kZhong},
};

class Updates : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(Updates, GiveTheCodesOfTheNewText) {
    const UpdateCase& c = GetParam();
    for (const Form& form : AllForms()) {
        SCOPED_TRACE(FormName(form));
        CCodeDocument document(form, kTestSpacing);
        document.SetText(c.before);
        ExpectEditMatches(document, document.Updated(c.after), {});
        EXPECT_EQ(document.Characters(), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Updates, ::testing::ValuesIn(kUpdateCases),
                         [](const ::testing::TestParamInfo<UpdateCase>& info) {
                             return info.param.name;
                         });

// Random edits with a fixed seed: spans of whole characters replaced, and
// texts changed at any byte through the edit path.
TEST(CodeDocument, RandomEditsMatchAFreshRenderingInEveryForm) {
    const std::string alphabet[] = {"A",  "z",    " ",    "\r\n",     kZhong, kKao,
                                    kGuo, "\x80", "\xFF", "\xA6\xA1", "\xD6"};
    std::mt19937 random(15);
    auto pick = [&](std::size_t n) {
        return static_cast<std::size_t>(random() % static_cast<unsigned>(n));
    };
    auto text = [&](std::size_t pieces) {
        std::string t;
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::string& piece = alphabet[pick(std::size(alphabet) - 1)];
            t += piece;
        }
        return t;
    };
    for (const Form& form : AllForms()) {
        SCOPED_TRACE(FormName(form));
        CCodeDocument document(form, kTestSpacing);
        document.SetText(text(600));
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            std::size_t count = document.CharacterCount();
            std::size_t first = pick(count + 1);
            std::size_t last = std::min(count, first + pick(step % 10 == 0 ? 300 : 4));
            std::string put = text(pick(step % 10 == 5 ? 250 : 3));
            if (step % 7 == 3)
                put += "\xB9";  // a lead byte, whose trail comes from what follows
            if (step % 3 == 0) {
                // The box's text changed somewhere, at any byte.
                std::string changed = document.Characters();
                std::size_t at = pick(changed.size() + 1);
                changed.replace(at, std::min(changed.size() - at, pick(5)), put);
                ASSERT_NO_FATAL_FAILURE(ExpectEditMatches(document, document.Updated(changed), {}));
                ASSERT_EQ(document.Characters(), changed);
            } else {
                ASSERT_NO_FATAL_FAILURE(
                    ExpectEditMatches(document, document.Replaced(first, last, put), {first}));
            }
        }
    }
}

// The same with the texts the characters box gives: every kind of character,
// pairs of units among them, and no bytes that the text does not define.
TEST(CodeDocument, RandomEditsOfBoxTextsMatchAFreshRenderingInEveryForm) {
    const std::string alphabet[] = {"A",          " ",   "\r\n",    kZhong,  kKao,   kEmoji,
                                    kExtB,        kExtA, kHangul,   kSharpS, kAcute, kCompat,
                                    kReplacement, kLast, kLoneHigh, kFamily, "\x80", "\xA6\xA1"};
    std::mt19937 random(23);
    auto pick = [&](std::size_t n) {
        return static_cast<std::size_t>(random() % static_cast<unsigned>(n));
    };
    auto text = [&](std::size_t pieces) {
        std::string t;
        for (std::size_t i = 0; i < pieces; ++i) t += alphabet[pick(std::size(alphabet))];
        return t;
    };
    for (const Form& form : AllForms()) {
        SCOPED_TRACE(FormName(form));
        CCodeDocument document(form, kTestSpacing);
        document.SetText(text(400));
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            std::size_t count = document.CharacterCount();
            std::size_t first = pick(count + 1);
            std::size_t last = std::min(count, first + pick(step % 10 == 0 ? 300 : 5));
            std::string put = text(pick(step % 10 == 5 ? 250 : 3));
            if (step % 3 == 0) {
                // The box's text changed by whole characters.
                const std::u16string units = zentab::TextToUtf16(document.Characters());
                std::u16string changed = units;
                std::size_t at = pick(changed.size() + 1);
                changed.replace(at, std::min(changed.size() - at, pick(5)),
                                zentab::TextToUtf16(put));
                const std::string after = zentab::Utf16ToText(changed);
                ASSERT_NO_FATAL_FAILURE(ExpectEditMatches(document, document.Updated(after), {}));
                ASSERT_EQ(document.Characters(), after);
            } else {
                ASSERT_NO_FATAL_FAILURE(
                    ExpectEditMatches(document, document.Replaced(first, last, put), {first}));
            }
        }
    }
}

TEST(CodeDocument, CodeSizeIsTheLengthOfTheCodes) {
    const std::string text =
        Long("A" + kZhong + " " + kKao + "\r\n" + kGuo + "\x80" + kEmoji + kExtA + kLoneHigh,
             10000) +
        "\xD6";
    for (const Form& form : AllForms()) {
        CodeText codes;
        RenderCodes(text, codes, form);
        EXPECT_EQ(CCodeDocument::CodeSize(text, form), codes.size()) << FormName(form);
    }
    EXPECT_EQ(CCodeDocument::CodeSize(text, std::nullopt), 0u);
}

// A limit refuses a whole rendering before anything is rendered; exactly at
// the limit is taken.
TEST(CodeDocument, AWholeRenderingPastItsLimitIsRefused) {
    const Form gbkHex{CodeType::Gbk, Radix::Hex};
    CCodeDocument document(gbkHex);
    document.SetText("A" + kZhong);  // "A D6D0 "
    EXPECT_FALSE(document.Rendered("A" + kZhong + kZhong, gbkHex, 11));
    EXPECT_TRUE(document.Rendered("A" + kZhong + kZhong, gbkHex, 12));
    const Form utf8Binary{CodeType::Utf8, Radix::Binary};
    EXPECT_FALSE(document.Reformed(utf8Binary, 35));
    std::optional<CCodeDocument::Edit> edit = document.Reformed(utf8Binary, 36);
    ASSERT_TRUE(edit);
    document.Apply(std::move(*edit));
    EXPECT_EQ(document.Codes(), "01000001 11100100:10111000:10101101 ");
}

}  // namespace
