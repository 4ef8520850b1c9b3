/*
 * Checks the readers that take typed values out of a tool call's JSON arguments. Each accepts its
 * own JSON type and otherwise returns nothing, with no conversion between text, numbers and flags,
 * so a handler can treat a wrong type like a missing argument.
 */
#include "agent/server/ToolArguments.h"

#include <gtest/gtest.h>

#include <limits>

namespace mirovan {
namespace {

TEST(ToolArguments, ReadOnlyTheirOwnCase) {
    const JSONValue arguments = JSONValue::parse(R"({
        "text": "  Mixed Case ", "digits": "5", "number": 5, "fraction": 7.99, "negative": -0.5,
        "minus": -2.9, "huge": 1e300, "tiny": -1e300, "flag": true, "word": "true", "one": 1,
        "nothing": null})");

    // Text comes back untouched, with its spaces and capitals.
    EXPECT_EQ(stringArgument(arguments, "text"), "  Mixed Case ");
    EXPECT_EQ(stringArgument(arguments, "number"), std::nullopt);
    EXPECT_EQ(stringArgument(arguments, "flag"), std::nullopt);

    EXPECT_EQ(numberArgument(arguments, "number"), 5.0);
    EXPECT_EQ(numberArgument(arguments, "digits"), std::nullopt);
    EXPECT_EQ(numberArgument(arguments, "flag"), std::nullopt);

    // Fractions are cut towards zero, not rounded down: 7.99 gives 7, -0.5 gives 0 and -2.9 gives
    // -2.
    EXPECT_EQ(integerArgument(arguments, "fraction"), 7);
    EXPECT_EQ(integerArgument(arguments, "negative"), 0);
    EXPECT_EQ(integerArgument(arguments, "minus"), -2);
    // Values beyond the 64-bit range stop at its ends, since casting such a double directly is
    // undefined in C++.
    EXPECT_EQ(integerArgument(arguments, "huge"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(integerArgument(arguments, "tiny"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(integerArgument(arguments, "digits"), std::nullopt);

    EXPECT_EQ(flagArgument(arguments, "flag"), true);
    EXPECT_EQ(flagArgument(arguments, "word"), std::nullopt);
    EXPECT_EQ(flagArgument(arguments, "one"), std::nullopt);

    // An explicit null reads the same as a key that isn't there.
    for (const char* key : {"nothing", "absent"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(stringArgument(arguments, key), std::nullopt);
        EXPECT_EQ(numberArgument(arguments, key), std::nullopt);
        EXPECT_EQ(integerArgument(arguments, key), std::nullopt);
        EXPECT_EQ(flagArgument(arguments, key), std::nullopt);
    }

    // Arguments that are no object give nothing for any key.
    const JSONValue notAnObject = JSONValue::parse(R"([{"number": 5}])");
    // The object inside the array does have the key, but the lookup doesn't descend into it.
    EXPECT_EQ(numberArgument(notAnObject, "number"), std::nullopt);
    EXPECT_EQ(stringArgument(JSONValue("number"), "number"), std::nullopt);

    // A NaN built in code is not an integer argument either.
    const JSONValue withNaN(JSONValue::Object{{"n", std::numeric_limits<double>::quiet_NaN()}});
    // NaN compares false with both range ends, so clamping alone wouldn't catch it.
    EXPECT_EQ(integerArgument(withNaN, "n"), std::nullopt);
}

}  // namespace
}  // namespace mirovan
