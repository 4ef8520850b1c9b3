#include <gtest/gtest.h>

#include <limits>

#include "platform/core/JsonCoding.h"
#include "platform/core/UnknownKeys.h"

namespace mirovan {

// An owner that keeps its unknown members, coded in the order the owners follow:
// own members first and unknown ones last when reading; unknown ones first and own
// members after them when writing.
struct Edits {
    double duration = 0;
    bool showsTaps = true;  // optional, default true
    UnknownKeys unknownKeys;
    friend bool operator==(const Edits&, const Edits&) = default;
};

template <>
struct JsonCoder<Edits> {
    static Edits decode(JsonNode json) {
        JsonObjectReader reader(json, "edits");
        Edits edits;
        edits.duration = reader.required<double>("duration");
        edits.showsTaps = reader.optional("showsTaps", true);
        edits.unknownKeys = UnknownKeys::collect(json, {"duration", "showsTaps"});
        return edits;
    }
    static Json encode(const Edits& edits) {
        Json json = Json::object();
        edits.unknownKeys.encode(json);
        json["duration"] = encodeJson(edits.duration);
        json["showsTaps"] = encodeJson(edits.showsTaps);
        return json;
    }
};

namespace {

std::string roundTrip(const std::string& text) { return writeJson(encodeJson(decodeJson<Edits>(parseJson(text)))); }

TEST(UnknownKeys, ADocumentWithoutUnknownMembersKeepsNone) {
    const Edits edits = decodeJson<Edits>(parseJson(R"({"duration": 4, "showsTaps": false})"));
    EXPECT_TRUE(edits.unknownKeys.empty());
    Json untouched = nullptr;
    edits.unknownKeys.encode(untouched);
    EXPECT_TRUE(untouched.is_null());  // nothing asked of the encoder
    EXPECT_EQ(writeJson(encodeJson(edits)), R"({"duration":4,"showsTaps":false})");
}

TEST(UnknownKeys, UnknownMembersSurviveALoadAndASaveWhole) {
    EXPECT_EQ(roundTrip(R"({"duration": 4, "future": {"list": [1, 2.5, null, true, "text"], "flag": false}})"),
              R"({"duration":4,"future":{"flag":false,"list":[1,2.5,null,true,"text"]},"showsTaps":true})");

    struct NumberCase {
        const char* value;
        const char* written;
    };
    const NumberCase numbers[] = {
        {"1.0", "1"},
        {"999999999999999", "999999999999999"},
        {"1000000000000000", "1e+15"},  // 10^15 and up come back as floating-point numbers
        {"123456789012345678", "123456789012345678"},  // integers beyond 2^53 stay exact
        {"9007199254740993", "9007199254740993"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"18446744073709551615", "18446744073709551615"},
        {"0.1", "0.1"},
        {"-2.75", "-2.75"},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundTrip(std::string(R"({"duration": 1, "n": )") + c.value + "}"),
                  std::string(R"({"duration":1,"n":)") + c.written + R"(,"showsTaps":true})");
    }
}

TEST(UnknownKeys, OwnNamesAreNeverKeptAndAlwaysWin) {
    // showsTaps is optional and left at its default here; it is still a known name.
    const Edits edits = decodeJson<Edits>(parseJson(R"({"duration": 4, "showsTaps": true, "extra": 1})"));
    EXPECT_EQ(edits.unknownKeys.values.size(), 1u);
    EXPECT_TRUE(edits.unknownKeys.values.contains("extra"));

    Edits clashing{2, false, {}};
    clashing.unknownKeys.values.emplace("duration", JSONValue(99));
    EXPECT_EQ(writeJson(encodeJson(clashing)), R"({"duration":2,"showsTaps":false})");
}

TEST(UnknownKeys, EqualityIncludesTheUnknownMembers) {
    const auto load = [](const char* text) { return decodeJson<Edits>(parseJson(text)); };
    EXPECT_EQ(load(R"({"duration": 1, "x": {"a": [1, 2]}})"), load(R"({"x": {"a": [1.0, 2]}, "duration": 1})"));
    EXPECT_NE(load(R"({"duration": 1, "x": 1})"), load(R"({"duration": 1, "x": 2})"));
    EXPECT_NE(load(R"({"duration": 1, "x": 1})"), load(R"({"duration": 1})"));
}

TEST(UnknownKeys, CollectingFromANonObjectFailsAndAnEmptySetKeepsEverything) {
    for (const char* bad : {"[]", "1", "null", "\"text\""})
        EXPECT_THROW(UnknownKeys::collect(ParsedJson(bad).root(), {"duration"}), JsonDecodeError) << bad;
    EXPECT_EQ(UnknownKeys::collect(ParsedJson(R"({"a": 1, "b": null})").root(), {}).values.size(), 2u);

    // A kept value that JSON cannot spell fails the owner's write.
    Edits edits;
    edits.unknownKeys.values.emplace("bad", JSONValue(std::numeric_limits<double>::infinity()));
    EXPECT_THROW(encodeJson(edits), JsonWriteError);
}

}  // namespace
}  // namespace mirovan
