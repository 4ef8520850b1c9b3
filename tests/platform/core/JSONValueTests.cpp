/*
 * Checks how JSONValue parses, compares, looks up and writes JSON. Many tests go from text to
 * value and back, and some also take the route through toJson and writeJson, which has to give the
 * same text as serialized. Tables of cases pin the spelling of numbers and the meaning of
 * equality. Whatever JSON cannot spell must throw JsonWriteError instead of being written in some
 * other form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/JSONValue.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(JSONValue, DecodesEachCaseAndWritesWholeNumbersAsIntegers) {
    JSONValue value = JSONValue::parse(R"({"b": [true, null, "x"], "a": 1})");
    ASSERT_EQ(value.kind(), JSONValue::Kind::Object);
    // Lookup returns a pointer that is null when the key is absent, so it is asserted before the
    // next line dereferences it.
    ASSERT_NE(value["a"], nullptr);
    EXPECT_EQ(value["a"]->kind(), JSONValue::Kind::Number);
    const auto* array = value["b"]->asArray();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 3u);
    EXPECT_EQ((*array)[0].kind(), JSONValue::Kind::Bool);
    EXPECT_EQ((*array)[1].kind(), JSONValue::Kind::Null);
    EXPECT_EQ((*array)[2].kind(), JSONValue::Kind::String);
    // Keys are written in sorted order, so "a" comes first although the text had "b" first.
    EXPECT_EQ(value.serialized(), R"({"a":1,"b":[true,null,"x"]})");

    // A body that is only a scalar decodes like any other value.
    EXPECT_EQ(JSONValue::parse("5"), JSONValue(5));
    EXPECT_EQ(JSONValue::parse("\"five\""), JSONValue("five"));
    EXPECT_EQ(JSONValue::parse("null"), JSONValue());
    // An integer beyond 64 bits is held approximately, not refused.
    EXPECT_EQ(JSONValue::parse("123456789012345678901234567890"), JSONValue(1.2345678901234568e29));
}

TEST(JSONValue, WritesTheSameTextAsTheDocumentWriter) {
    // Gathers what two writers could easily spell differently: escapes in keys and values, an
    // empty key, upper-case next to lower-case keys, negative zero, exponents and empty
    // containers.
    const JSONValue value = JSONValue::parse(
        R"({"z": [1, -0.0, 2.5, 1e15, -3e-7, true, false, null, {}, []], "a": {"k\"ey\n": "t\u0001ab\té €"},)"
        R"( "": "", "Big": 123456789012345})");
    EXPECT_EQ(value.serialized(), writeJson(value.toJson()));
    // The byte c3 opens a two-byte sequence that never ends, and ed a0 80 spells the surrogate
    // U+D800, so neither is UTF-8. The second one stands in a key, which shows that keys are
    // checked like values.
    EXPECT_THROW(JSONValue(std::string("\xc3")).serialized(), JsonWriteError);
    EXPECT_THROW(JSONValue(JSONValue::Object{{"\xed\xa0\x80", 1}}).serialized(), JsonWriteError);
}

TEST(JSONValue, NumbersFollowTheIntegerAndShortestFormRules) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers below 1e15 in magnitude are written as plain integers, and from 1e15 on in
    // exponent form: 999999999999999 keeps its 15 digits, while 1e15 becomes 1e+15.
    // 1234567890123456.5 has a fraction and stays in plain notation.
    const Case cases[] = {
        {2.0, "2"},
        {-7.0, "-7"},
        {-0.0, "0"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {0.1, "0.1"},
        {2.5, "2.5"},
        {1e-7, "1e-07"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {1234567890123456.0, "1.234567890123456e+15"},
        {1234567890123456.5, "1234567890123456.5"},
        {1e300, "1e+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string written = JSONValue(c.value).serialized();
        EXPECT_EQ(written, c.text);
        const JSONValue reread = JSONValue::parse(written);
        ASSERT_NE(reread.asNumber(), nullptr);
        EXPECT_EQ(*reread.asNumber(), c.value);  // the same double (-0 reads back as 0, which equals it)
    }
}

TEST(JSONValue, NonFiniteNumbersCannotBeWrittenAnywhereInAValue) {
    const JSONValue values[] = {
        JSONValue(kNaN),
        JSONValue(kInfinity),
        JSONValue(-kInfinity),
        JSONValue(JSONValue::Array{1, JSONValue::Array{kNaN}}),
        JSONValue(JSONValue::Object{{"ok", 1}, {"bad", JSONValue::Object{{"deeper", kInfinity}}}}),
    };
    for (const auto& value : values) {
        // The bad number may sit several levels down. Conversion is refused as well as writing, so
        // a non-finite number cannot slip into a Json by way of toJson.
        EXPECT_THROW(value.serialized(), JsonWriteError);
        EXPECT_THROW(value.toJson(), JsonWriteError);
    }
}

TEST(JSONValue, MemberLookupIsAbsentUnlessTheValueIsAnObjectWithTheKey) {
    // The string "k" and the array holding "k" show that content is not mistaken for a key. Lookup
    // on a value that is no object answers null and does not throw.
    for (const JSONValue& value : {JSONValue("k"), JSONValue(JSONValue::Array{JSONValue("k")}), JSONValue(),
                                   JSONValue(1), JSONValue(true)}) {
        EXPECT_EQ(value["k"], nullptr);
        EXPECT_EQ(value[""], nullptr);
    }
    const JSONValue object = JSONValue::parse(R"({"k": null, "n": 1})");
    // A member whose value is null is still present: the pointer is set and leads to a null value.
    // Only a missing key gives a null pointer.
    ASSERT_NE(object["k"], nullptr);
    EXPECT_TRUE(object["k"]->isNull());
    EXPECT_EQ(object["missing"], nullptr);
}

TEST(JSONValue, IntegersBeyondADoublesPrecisionStayExact) {
    // 9007199254740993 is 2^53 + 1, the first positive whole number a double cannot hold. The next
    // two after its negative are the largest unsigned and the smallest signed 64-bit integers, so
    // both ranges have to be kept exactly.
    for (const char* text : {"9007199254740993", "-9007199254740993", "18446744073709551615", "-9223372036854775808",
                             "[9007199254740993,9007199254740995]"}) {
        SCOPED_TRACE(text);
        const JSONValue value = JSONValue::parse(text);
        EXPECT_EQ(value.serialized(), text);
        EXPECT_EQ(writeJson(value.toJson()), text);
    }
    EXPECT_EQ(JSONValue(std::numeric_limits<int64_t>::min()).serialized(), "-9223372036854775808");
    EXPECT_NE(JSONValue::parse("9007199254740993"), JSONValue::parse("9007199254740995"));
    // As a double, 2^53 + 1 lies halfway between ...992 and ...994, and the tie goes to ...992.
    // The literal in the next check rounds the same way, which is why that comparison holds.
    EXPECT_EQ(*JSONValue::parse("9007199254740993").asNumber(), 9007199254740992.0);
    EXPECT_EQ(JSONValue::parse("9007199254740993"), JSONValue(9007199254740993.0));  // against a double, as a double
}

TEST(JSONValue, EqualityComparesCasesAndPayloads) {
    struct Case {
        JSONValue a;
        JSONValue b;
        bool equal;
    };
    // Kinds must match first, so true is not 1 and "5" is not 5. Numbers compare by value whatever
    // their spelling, so 1 equals 1.0. Member order is ignored but array order counts, an absent
    // member differs from a null one, and NaN does not equal even itself.
    const Case cases[] = {
        {JSONValue::parse(R"({"x": 1})"), JSONValue::parse(R"({"x": 1.0})"), true},
        {JSONValue::parse("[1, 2]"), JSONValue::parse("[2, 1]"), false},
        {JSONValue::parse(R"({"a": 1, "b": [true]})"), JSONValue::parse(R"({"b": [true], "a": 1})"), true},
        {JSONValue::parse(R"({"a": 1})"), JSONValue::parse(R"({"a": 1, "b": null})"), false},
        {JSONValue::parse(R"({"a": {"b": 1}})"), JSONValue::parse(R"({"a": {"b": 2}})"), false},
        {JSONValue(true), JSONValue(1), false},
        {JSONValue(false), JSONValue(0), false},
        {JSONValue(), JSONValue(false), false},
        {JSONValue(), JSONValue(), true},
        {JSONValue(0.0), JSONValue(-0.0), true},
        {JSONValue(3), JSONValue::parse("3e0"), true},
        {JSONValue(kNaN), JSONValue(kNaN), false},
        {JSONValue("5"), JSONValue(5), false},
        {JSONValue("a"), JSONValue("a"), true},
    };
    for (const auto& c : cases) {
        // The text after << is built only when the check fails, so toJson is not called for the
        // NaN pair, which it would refuse.
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.toJson().dump() << " vs " << c.b.toJson().dump();
        // Compared the other way round too, because a one-sided test could miss, for instance, an
        // extra member that only the second object has.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

}  // namespace
}  // namespace mirovan
