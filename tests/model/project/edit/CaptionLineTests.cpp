/*
 * Checks what a caption shows at a given moment and how captions are stored. A line and its style
 * options go in with a time, and out comes a state with the words, how many are shown, which is
 * active and how opaque the caption is, or nothing outside the line. Further tests cover finding a
 * line by time, building lines from timed words, and the fallbacks and errors when reading JSON.
 */
#include <gtest/gtest.h>

#include "model/project/edit/CaptionLine.h"

namespace mirovan {
namespace {

// Each call draws a new random id, so two lines with the same text and times are still unequal.
CaptionLine line(double start, double end, std::string text) { return {Uuid::random(), start, end, std::move(text)}; }

TEST(CaptionStateTest, WordTimingByCharacterWeights) {
    // A word weighs its characters plus one. The line lasts 2 s, so the second word starts at 2 +
    // 2 × 3/9, about 2.67: after 2.5 and before 3.
    auto twoWords = line(2, 4, "hi there");  // weights 3 and 6
    auto early = *CaptionState::forLine(twoWords, CaptionLook::karaoke, CaptionAnimation::words, false, 2.5);
    EXPECT_EQ(early.shownWords, 1);
    EXPECT_EQ(early.activeWord, 0);
    auto late = *CaptionState::forLine(twoWords, CaptionLook::karaoke, CaptionAnimation::words, false, 3);
    EXPECT_EQ(late.shownWords, 2);
    EXPECT_EQ(late.activeWord, 1);
    // Without word animation the whole line is shown from the start, and the box look marks no
    // active word. Upper case is applied to the state's words only; the line keeps its text.
    auto plain = *CaptionState::forLine(twoWords, CaptionLook::box, CaptionAnimation::none, true, 2.5);
    EXPECT_EQ(plain.activeWord, std::nullopt);
    EXPECT_EQ(plain.shownWords, 2);
    EXPECT_EQ(plain.words, (std::vector<std::string>{"HI", "THERE"}));
    EXPECT_EQ(twoWords.text, "hi there");

    // The start belongs to the line and the end does not, so lines that touch are not both shown.
    // Text of nothing but white space gives no state.
    EXPECT_TRUE(CaptionState::forLine(twoWords, CaptionLook::box, CaptionAnimation::none, false, 2));
    EXPECT_FALSE(CaptionState::forLine(twoWords, CaptionLook::box, CaptionAnimation::none, false, 4));
    EXPECT_FALSE(CaptionState::forLine(line(0, 5, "   "), CaptionLook::box, CaptionAnimation::none, false, 1));
}

TEST(CaptionStateTest, WordsSplitAtUnicodeWhiteSpaceAndUpperCaseInEveryScript) {
    struct Case {
        const char* text;
        bool uppercase;
        std::vector<std::string> words;
    };
    // Upper-casing may change the length of a word, as "ß" becomes "SS", so it can't be done byte
    // by byte or in place. The digraph "ǆ" must become the full capital "Ǆ" and not its title-case
    // form.
    const Case cases[] = {
        {"one\u3000two", false, {"one", "two"}},          // ideographic space
        {"one\u00A0two\u2009three", false, {"one", "two", "three"}},  // no-break, thin
        {"\u2028line\u2029break\u0085", false, {"line", "break"}},  // separators, next line
        {"one\u200Btwo", false, {"one\u200Btwo"}},        // a zero-width space is no white space
        {"straße café", true, {"STRASSE", "CAFÉ"}},
        {"привет мир", true, {"ПРИВЕТ", "МИР"}},
        {"ǆungla", true, {"ǄUNGLA"}},
    };
    for (const Case& c : cases) {
        const auto state =
            CaptionState::forLine(line(0, 4, c.text), CaptionLook::box, CaptionAnimation::none, c.uppercase, 1);
        ASSERT_TRUE(state) << c.text;
        EXPECT_EQ(state->words, c.words) << c.text;
    }
}

TEST(CaptionStateTest, WordWeightsCountWhatAPersonSees) {
    // "🇫🇷" is one character, "e\u0301" one: weights 2 and 2, so the second word starts
    // halfway.
    const auto line2 = line(0, 4, "🇫🇷 e\u0301");
    // Counting UTF-8 bytes would give 8 and 3, so weights 9 and 4, and the second word would start
    // only at about 2.77 s.
    EXPECT_EQ(CaptionState::forLine(line2, CaptionLook::karaoke, CaptionAnimation::words, false, 1.99)->activeWord, 0);
    EXPECT_EQ(CaptionState::forLine(line2, CaptionLook::karaoke, CaptionAnimation::words, false, 2.01)->activeWord, 1);
}

TEST(CaptionStateTest, FadeRampsAreAThirdOfShortLines) {
    // The result is dereferenced unchecked, so the time passed must lie inside a line that has
    // words.
    auto presence = [](const CaptionLine& l, double t) {
        return CaptionState::forLine(l, CaptionLook::box, CaptionAnimation::fade, false, t)->presence;
    };
    auto long3s = line(10, 13, "word");
    EXPECT_DOUBLE_EQ(presence(long3s, 10), 0);
    // Half presence after 0.125 s means a ramp of 0.25 s. A line of 0.3 s has a ramp of only 0.1
    // s, so it is half faded in after 0.05 s.
    EXPECT_NEAR(presence(long3s, 10.125), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(presence(long3s, 11.5), 1);
    EXPECT_NEAR(presence(line(0, 0.3, "word"), 0.05), 0.5, 1e-12);
}

TEST(CaptionLineTest, LookupAndBuildingFromWords) {
    std::vector<CaptionLine> lines{line(1, 3, "a"), line(2, 4, "b")};
    // Both lines hold 2.5 and the first in the list wins. At 3 the first has ended, so the second
    // is found.
    EXPECT_EQ(CaptionLine::lineAt(lines, 2.5)->text, "a");
    EXPECT_EQ(CaptionLine::lineAt(lines, 3)->text, "b");
    EXPECT_EQ(CaptionLine::lineAt(lines, 4), std::nullopt);

    // The numbers are each word's start and duration, so the line ends at 1.6 + 0.4 = 2.
    std::vector<CaptionWord> pending{{"Hello", 1, 0.5}, {"world", 1.6, 0.4}};
    std::vector<CaptionLine> built;
    // The call moves the pending words into one new line and empties the list, which is why a
    // second call adds nothing.
    CaptionLine::fromWords(pending, built);
    CaptionLine::fromWords(pending, built);  // empty run: nothing
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].text, "Hello world");
    EXPECT_DOUBLE_EQ(built[0].start, 1);
    EXPECT_DOUBLE_EQ(built[0].end, 2);
    EXPECT_TRUE(pending.empty());
}

// A stored size sizes the caption's picture: one outside the editor's range is read as
// the nearest end of it.
TEST(CaptionCodingTest, AStoredSizeIsHeldToTheEditorsRange) {
    const std::pair<const char*, double> cases[] = {
        {R"({"size":300})", 1.8}, {R"({"size":1.8})", 1.8}, {R"({"size":0.6})", 0.6}, {R"({"size":-4})", 0.6}};
    for (const auto& [json, size] : cases)
        EXPECT_EQ(decodeJson<CaptionStyle>(parseJson(json)).size, size) << json;
}

TEST(CaptionCodingTest, StoredStyleFallbacksDifferFromTheDefaultStyle) {
    // Keys left out take fallbacks of the reader's own. They can't be replaced by a
    // default-constructed style, whose look is shadow and not box.
    auto style = decodeJson<CaptionStyle>(parseJson(R"({"size":1.4})"));
    EXPECT_EQ(style, (CaptionStyle{CaptionLook::box, CaptionAnimation::fade, 1.4, 0.12, 0.5, false}));
    EXPECT_EQ(writeJson(encodeJson(style)),
              R"({"animation":"fade","horizontal":0.5,"look":"box","position":0.12,"size":1.4,"uppercase":false})");
    EXPECT_EQ(CaptionStyle{}.look, CaptionLook::shadow);
    // A look that is missing falls back, but an unknown name is an error, and so is a line without
    // its text.
    EXPECT_THROW(decodeJson<CaptionStyle>(parseJson(R"({"look":"neon"})")), JsonDecodeError);
    EXPECT_THROW(decodeJson<CaptionLine>(parseJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":1,"end":2})")),
                 JsonDecodeError);
    auto l = line(1, 2, "x");
    EXPECT_EQ(decodeJson<CaptionLine>(encodeJson(l)), l);
}

}  // namespace
}  // namespace mirovan
