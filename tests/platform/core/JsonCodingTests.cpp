/*
 * Checks the typed layer above JSON: turning records, enums, numbers, maps, geometry and
 * identifiers into Json and back. A small record, Zoom, gets its own enum table and coder here, so
 * the reader, the writer and the error paths are run through a nested type. Failures are compared
 * word for word, including the path to the bad value, such as [1].scale, and decodeJsonDocument
 * puts the document's name in front. The last tests cover the text form, strict parsing and random
 * generation of Uuid.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/core/EnumCoding.h"
#include "platform/core/Geometry.h"
#include "platform/core/JsonCoding.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// A small record shaped like the documents' nested records, to exercise the reader,
// the writer and the error paths through them.
enum class Easing { Linear, Smooth };

// Serves both directions: Smooth is written as "smooth" and read back from it. The name goes into
// messages such as: unknown easing "bouncy". The specialisation has to stand before the first code
// that makes the compiler use EnumTexts for Easing.
template <>
struct EnumTexts<Easing> {
    static constexpr std::string_view name = "easing";
    static constexpr std::array<EnumText<Easing>, 2> table{{{Easing::Linear, "linear"}, {Easing::Smooth, "smooth"}}};
};

// The order of the members is part of the contract: decode and the tests fill them by position.
// The defaulted comparison covers all four, so a round trip that loses one is noticed.
struct Zoom {
    double scale = 1;
    Easing easing = Easing::Linear;
    std::optional<std::string> label;
    Point target;
    friend bool operator==(const Zoom&, const Zoom&) = default;
};

template <>
struct JsonCoder<Zoom> {
    // A braced list is evaluated from left to right, so the members are read in the order written.
    // A required member that is absent or null fails; an optional one falls back to the given
    // default or, without one, to an empty optional.
    static Zoom decode(JsonNode json) {
        JsonObjectReader reader(json, "zoom");
        return {reader.required<double>("scale"), reader.optional("easing", Easing::Linear),
                reader.optional<std::string>("label"), reader.required<Point>("target")};
    }
    // A label without a value is left out altogether and not written as null. The order of the
    // calls does not show in the text, because keys are written sorted.
    static Json encode(const Zoom& zoom) {
        return JsonObjectWriter()
            .set("scale", zoom.scale)
            .set("easing", zoom.easing)
            .setOptional("label", zoom.label)
            .set("target", zoom.target)
            .take();
    }
};

namespace {

// Turns the outcome into text so that a table can compare it. An unexpected success returns
// "decoded", which matches no expected message; an exception of another type escapes and fails the
// test.
std::string decodeFailure(const std::string& text) {
    try {
        decodeJson<std::vector<Zoom>>(parseJson(text));
    } catch (const JsonDecodeError& error) {
        return error.what();
    }
    return "decoded";
}

TEST(JsonCoding, RecordsRoundTripAndLeaveOutOptionalsWithoutAValue) {
    const std::vector<Zoom> zooms{{2, Easing::Smooth, "intro", {0.25, 0.5}}, {1.5, Easing::Linear, {}, {1, 0}}};
    const Json json = encodeJson(zooms);
    // The doubles 2, 1 and 0 are written without a fraction, and the second record has no label
    // key at all.
    EXPECT_EQ(writeJson(json), R"([{"easing":"smooth","label":"intro","scale":2,"target":[0.25,0.5]},)"
                               R"({"easing":"linear","scale":1.5,"target":[1,0]}])");
    EXPECT_EQ(decodeJson<std::vector<Zoom>>(json), zooms);

    // Absent or null optional members take their defaults.
    const auto lenient = decodeJson<Zoom>(parseJson(R"({"scale": 3, "target": [0, 0], "easing": null, "label": null})"));
    EXPECT_EQ(lenient.easing, Easing::Linear);
    EXPECT_EQ(lenient.label, std::nullopt);
}

TEST(JsonCoding, FailuresNameThePathOfTheBadValue) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Null counts as missing for a required member. A pair of the wrong length and a bad
    // coordinate are both reported at target, with no index inside the pair. When the outermost
    // value itself is wrong there is no path, so the message starts with the reason.
    const Case cases[] = {
        {R"([{"target": [0, 0]}])", "[0].scale: required value is missing"},
        {R"([{"scale": null, "target": [0, 0]}])", "[0].scale: required value is missing"},
        {R"([{"scale": 1, "target": [0, 0]}, {"scale": true, "target": [0, 0]}])", "[1].scale: expected a number"},
        {R"([{"scale": "2", "target": [0, 0]}])", "[0].scale: expected a number"},
        {R"([{"scale": 1, "target": [0, 0], "easing": "bouncy"}])", "[0].easing: unknown easing \"bouncy\""},
        {R"([{"scale": 1, "target": [0, 0], "easing": 1}])", "[0].easing: expected a text value for easing"},
        {R"([{"scale": 1, "target": [0, 0], "label": 5}])", "[0].label: expected a text value"},
        {R"([{"scale": 1, "target": [0]}])", "[0].target: expected a point [x, y]"},
        {R"([{"scale": 1, "target": [0, "1"]}])", "[0].target: expected a number"},
        {R"([[]])", "[0]: expected an object for zoom"},
        {R"({"scale": 1})", "expected an array"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeFailure(c.text), c.error) << c.text;
}

TEST(JsonCoding, DocumentFailuresNameTheDocumentAndPathAndQuoteShortly) {
    // One mebibyte of text, so a message that quoted it in full would be far longer than the
    // expected 40 characters and ellipsis.
    const std::string longText(1 << 20, 'x');
    struct Case {
        std::string text;
        std::string error;
    };
    // Parse failures carry the document's name as well, and a repeated key names the object that
    // holds it after the key, not as a leading path. In the long value the escaped newline lies
    // beyond the cut and does not appear; in the short one the newline and the zero character are
    // shown as escapes.
    const Case cases[] = {
        {R"([{"scale": 1, "target": [0, 0]}, {"target": [0, 0]}])", "zooms.json: [1].scale: required value is missing"},
        {R"([{"scale": 1, "scale": 2, "target": [0, 0]}])", "zooms.json: the key \"scale\" appears twice in [0]"},
        {"[", "zooms.json: not valid JSON: a comma, colon, bracket or brace is missing or out of place"},
        {R"({"scale": 1})", "zooms.json: expected an array"},
        {R"([{"scale": 1, "target": [0, 0], "easing": ")" + longText + "\\n\"}]",
         "zooms.json: [0].easing: unknown easing \"" + std::string(40, 'x') + "…\""},
        {R"([{"scale": 1, "target": [0, 0], "easing": "a\nb\u0000"}])",
         "zooms.json: [0].easing: unknown easing \"a\\nb\\u0000\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        // The table mixes parse, duplicate-key and decode failures, so the common base
        // std::runtime_error is caught.
        try {
            decodeJsonDocument<std::vector<Zoom>>("zooms.json", c.text);
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.error);
        }
    }
    EXPECT_EQ(decodeJsonDocument<std::vector<Zoom>>("zooms.json", R"([{"scale": 2, "target": [1, 0]}])"),
              (std::vector<Zoom>{{2, Easing::Linear, {}, {1, 0}}}));

    // Here the text is a map key and so becomes part of the path, which has to be shortened just
    // like a quoted value. The member true is what makes decoding fail.
    const auto map = [&](const std::string& key) {
        try {
            decodeJsonDocument<std::map<std::string, int>>("counts.json", R"({")" + key + R"(": true})");
        } catch (const JsonDecodeError& error) {
            return std::string(error.what());
        }
        return std::string("decoded");
    };
    EXPECT_EQ(map(longText), "counts.json: " + std::string(40, 'x') + "…: expected an integer");
}

TEST(JsonCoding, PrimitiveShapesAreStrict) {
    // A value of another kind is refused even where a conversion seems natural, such as 1 to true
    // or "2.5" to 2.5.
    EXPECT_THROW(decodeJson<double>(Json(true)), JsonDecodeError);
    EXPECT_THROW(decodeJson<double>(Json("2.5")), JsonDecodeError);
    EXPECT_THROW(decodeJson<bool>(Json(1)), JsonDecodeError);
    EXPECT_THROW(decodeJson<bool>(Json("true")), JsonDecodeError);
    EXPECT_THROW(decodeJson<std::string>(Json(5)), JsonDecodeError);
    EXPECT_THROW(decodeJson<std::string>(Json(nullptr)), JsonDecodeError);

    struct IntegerCase {
        const char* text;
        // Empty when the text has to be refused.
        std::optional<int64_t> value;
    };
    // A number without a fractional part counts as an integer however it is spelled, so 3.0 gives
    // 3 and 2.5 is refused. 1e19 is whole but lies above 2^63 - 1, about 9.22e18. It has to be
    // refused before the conversion, since converting an out-of-range double to int64_t is
    // undefined behaviour.
    const IntegerCase integers[] = {
        {"3", 3},
        {"-3", -3},
        {"3.0", 3},
        {"2.5", std::nullopt},
        {"true", std::nullopt},
        {"\"3\"", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},   // one past the end must not wrap
        {"18446744073709551615", std::nullopt},  // nor read as -1
        {"1e19", std::nullopt},
    };
    for (const auto& c : integers) {
        SCOPED_TRACE(c.text);
        if (c.value)
            EXPECT_EQ(decodeJson<int64_t>(parseJson(c.text)), *c.value);
        else
            EXPECT_THROW(decodeJson<int64_t>(parseJson(c.text)), JsonDecodeError);
    }
    // The bounds are those of int itself: 2147483648 is one past its maximum, and 1e10 would still
    // fit into 64 bits, so a check against int64_t alone would let both through.
    EXPECT_EQ(decodeJson<int>(parseJson("-2147483648")), INT32_MIN);
    EXPECT_THROW(decodeJson<int>(parseJson("2147483648")), JsonDecodeError);
    EXPECT_THROW(decodeJson<int>(parseJson("1e10")), JsonDecodeError);

    const auto map = decodeJson<std::map<std::string, int>>(parseJson(R"({"a": 1, "b": 2})"));
    EXPECT_EQ(map, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    try {
        decodeJson<std::map<std::string, int>>(parseJson(R"({"a": 1, "b": 2.5})"));
        ADD_FAILURE() << "decoded a fraction as an integer";
    } catch (const JsonDecodeError& error) {
        // path() gives the location alone, without the reason that what() adds.
        EXPECT_EQ(error.path(), "b");
    }
}

TEST(JsonCoding, RectanglesAreNestedPairs) {
    const Rect rect{{10, 20.5}, {300, 400}};
    EXPECT_EQ(writeJson(encodeJson(rect)), "[[10,20.5],[300,400]]");
    EXPECT_EQ(decodeJson<Rect>(parseJson("[[10, 20.5], [300, 400]]")), rect);
    // The shapes are, in turn, a flat list of four, one pair too few, a short pair, a surplus
    // third element, an object, and a null coordinate.
    for (const char* bad : {"[10, 20, 300, 400]", "[[10, 20]]", "[[10, 20], [300]]", "[[10, 20], [300, 400], []]",
                            "{\"x\": 1}", "[[1, 2], [3, null]]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(decodeJson<Rect>(parseJson(bad)), JsonDecodeError);
    }
    EXPECT_THROW(decodeJson<Size>(parseJson("[1, 2, 3]")), JsonDecodeError);
}

TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    const auto uuid = Uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    ASSERT_TRUE(uuid);
    // The text form is upper case whatever the input was, so both spellings parse to equal values
    // and writing lower-case input changes its case.
    EXPECT_EQ(uuid->text(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E"), uuid);
    EXPECT_EQ(decodeJson<Uuid>(Json("0f8FAD5b-d9cb-469f-a165-70867728950e")), *uuid);
    EXPECT_EQ(writeJson(encodeJson(*uuid)), "\"0F8FAD5B-D9CB-469F-A165-70867728950E\"");
    EXPECT_TRUE(Uuid().isNil());
    EXPECT_EQ(Uuid().text(), "00000000-0000-0000-0000-000000000000");

    // After the empty text and the two of wrong length, the rest have the right 36 characters.
    // They fail on a dash that is moved, missing or replaced, or on a character that is no hex
    // digit, so checking the length alone would not do.
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
                            "0f8fad5bd9cb-469f-a165-70867728950e0", "0f8fad5b-d9cb-469f-a165_70867728950e",
                            "0f8fad5g-d9cb-469f-a165-70867728950e", "{f8fad5b-d9cb-469f-a165-70867728950e",
                            "0f8fad5b-d9c-b469f-a165-70867728950e", "0f8fad5b--9cb-469f-a165-70867728950e"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Uuid::parse(bad), std::nullopt);
        EXPECT_THROW(decodeJson<Uuid>(Json(bad)), JsonDecodeError);
    }
    EXPECT_THROW(decodeJson<Uuid>(Json(5)), JsonDecodeError);
    try {
        decodeJson<Uuid>(Json(std::string(1 << 20, '7')));
        ADD_FAILURE() << "decoded";
    } catch (const JsonDecodeError& error) {
        // The value stands at the top, so no path comes before the quoted text, which is cut after
        // 40 characters.
        EXPECT_EQ(error.what(), "\"" + std::string(40, '7') + "…\" is no identifier");
    }
}

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct) {
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    EXPECT_NE(a, b);
    for (const Uuid& uuid : {a, b}) {
        // The top four bits of byte 6 hold the version and the top two of byte 8 the variant,
        // binary 10. In the identifier parsed above these bytes are 46 and a1: 0x46 >> 4 is 4 and
        // 0xa1 >> 6 is 2.
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] >> 6, 2);
        EXPECT_EQ(Uuid::parse(uuid.text()), uuid);
    }
    EXPECT_NE(std::hash<Uuid>{}(a), std::hash<Uuid>{}(b));
}

}  // namespace
}  // namespace mirovan
