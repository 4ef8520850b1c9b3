/*
 * Checks reading and writing of JSON as text and as files. Writing must give compact text with
 * sorted keys, exact 64-bit integers and properly escaped UTF-8, or throw JsonWriteError. Parsing
 * must refuse malformed, too deeply nested and duplicate-key input with a JsonParseError whose
 * sentence is compared word for word. Two tests look at outside influences: one sets a locale with
 * a decimal comma, the other works on real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/CommaLocale.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {
namespace {

using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

TEST(JsonDocument, WritesSortedCompactJson) {
    const Json document = parseJson(R"({
        "zeta": {"b": 2.0, "a": [true, null]},
        "alpha": "quote \" newline \n ünicode",
        "Beta": -0.0,
        "count": 18446744073709551615,
        "min": -9223372036854775808,
        "empty": {}, "none": []
    })");
    // Sorting goes by byte value, so "Beta" comes before "alpha". The doubles -0.0 and 2.0 become
    // 0 and 2, while the two integers at the ends of the 64-bit ranges keep each digit.
    EXPECT_EQ(writeJson(document),
              R"({"Beta":0,"alpha":"quote \" newline \n ünicode","count":18446744073709551615,"empty":{},)"
              R"("min":-9223372036854775808,"none":[],"zeta":{"a":[true,null],"b":2}})");
}

TEST(JsonDocument, RefusesWhatJsonCannotSpell) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The nested cases show that the writer checks at depth, and the last one that it checks keys.
    // The bytes ff and fe cannot occur in UTF-8 at all, and c3 is the start of a sequence that is
    // cut off.
    for (const Json& bad : {Json(nan), Json(infinity), Json(-infinity), Json::array({1, Json::array({nan})}),
                            Json::object({{"a", Json::object({{"b", infinity}})}}), Json(std::string("\xff\xfe")),
                            Json::object({{std::string("key \xc3"), 1}})}) {
        EXPECT_THROW(writeJson(bad), JsonWriteError);
    }
    EXPECT_THROW(formatJsonNumber(nan), JsonWriteError);
}

TEST(JsonDocument, StringsAreEscapedAndCheckedExactlyAsTheJsonLibraryDoes) {
    // Built character by character because the first one is the zero character, at which a C
    // string literal would be taken to end.
    std::string everyAscii;
    for (int c = 0; c < 0x80; ++c)
        everyAscii += static_cast<char>(c);
    // The byte sequences sit at the edges of what UTF-8 allows: ed 9f bf is U+D7FF, the last
    // before the surrogates, ee 80 80 is U+E000, the first after them, and f4 8f bf bf is
    // U+10FFFF, the highest of all.
    const std::vector<std::string> valid = {
        everyAscii, "", "caf\xc3\xa9", "\xe2\x82\xac", "\xed\x9f\xbf", "\xee\x80\x80", "\xef\xbf\xbf",
        "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "mixed \xc3\xa9\n\xf0\x9f\x98\x80\t"};
    for (const std::string& text : valid) {
        std::string written;
        appendJsonString(written, text);
        // The library's own output is the expected text, so appendJsonString has to agree with it
        // on which characters are escaped and how.
        EXPECT_EQ(written, Json(text).dump()) << text;
    }
    // Overlong forms, surrogates, beyond U+10FFFF, stray and cut-off sequences.
    for (const char* bad : {"\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xf0\x8f\xbf\xbf",
                            "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\x80", "a\xbf", "\xe2\x82", "\xc3", "a\xc3z",
                            "\xff"}) {
        std::string written;
        EXPECT_THROW(appendJsonString(written, bad), JsonWriteError) << bad;
        // The library has to refuse the same bytes, which confirms that the case itself is
        // invalid.
        EXPECT_THROW(Json(std::string(bad)).dump(), Json::exception) << bad;
    }
}

TEST(JsonDocument, ParsingRefusesMalformedAndOverlyDeepText) {
    // 1e400 is well formed but above the largest double, about 1.8e308, and is refused instead of
    // read as infinity. The last case is a complete document followed by a second one.
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul", "1e400", "\"\xff\"", "[1] [2]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseJson(bad), JsonParseError);
    }

    // For example, nestedArrays(3) gives [[[]]], and nestedObjects(2) below gives {"a":{"a":1}}.
    auto nestedArrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    auto nestedObjects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "{\"a\":";
        return text + "1" + std::string(depth, '}');
    };
    // kMaxJsonDepth itself is still accepted and one more level is not. The much deeper texts must
    // end in an exception and not in an exhausted stack.
    EXPECT_NO_THROW(parseJson(nestedArrays(kMaxJsonDepth)));
    EXPECT_NO_THROW(parseJson(nestedObjects(kMaxJsonDepth)));
    EXPECT_THROW(parseJson(nestedArrays(kMaxJsonDepth + 1)), JsonParseError);
    EXPECT_THROW(parseJson(nestedArrays(10000)), JsonParseError);
    EXPECT_THROW(parseJson(nestedObjects(10000)), JsonParseError);
    // Unbalanced, so that only the opening brackets matter.
    EXPECT_THROW(parseJson(std::string(1000000, '[')), JsonParseError);
}

TEST(JsonDocument, ParseFailuresAreSentencesAndDuplicateKeysAreRefused) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "not valid JSON: the text is empty"},
        {"  \n", "not valid JSON: the text is empty"},
        {"{", "not valid JSON: a comma, colon, bracket or brace is missing or out of place"},
        {"[1] [2]", "not valid JSON: a comma, colon, bracket or brace is missing or out of place"},
        {"nul", "not valid JSON: a word other than true, false or null"},
        {"1e400", "not valid JSON: a malformed number, or one too large for a double"},
        {"\"\xff\"", "not valid JSON: the text is not UTF-8"},
        {"\"a\x01\"", "not valid JSON: a text value holds a control character"},
        {"\"abc", "not valid JSON: a text value is not closed"},
        {R"("\ud800")", "not valid JSON: a text value has a malformed escape"},
        {R"({"speed": 0, "speed": 1})", "the key \"speed\" appears twice"},
        {R"({"a": "x", "\u0061": "y"})", "the key \"a\" appears twice"},
        {R"({"slices": [{"a": 1}, {"file": "x", "file": "x"}]})", "the key \"file\" appears twice in slices[1]"},
        {R"([[{"b": {"c": 1, "c": 2}}]])", "the key \"c\" appears twice in [0][0].b"},
        {"{\"line\\nbreak\": 1, \"line\\nbreak\": 2}", "the key \"line\\nbreak\" appears twice"},
        // Keys out of order: a repeat is found however far from its first use.
        {R"({"a": 1, "b": 2, "a": 3})", "the key \"a\" appears twice"},
        {R"({"b": 1, "a": 2, "c": 3, "b": 4})", "the key \"b\" appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseJson(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonParseError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    // The same key in different objects is no duplicate.
    EXPECT_NO_THROW(parseJson(R"([{"speed": 0}, {"speed": 1, "inner": {"speed": 2}}])"));
}

TEST(JsonDocument, IntegersKeepTheirExactValue) {
    // Read as doubles these would change: at the size of 123456789012345678 doubles lie 16 apart,
    // and it would come back as ...680.
    for (const char* text : {"9007199254740993", "-9007199254740993", "18446744073709551615", "-9223372036854775808",
                             "123456789012345678"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(writeJson(parseJson(text)), text);
    }
    // Beyond 64 bits JSON still allows them; they read as the nearest double.
    EXPECT_EQ(writeJson(parseJson("[123456789012345678901234567890, \"12345678901234567890123\"]")),
              R"([1.2345678901234568e+29,"12345678901234567890123"])");
    // A point needs a digit after it. The long integer before it, which is accepted on its own
    // above, must not make the malformed number pass.
    EXPECT_THROW(parseJson("[123456789012345678901234567890.]"), JsonParseError);
}

TEST(JsonDocument, QuotedValuesInMessagesAreShortAndEscaped) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // In the fourth case 39 x and the é make 40 characters in 41 bytes, and the é is kept whole
    // instead of being cut at byte 40. A text of exactly 40 gets no ellipsis, since nothing was
    // left out.
    const Case cases[] = {
        {"plain", "plain"},
        {"tab\there\nnew\r\x01\x7f\\", "tab\\there\\nnew\\r\\u0001\\u007f\\\\"},
        {std::string(1 << 20, 'x'), std::string(40, 'x') + "…"},
        {std::string(39, 'x') + "é and more", std::string(39, 'x') + "é…"},  // never half a character
        {std::string(40, 'x'), std::string(40, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortenedForMessage(c.text), c.quoted);
}

TEST(JsonDocument, NumbersIgnoreALocaleWithADecimalComma) {
    // C functions such as strtod and printf follow the locale: with a decimal comma, 2.5 would be
    // read as 2 and written as 2,5.
    testing::ScopedCommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no German locale available";
    const Json document = parseJson(R"({"scale": 2.5, "tiny": 1.5e-7})");
    EXPECT_EQ(document["scale"].get<double>(), 2.5);
    EXPECT_EQ(writeJson(document), R"({"scale":2.5,"tiny":1.5e-07})");
}

TEST(JsonDocument, FilesRoundTripAndAMissingFileIsAParseError) {
    TemporaryFolder folder;
    const Json document = parseJson(R"({"b": [1, 2.5], "a": "x"})");
    writeJsonFile(folder / "project.json", document);
    EXPECT_EQ(readFile(folder / "project.json"), R"({"a":"x","b":[1,2.5]})");
    EXPECT_EQ(readJsonFile(folder / "project.json"), document);
    EXPECT_THROW(readJsonFile(folder / "missing.json"), JsonParseError);
    writeFile(folder / "meta.json", "{\"a\": ");
    try {
        readJsonFile(folder / "meta.json");
        ADD_FAILURE() << "parsed";
    } catch (const JsonParseError& error) {
        // Only the file's name is put before the reason, not the path of its folder.
        EXPECT_STREQ(error.what(), "meta.json: not valid JSON: a comma, colon, bracket or brace is missing or out of place");
    }
    // A folder in the file's place ends in the same exception type as a missing file.
    EXPECT_THROW(readJsonFile(folder.path()), JsonParseError);
}

}  // namespace
}  // namespace mirovan
