// The rich edit's positions: one CR per break inside, CR LF in the text it
// gives; and what an edit replaced, from the box before and after it.
#include "textedit/paragraph_breaks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(WithCrLfBreaks, EveryLoneCrAndLfBecomesCrLf) {
    struct Case {
        const wchar_t* text;
        const wchar_t* held;
    } cases[] = {
        {L"", L""},
        {L"ab\r\ncd", L"ab\r\ncd"},
        {L"a\nb", L"a\r\nb"},
        {L"a\rb", L"a\r\nb"},
        // An import keeps a CR that ends a line; the box makes it a break.
        {L"A\r\r\n", L"A\r\n\r\n"},
        {L"\n\r", L"\r\n\r\n"},
        {L"\r\n\r\n", L"\r\n\r\n"},
        {L"x\ty\x0B", L"x\ty\x0B"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithCrLfBreaks(c.text), c.held) << c.text;
}

TEST(ParagraphBreaks, MapsBothWaysAroundEachBreak) {
    // Outer: a b CR LF CR LF c; inner: a b CR CR c.
    ParagraphBreaks breaks;
    breaks.Assign(L"ab\r\rc");
    ParagraphBreaks fromOuter;
    fromOuter.AssignCrLf(L"ab\r\n\r\nc");
    const std::size_t outerOfInner[] = {0, 1, 2, 4, 6, 7};
    for (std::size_t inner = 0; inner < 6; ++inner) {
        EXPECT_EQ(breaks.ToOuter(inner), outerOfInner[inner]) << inner;
        EXPECT_EQ(fromOuter.ToOuter(inner), outerOfInner[inner]) << inner;
        EXPECT_EQ(breaks.ToInner(outerOfInner[inner]), inner) << inner;
    }
    // Between a CR and its LF: the position before that break.
    EXPECT_EQ(breaks.ToInner(3), 2u);
    EXPECT_EQ(breaks.ToInner(5), 3u);
    EXPECT_EQ(breaks.Count(), 2u);
}

// Random edits applied to a text and to its breaks give the breaks of the
// edited text, as counting them afresh would.
TEST(ParagraphBreaks, ReplaceFollowsRandomEdits) {
    std::mt19937 random(7);
    std::wstring inner = L"ab\rcd\r\ref";
    ParagraphBreaks breaks;
    breaks.Assign(inner);
    const wchar_t pieces[] = L"x\r";
    for (int round = 0; round < 2000; ++round) {
        std::size_t begin = random() % (inner.size() + 1);
        std::size_t end = begin + random() % (inner.size() - begin + 1);
        if (random() % 3 == 0)
            end = begin + std::min<std::size_t>(end - begin, 2);
        std::wstring inserted;
        for (unsigned n = random() % 4; n > 0; --n) inserted += pieces[random() % 2];
        inner.replace(begin, end - begin, inserted);
        breaks.Replace(begin, end, inserted);
        ParagraphBreaks fresh;
        fresh.Assign(inner);
        ASSERT_EQ(breaks.Count(), fresh.Count()) << round;
        for (std::size_t i = 0; i <= inner.size(); ++i)
            ASSERT_EQ(breaks.ToOuter(i), fresh.ToOuter(i)) << round << " at " << i;
    }
}

struct InferCase {
    const char* name;
    EditKind kind;
    EditState before;
    EditState after;
    bool known;
    InnerEdit edit;
};

class Infer : public ::testing::TestWithParam<InferCase> {};

TEST_P(Infer, GivesTheSpanOrNothing) {
    const InferCase& c = GetParam();
    std::optional<InnerEdit> edit = InferEdit(c.kind, c.before, c.after);
    ASSERT_EQ(edit.has_value(), c.known);
    if (!c.known)
        return;
    EXPECT_EQ(edit->begin, c.edit.begin);
    EXPECT_EQ(edit->end, c.edit.end);
    EXPECT_EQ(edit->insertedEnd, c.edit.insertedEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Infer,
    ::testing::Values(
        InferCase{"TypedAtTheEnd", EditKind::Insertion, {5, 5, 5}, {6, 6, 6}, true, {5, 5, 6}},
        InferCase{
            "TypedOverASelection", EditKind::Insertion, {1, 4, 5}, {2, 2, 3}, true, {1, 4, 2}},
        InferCase{
            "PastedOverASelection", EditKind::Insertion, {0, 2, 2}, {7, 7, 7}, true, {0, 2, 7}},
        InferCase{
            "SelectedPastTheLastMark", EditKind::Insertion, {0, 6, 5}, {1, 1, 1}, true, {0, 5, 1}},
        // Overwrite mode replaces the character after the caret: not an insertion.
        InferCase{"Overwritten", EditKind::Insertion, {2, 2, 5}, {3, 3, 5}, false, {}},
        InferCase{"Backspace", EditKind::Deletion, {3, 3, 5}, {2, 2, 4}, true, {2, 3, 2}},
        InferCase{"BackspaceAWord", EditKind::Deletion, {5, 5, 9}, {1, 1, 5}, true, {1, 5, 1}},
        InferCase{"Delete", EditKind::Deletion, {3, 3, 5}, {3, 3, 4}, true, {3, 4, 3}},
        InferCase{
            "SelectionGoneCaretElsewhere", EditKind::Deletion, {1, 4, 5}, {0, 0, 2}, false, {}},
        InferCase{"CutASelection", EditKind::Deletion, {1, 4, 5}, {1, 1, 2}, true, {1, 4, 1}},
        InferCase{"DeletionThatGrew", EditKind::Deletion, {1, 1, 5}, {1, 1, 6}, false, {}},
        InferCase{"CaretFarFromTheDeletion", EditKind::Deletion, {4, 4, 9}, {0, 0, 8}, false, {}},
        InferCase{"SelectionLeftAfterwards", EditKind::Insertion, {1, 1, 3}, {1, 2, 4}, false, {}}),
    [](const ::testing::TestParamInfo<InferCase>& info) { return info.param.name; });

}  // namespace
