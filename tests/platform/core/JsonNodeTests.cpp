/*
 * Pins down which JSON texts ParsedJson accepts and what its nodes then report. Most tests loop
 * over a table of texts, with SCOPED_TRACE naming the one that failed. Refused texts go through
 * refusal, which turns the outcome into a string, so a table can hold the exact message. Accepted
 * texts are read from root() downwards, and each node's kind is checked before the accessor for
 * that kind is used. Doubles are compared through bitsOf, so a result that is merely close does
 * not pass.
 */
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/JsonDocument.h"
#include "platform/core/JsonNode.h"

namespace mirovan {
namespace {

// Gives the parser's message, or "parsed" when the constructor returns. Just JsonParseError is
// caught: an exception of another type leaves the function and fails the test instead of passing
// for a refusal.
std::string refusal(const std::string& text) {
    try {
        ParsedJson parsed(text);
    } catch (const JsonParseError& error) {
        return error.what();
    }
    return "parsed";
}

TEST(ParsedJson, MalformedTextIsRefusedWithASentenceForItsFault) {
    const std::string punctuation = "not valid JSON: a comma, colon, bracket or brace is missing or out of place";
    const std::string escape = "not valid JSON: a text value has a malformed escape";
    const std::string word = "not valid JSON: a word other than true, false or null";
    const std::string number = "not valid JSON: a malformed number, or one too large for a double";
    const std::string notUtf8 = "not valid JSON: the text is not UTF-8";
    struct Case {
        std::string text;
        std::string error;
    };
    // The message depends on how the faulty piece begins. "truex" and "[tru]" start like a known
    // word and get the word message, while the capital in "False" gets the punctuation one.
    // Likewise "1x" is a bad number because it began as one. A 1 followed by 309 zeros is well
    // formed but equals 1e309, above the largest double of about 1.8e308, so it is refused like
    // the exponent form.
    const Case cases[] = {
        {"\t\r\n ", "not valid JSON: the text is empty"},
        {"[1,]", punctuation},
        {"{\"a\" 1}", punctuation},
        {"{\"a\":1,}", punctuation},
        {"{1:2}", punctuation},
        {"[1 2]", punctuation},
        {"[1}", punctuation},
        {"[1] x", punctuation},
        {"\x01", punctuation},
        {"'a'", punctuation},
        {"[\"\\x\"]", escape},
        {"\"\\u12\"", escape},
        {"\"\\uZZZZ\"", escape},
        {"\"\\udc00\"", escape},        // a low surrogate alone
        {"\"\\ud800\\u0041\"", escape},  // a high one not followed by a low one
        {"\"\\", "not valid JSON: a text value is not closed"},
        {"[\"a\\\"]", "not valid JSON: a text value is not closed"},
        {"[\"tab\there\"]", "not valid JSON: a text value holds a control character"},
        {"truex", word},
        {"[tru]", word},
        {"nulll", word},
        {"False", punctuation},
        {"01", number},
        {"-", number},
        {"1.", number},
        {"1.e5", number},
        {"1e+", number},
        {"--1", number},
        {"1x", number},
        {"1e309", number},
        {"-1e309", number},
        {"1" + std::string(309, '0'), number},
        {"\"\xc0\x80\"", notUtf8},          // overlong
        {"\"\xed\xa0\x80\"", notUtf8},      // a surrogate
        {"\"\xf4\x90\x80\x80\"", notUtf8},  // beyond U+10FFFF
        {"\"\xe2\x82\"", notUtf8},          // cut short
        {"[\xff]", notUtf8},
        // A fault of the whole text is named before one met earlier.
        {"[1,] \"open", "not valid JSON: a text value is not closed"},
        {"[1,] \"\xff\"", notUtf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusal(c.text), c.error);
    }
}

TEST(ParsedJson, NestingIsRefusedOnlyBeyondTheLimit) {
    // Wraps inner in depth containers. An object level opens as {"k": and so needs a value inside
    // it, which is why the '{' calls pass "{}" or "[]", while arrays may stay empty. That inner
    // container counts as a level of its own.
    const auto nested = [](int depth, char open, char close, const std::string& inner) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open == '{' ? "{\"k\":" : std::string(1, open);
        text += inner;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    EXPECT_EQ(refusal(nested(kMaxJsonDepth, '[', ']', "")), "parsed");
    // Exactly at the limit: kMaxJsonDepth - 1 objects plus the innermost {} make kMaxJsonDepth
    // levels.
    EXPECT_EQ(refusal(nested(kMaxJsonDepth - 1, '{', '}', "{}")), "parsed");
    // One level too many, first with arrays alone, then with objects around an array, so both
    // kinds count towards the same limit. The 512 is spelled out in the expected text, so a new
    // limit has to be changed here too.
    EXPECT_EQ(refusal(nested(kMaxJsonDepth + 1, '[', ']', "")), "JSON is nested deeper than 512 levels");
    EXPECT_EQ(refusal(nested(kMaxJsonDepth, '{', '}', "[]")), "JSON is nested deeper than 512 levels");
}

// Equality on doubles treats 0.0 and -0.0 as the same; their bit patterns differ in the sign bit.
// The copy through memcpy reads those bits without breaking the aliasing rules.
uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(ParsedJson, NumbersReadAsTheKindThatHoldsThemExactly) {
    using Kind = JsonNode::Kind;
    struct Case {
        const char* text;
        Kind kind;
        double value;  // the double the number reads as
        // Compared just for Kind::Integer, as the next field is just for Kind::Unsigned; rows of
        // other kinds leave them at 0.
        int64_t integer = 0;
        uint64_t unsignedInteger = 0;
    };
    // A whole number takes the first kind that holds it: 9223372036854775807 is still Integer, one
    // more is Unsigned, and 18446744073709551616, one past UINT64_MAX, is Double. A point or an
    // exponent makes a Double even of a whole value, as in 2.5E+2 for 250. Hence "-0" is an
    // Integer and loses its sign, while "-0.0" keeps it. Too small a number is not an error:
    // "1e-400" reads as zero and "-1e-400" as negative zero.
    const Case cases[] = {
        {"0", Kind::Integer, 0, 0},
        {"-0", Kind::Integer, 0, 0},
        {"268435455", Kind::Integer, 268435455, 268435455},
        {"268435456", Kind::Integer, 268435456, 268435456},
        {"-268435456", Kind::Integer, -268435456, -268435456},
        {"-268435457", Kind::Integer, -268435457, -268435457},
        {"9223372036854775807", Kind::Integer, 9223372036854775807.0, INT64_MAX},
        {"-9223372036854775808", Kind::Integer, -9223372036854775808.0, INT64_MIN},
        {"9223372036854775808", Kind::Unsigned, 9223372036854775808.0, 0, 9223372036854775808u},
        {"18446744073709551615", Kind::Unsigned, 18446744073709551615.0, 0, UINT64_MAX},
        // Integers beyond 64 bits read as the nearest double.
        {"18446744073709551616", Kind::Double, 18446744073709551616.0},
        {"-9223372036854775809", Kind::Double, -9223372036854775809.0},
        {"123456789012345678901234567890", Kind::Double, 123456789012345678901234567890.0},
        {"-0.0", Kind::Double, -0.0},
        {"0.1001", Kind::Double, 0.1001},
        {"-0.8388607", Kind::Double, -0.8388607},
        {"0.8388608", Kind::Double, 0.8388608},
        {"0.000000000000001", Kind::Double, 0.000000000000001},
        {"0.0000000000000001", Kind::Double, 0.0000000000000001},
        {"123456789.12345678", Kind::Double, 123456789.12345678},
        {"16.683333333333334", Kind::Double, 16.683333333333334},
        {"1e308", Kind::Double, 1e308},
        {"1.7976931348623157e308", Kind::Double, 1.7976931348623157e308},
        {"5e-324", Kind::Double, 5e-324},
        {"1e-400", Kind::Double, 0.0},
        {"-1e-400", Kind::Double, -0.0},
        {"0e99999", Kind::Double, 0.0},
        {"0.2222222222200000756381", Kind::Double, 0.2222222222200000756381},
        {"2.5E+2", Kind::Double, 250},
        {"1e5", Kind::Double, 1e5},
        {"-3e-5", Kind::Double, -3e-5},
        {"4194303e15", Kind::Double, 4194303e15},
        {"4194304e15", Kind::Double, 4194304e15},
        {"7e16", Kind::Double, 7e16},
        {"0.7e-14", Kind::Double, 0.7e-14},
        {"-1.5e-7", Kind::Double, -1.5e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedJson parsed(c.text);
        const JsonNode node = parsed.root();
        // A wrong kind ends the whole test here, before an accessor is called on a node that does
        // not match it.
        ASSERT_EQ(node.kind(), c.kind);
        EXPECT_TRUE(node.isNumber());
        EXPECT_EQ(bitsOf(node.asDouble()), bitsOf(c.value));
        if (c.kind == Kind::Integer) {
            // The double alone could not prove this value: INT64_MAX rounds to
            // 9223372036854775808.0, the same double as its successor's.
            EXPECT_EQ(node.asInteger(), c.integer);
        }
        if (c.kind == Kind::Unsigned) {
            EXPECT_EQ(node.asUnsigned(), c.unsignedInteger);
        }
    }
}

TEST(ParsedJson, StringsReadUnescapedAsUtf8) {
    struct Case {
        const char* text;
        std::string value;
    };
    const Case cases[] = {
        {R"("")", ""},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u00e9\u20AC")", "\xc3\xa9\xe2\x82\xac"},
        {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"\xf0\x9f\x98\x80 \x7f\"", "\xf0\x9f\x98\x80 \x7f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedJson parsed(c.text);
        ASSERT_TRUE(parsed.root().isString());
        EXPECT_EQ(parsed.root().asString(), c.value);
    }
    // Lengths around where a string's length takes more room.
    for (std::size_t length : {254u, 255u, 256u, 70000u}) {
        const std::string value(length, 'x');
        // Three strings in a row, so a length stored wrongly for one also spoils the reading of
        // the next. The added y makes the second one longer by one: length 254 also tests 255, and
        // 255 also tests 256.
        const ParsedJson parsed("[\"" + value + "\",\"" + value + "y\", \"z\"]");
        EXPECT_EQ(parsed.root()[0].asString(), value);
        EXPECT_EQ(parsed.root()[1].asString(), value + "y");
        EXPECT_EQ(parsed.root()[2].asString(), "z");
    }
}

TEST(ParsedJson, ValuesAreReadInTheOrderOfTheText) {
    const ParsedJson parsed(R"( {"z": [1, true, null, {}, [], "s", 2.5, false], "a": {"k": -7}, "m": 18446744073709551615} )");
    const JsonNode root = parsed.root();
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 3u);
    std::string keys;
    for (const JsonMember member : root.members())
        keys += member.key;
    // Sorted keys would give "amz"; the members have to come in text order.
    EXPECT_EQ(keys, "zam");
    const JsonNode list = *root.find("z");
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0].asInteger(), 1);
    EXPECT_TRUE(list[1].asBool());
    EXPECT_TRUE(list[2].isNull());
    EXPECT_TRUE(list[3].isObject());
    EXPECT_EQ(list[3].size(), 0u);
    EXPECT_EQ(list[4].size(), 0u);
    EXPECT_EQ(list[4].elements().begin(), list[4].elements().end());
    EXPECT_EQ(list[5].asString(), "s");
    EXPECT_EQ(list[6].asDouble(), 2.5);
    EXPECT_FALSE(list[7].asBool());
    EXPECT_EQ(root.find("a")->find("k")->asInteger(), -7);
    EXPECT_EQ(root.find("m")->asUnsigned(), UINT64_MAX);
    // The key "k" exists, but inside "a": find looks at the object's own members and does not
    // descend.
    EXPECT_FALSE(root.find("k"));
    // Asking a node of the wrong kind is allowed: find on an array comes back empty, and size on a
    // string is 0.
    EXPECT_FALSE(list.find("z"));
    EXPECT_EQ(list[5].size(), 0u);
}

// Containers too long or too large for the compact form keep their counts and ends, and
// what follows them is found.
TEST(ParsedJson, LargeContainersAreCountedAndSteppedOver) {
    for (int count : {4095, 4096, 70000}) {
        SCOPED_TRACE(count);
        std::string elements;
        // Even positions hold the array [7] and odd ones the number 1.5, so walking the list has
        // to step over both nested containers and plain values.
        for (int i = 0; i < count; ++i)
            elements += (i ? "," : "") + std::string(i % 2 ? "1.5" : "[7]");
        // The same elements appear twice, directly under "big" and three arrays down under "deep".
        // "after" comes last, so finding it requires stepping over both.
        const ParsedJson parsed(R"({"big": [)" + elements + R"(], "deep": [[[)" + elements + R"(]]], "after": "x"})");
        const JsonNode root = parsed.root();
        const JsonNode big = *root.find("big");
        ASSERT_EQ(big.size(), static_cast<std::size_t>(count));
        // Counts elements that have the right content, not just elements visited, so a walk that
        // strays into wrong data falls short of count.
        std::size_t seen = 0;
        for (const JsonNode element : big.elements())
            seen += element.isArray() ? element[0].asInteger() == 7 : element.asDouble() == 1.5;
        EXPECT_EQ(seen, static_cast<std::size_t>(count));
        EXPECT_EQ((*root.find("deep"))[0][0].size(), static_cast<std::size_t>(count));
        EXPECT_EQ(root.find("after")->asString(), "x");
    }
}

}  // namespace
}  // namespace mirovan
