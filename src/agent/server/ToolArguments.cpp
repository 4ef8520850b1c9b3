/*
 * Reads members of a tool's JSON arguments by key and kind, giving nothing for an absent or
 * mismatched one. integerArgument goes through numberArgument, so both accept the same members.
 */
#include "agent/server/ToolArguments.h"

#include <cmath>

#include "platform/core/Numeric.h"

namespace mirovan {

std::optional<std::string> stringArgument(const JSONValue& arguments, std::string_view key) {
    const JSONValue* member = arguments[key];
    if (!member || !member->asString())
        return std::nullopt;
    return *member->asString();
}

std::optional<double> numberArgument(const JSONValue& arguments, std::string_view key) {
    const JSONValue* member = arguments[key];
    if (!member || !member->asNumber())
        return std::nullopt;
    return *member->asNumber();
}

std::optional<int64_t> integerArgument(const JSONValue& arguments, std::string_view key) {
    auto number = numberArgument(arguments, key);
    // NaN has no integer to saturate to, so it is dropped before the conversion. Other numbers
    // convert: 2.9 gives 2, and 1e30 gives the largest int64_t.
    if (!number || std::isnan(*number))
        return std::nullopt;
    return saturatingInt64(*number);
}

std::optional<bool> flagArgument(const JSONValue& arguments, std::string_view key) {
    const JSONValue* member = arguments[key];
    if (!member || !member->asBool())
        return std::nullopt;
    return *member->asBool();
}

}  // namespace mirovan
