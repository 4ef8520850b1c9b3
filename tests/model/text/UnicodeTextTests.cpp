/*
 * Pins down the text helpers on UTF-8 strings where bytes, code points and visible characters
 * differ: counting and splitting, white space, case mapping and searching. Malformed bytes are
 * part of the contract and must pass through without being lost. Only the search takes a locale;
 * the case mappings give one result everywhere.
 */
#include "model/text/UnicodeText.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(UnicodeTextTest, CharactersAreWhatAPersonSees) {
    const std::pair<const char*, size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"🇫🇷", 1},                               // two regional indicators
        {"🇫🇷🇩🇪", 2},
        {"नमस्ते", 3},                               // conjuncts and vowel signs join
        {"e\u0301", 1},
        {"👍🏽", 1},                               // skin tone
        {"👩‍👩‍👧‍👦", 1},                               // joined family
        {"🏴󠁧󠁢󠁳󠁣󠁴󠁿", 1},                               // flag with tags
        {"\r\n", 1},
        {"한국어", 3},
        {"\xFF\xFEz", 3},                          // each stray byte counts alone
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(graphemeCount(text), count) << text;
    // Each cluster keeps its own bytes, so the accent stays a separate code point after its e and
    // is not composed.
    EXPECT_EQ(graphemeClusters("a🇫🇷e\u0301"), (std::vector<std::string>{"a", "🇫🇷", "e\u0301"}));
}

TEST(UnicodeTextTest, WhiteSpaceIsUnicodesWhiteSpaceProperty) {
    // Leading, trailing and repeated white space yields no empty pieces.
    EXPECT_EQ(splitAtWhiteSpace(" a\u3000b\u00A0\u00A0c\u2029"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(splitAtWhiteSpace("\u3000"), std::vector<std::string>{});
    // Only the ends are trimmed, and the space between the letters stays.
    EXPECT_EQ(trimmedWhiteSpace("\u00A0\t a b \u3000\n"), "a b");
    EXPECT_EQ(trimmedWhiteSpace("\u205F"), "");
    EXPECT_EQ(withoutWhiteSpace("a\u202Fb c\u1680d"), "abcd");
    // A malformed byte is no white space and is kept as it came.
    EXPECT_EQ(splitAtWhiteSpace("a\xC3 b"), (std::vector<std::string>{"a\xC3", "b"}));
}

TEST(UnicodeTextTest, CaseMappingsAreUnicodesFullMappingsInEveryLocale) {
    // Full mappings can change the length: ß becomes two letters, as does the fi ligature below.
    EXPECT_EQ(upperCased("straße"), "STRASSE");
    EXPECT_EQ(upperCased("ﬁx"), "FIX");
    EXPECT_EQ(upperCased("istanbul"), "ISTANBUL");
    EXPECT_EQ(lowerCased("Übernehmen"), "übernehmen");
    EXPECT_EQ(lowerCased("ΣΟΣ ΣΟΣ"), "\u03C3\u03BF\u03C2 \u03C3\u03BF\u03C2");  // σ inside a word, ς ending it
    // The dot survives as a combining mark, so one code point becomes two.
    EXPECT_EQ(lowerCased("İ"), "i\u0307");
    EXPECT_EQ(lowerCased("ABC"), "abc");
    EXPECT_EQ(canonicallyComposed("e\u0301"), "é");
}

TEST(UnicodeTextTest, LettersAndNumbersByTheirBaseCharacter) {
    EXPECT_TRUE(isLetterOrNumber("é"));
    EXPECT_TRUE(isLetterOrNumber("e\u0301"));
    EXPECT_TRUE(isLetterOrNumber("٣"));  // Arabic-Indic three
    EXPECT_FALSE(isLetterOrNumber("“"));
    // A combining mark alone has no base character to judge it by.
    EXPECT_FALSE(isLetterOrNumber("\u0301"));
    EXPECT_FALSE(isLetterOrNumber("🇫🇷"));
    // The offset counts bytes, not characters: the opening quotation mark takes three bytes in
    // UTF-8.
    EXPECT_EQ(firstLetterOrNumberOffset("“Total”"), 3u);
    EXPECT_EQ(firstLetterOrNumberOffset("?!"), std::nullopt);
}

TEST(UnicodeTextTest, SearchesIgnoreLetterCaseByTheLocalesRules) {
    // Letter case is ignored by folding, so ß matches SS, yet accents and character width still
    // have to agree. An empty part is found in any text, and a malformed locale tag still gives a
    // working search.
    const struct {
        const char* text;
        const char* part;
        const char* locale;
        bool found;
    } cases[] = {
        {"Pixel 8 Pro", "8 PRO", "en-US", true},
        {"Straße", "STRASSE", "de-DE", true},
        {"ISTANBUL", "istanbul", "en-US", true},
        {"ISTANBUL", "istanbul", "tr-TR", false},  // Turkish "I" is dotless "ı"
        {"İSTANBUL", "istanbul", "tr-TR", true},
        {"café", "cafe", "fr-FR", false},  // accents count
        {"ＡＢＣ", "abc", "en-US", false},  // so does the width
        {"anything", "", "en-US", true},
        {"Jan", "jan", "not a tag", true},
    };
    for (const auto& example : cases)
        EXPECT_EQ(containsIgnoringCase(example.text, example.part, example.locale), example.found)
            << example.text << " / " << example.part << " / " << example.locale;
}

}  // namespace
}  // namespace mirovan
