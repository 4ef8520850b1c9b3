#include "model/mask/TextMatching.h"

#include <gtest/gtest.h>

#include "model/mask/RectMath.h"

namespace mirovan {
namespace {

Rect box(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }

TEST(TextMatchingTests, TextsCompareByLowerCasedCharactersLettersAndNumbersOnly) {
    struct Case {
        const char* a;
        const char* b;
        double similarity;
    };
    const Case cases[] = {
        {"Total: $42", "total 42", 1},
        {"", "", 1},
        {"abc", "", 0},
        {"", "abc", 0},
        {"kitten", "sitting", 1 - 3.0 / 7},
        {"Cafe\u0301", "CAFÉ", 1},          // canonically equivalent, lower-cased
        // Lower-cased, not folded: ß stays one letter, one edit from s, and one letter short.
        {"Straße", "STRASSE", 1 - 2.0 / 7},
        {"ÜBERNEHMEN", "übernehmen", 1},
        {"ΟΔΟΣ", "\u03BF\u03B4\u03BF\u03C3", 1 - 1.0 / 4},  // a final capital sigma lower-cases to ς, not σ
        {"Ａｂｃ", "ａｂｃ", 1},              // full-width letters have cases too
        {"ab\u0331c", "abc", 1 - 1.0 / 3},  // b with a mark is one character, not b
        {"🇫🇷 Paris", "paris", 1},          // a flag is one character, and not a letter
    };
    for (const Case& c : cases)
        EXPECT_NEAR(textSimilarity(c.a, c.b), c.similarity, 1e-12) << c.a << " / " << c.b;

    EXPECT_EQ(normalizedText("!!!"), "!!!");
    EXPECT_EQ(normalizedText("A b"), "ab");
    EXPECT_EQ(normalizedText("! ! !"), "!!!");  // no letters: only white space goes
    EXPECT_EQ(normalizedText("Ame\u0301lie"), "amélie");
    EXPECT_EQ(normalizedText("İstanbul"), "i\u0307stanbul");  // the same in every locale
    EXPECT_EQ(normalizedText("«\u00A0Ça\u3000va\u00A0»"), "çava");
    EXPECT_EQ(normalizedText("\u00A0…\u3000…"), "……");  // no letters: Unicode's white space goes
}

TEST(TextMatchingTests, AFragmentIsALongEnoughPieceOfTheTarget) {
    struct Case {
        const char* line;
        const char* target;
        bool fragment;
    };
    const Case cases[] = {
        {"abc", "abcdef", false},  // 3 characters are not more than 3
        {"abcd", "abcdef", true},
        {"AB CD", "abcdef", true},  // lower-cased, white space removed
        {"abce", "abcdef", false},
        {"quick", "the quick brown fox jumps", false},  // 20 characters need at least 6
        {"quickb", "the quick brown fox jumps", true},
        {"e\u0301tude", "Étude complète", true},  // canonically equivalent pieces
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTextFragment(c.line, c.target), c.fragment) << c.line << " / " << c.target;
}

TEST(TextMatchingTests, ExpectedPositionIsNearOrInTheBand) {
    const Rect e = box(0.4, 0.5, 0.2, 0.02);
    EXPECT_TRUE(matchesExpectedPosition(box(0.4, 0.68, 0.2, 0.02), e, true));    // 0.18 away, within 0.2
    EXPECT_FALSE(matchesExpectedPosition(box(0.4, 0.72, 0.2, 0.02), e, true));   // 0.22 away
    EXPECT_TRUE(matchesExpectedPosition(box(0.4, 0.529, 0.2, 0.02), e, false));  // 0.029 ≤ 1.5 × 0.02 + 0
    EXPECT_FALSE(matchesExpectedPosition(box(0.4, 0.532, 0.2, 0.02), e, false));
    // A wider box may sit further aside by half the difference of the widths.
    EXPECT_TRUE(matchesExpectedPosition(box(0.4, 0.5, 0.4, 0.02), e, false));
    EXPECT_FALSE(matchesExpectedPosition(box(0.5, 0.5, 0.2, 0.02), e, false));
}

TEST(TextMatchingTests, LookAlikesHaveTheReferenceHeightWithinAFactorOfTwoBestKindFirst) {
    const Rect ref = box(0.1, 0.5, 0.3, 0.02);
    const std::vector<TextLine> lines{
        {"Order 1234 shipped", box(0.1, 0.1, 0.3, 0.02)},  // contains the target: kind 1
        {"order 1234", box(0.1, 0.9, 0.3, 0.01)},          // exactly half as high, kind 0
        {"order 1234", box(0.1, 0.4, 0.3, 0.04)},          // exactly twice as high, kind 0, nearer
        {"order 1234", box(0.1, 0.5, 0.3, 0.0409)},        // just over twice
        {"something else", box(0.1, 0.5, 0.3, 0.02)},
    };
    const std::vector<Rect> expected{lines[2].rect, lines[1].rect, lines[0].rect};
    EXPECT_EQ(lookAlikeRects(lines, "Order 1234", ref), expected);
}

TEST(TextMatchingTests, LocatingPrefersTheBestKindThenTheNearestAndUnitesFragmentsOnlyAlone) {
    const Rect e = box(0.3, 0.5, 0.4, 0.03);
    const Rect left = box(0.2, 0.5, 0.4, 0.03);
    const Rect right = box(0.4, 0.5, 0.4, 0.03);
    // Two equal matches equally far: the first wins.
    EXPECT_EQ(locateText({{"Jane Cooper", left}, {"Jane Cooper", right}}, "jane cooper", true, e), left);
    // A kind-1 line beats nearer fragments.
    const std::vector<TextLine> split{{"Meeting at", box(0.3, 0.5, 0.2, 0.03)},
                                      {"noon today", box(0.5, 0.5, 0.2, 0.03)}};
    EXPECT_EQ(locateText(split, "Meeting at noon today", false, e), rectUnion(split[0].rect, split[1].rect));
    auto withWhole = split;
    withWhole.push_back({"Re: Meeting at noon today!", box(0.25, 0.51, 0.5, 0.03)});
    EXPECT_EQ(locateText(withWhole, "Meeting at noon today", false, e), withWhole[2].rect);
    // A misread long text over the expected box is found in band mode only.
    const std::vector<TextLine> misread{{"Meetlng al n00n", box(0.3, 0.5, 0.4, 0.03)}};
    EXPECT_EQ(locateText(misread, "Meeting at noon", false, e), misread[0].rect);
    EXPECT_EQ(locateText(misread, "Meeting at noon", true, e), std::nullopt);
    // Lines of another height or far away are not considered.
    EXPECT_EQ(locateText({{"Jane Cooper", box(0.3, 0.5, 0.4, 0.06)}}, "Jane Cooper", true, e), std::nullopt);
    EXPECT_EQ(locateText({{"Jane Cooper", box(0.3, 0.9, 0.4, 0.03)}}, "Jane Cooper", true, e), std::nullopt);
}

TEST(TextMatchingTests, TwinsAreRecordedOnceThenTrackedAndRefused) {
    TextTwins twins;
    EXPECT_FALSE(twins.contains(box(0, 0, 1, 1)));
    const Rect a = box(0.1, 0.2, 0.3, 0.03);
    const Rect b = box(0.1, 0.7, 0.3, 0.03);
    EXPECT_EQ(twins.update({a, b}, std::nullopt, true), (std::vector<Rect>{a, b}));
    ASSERT_TRUE(twins.rects);
    EXPECT_TRUE(twins.rects->empty());  // recorded, yet empty

    TextTwins far;
    EXPECT_EQ(far.update({a, b}, box(0.1, 0.21, 0.3, 0.03), false), std::vector<Rect>{a});
    EXPECT_EQ(far.rects, std::vector<Rect>{b});
    EXPECT_TRUE(far.contains(box(0.15, 0.75, 0.3, 0.03)));
    // Later: the look-alike moves to the candidate near it, which is no longer offered.
    const Rect bMoved = box(0.1, 0.62, 0.3, 0.03);
    const Rect other = box(0.1, 0.4, 0.3, 0.03);
    EXPECT_EQ(far.update({bMoved, other}, std::nullopt, false), std::vector<Rect>{other});
    EXPECT_EQ(far.rects, std::vector<Rect>{bMoved});
    // A look-alike without a candidate near it is forgotten.
    EXPECT_EQ(far.update({other}, std::nullopt, false), std::vector<Rect>{other});
    EXPECT_EQ(far.rects, std::vector<Rect>{});
}

TEST(TextMatchingTests, RowsMergeUpToThreeStackedLinesAndColumnsPiecesOnARow) {
    const std::vector<TextLine> stacked{{"C", box(0.1, 0.14, 0.3, 0.03)},
                                        {"A", box(0.1, 0.06, 0.3, 0.03)},
                                        {"B", box(0.12, 0.10, 0.3, 0.03)},
                                        {"D", box(0.1, 0.18, 0.3, 0.03)}};
    const std::vector<TextLine> rows = mergeRectsByRow(stacked);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].text, "A B");
    EXPECT_EQ(rows[1].text, "A B C");
    EXPECT_EQ(rows[1].rect, rectUnion(rectUnion(stacked[1].rect, stacked[2].rect), stacked[0].rect));
    EXPECT_EQ(rows[2].text, "B C");
    EXPECT_EQ(rows[3].text, "B C D");
    EXPECT_EQ(rows[4].text, "C D");
    // A line more than a line height below ends the block; one beside it is skipped.
    EXPECT_TRUE(mergeRectsByRow({{"A", box(0.1, 0.1, 0.3, 0.03)}, {"B", box(0.1, 0.17, 0.3, 0.03)}}).empty());
    EXPECT_TRUE(mergeRectsByRow({{"A", box(0.1, 0.1, 0.3, 0.03)}, {"B", box(0.5, 0.13, 0.3, 0.03)}}).empty());

    const std::vector<TextLine> pieces{{"noon", box(0.7, 0.5, 0.1, 0.03)},
                                       {"Meeting", box(0.1, 0.5, 0.2, 0.03)},
                                       {"at", box(0.32, 0.505, 0.05, 0.03)},
                                       {"below", box(0.4, 0.6, 0.1, 0.03)}};
    const std::vector<TextLine> columns = mergeRectsByColumn(pieces);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].text, "Meeting at");
    EXPECT_EQ(columns[1].text, "Meeting at noon");  // the gap between pieces is not limited
    EXPECT_EQ(columns[2].text, "at noon");
}

}  // namespace
}  // namespace mirovan
