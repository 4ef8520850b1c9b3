#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/JSONValue.h"

namespace mirovan {

// The argument rules every tool handler applies to its `arguments` object: a member of
// another kind, or null, counts as not given, and so does every member of arguments
// that are no object.
std::optional<std::string> stringArgument(const JSONValue& arguments, std::string_view key);
std::optional<double> numberArgument(const JSONValue& arguments, std::string_view key);
// Truncates toward zero; saturates at the ends of the 64-bit range, NaN is not given.
std::optional<int64_t> integerArgument(const JSONValue& arguments, std::string_view key);
std::optional<bool> flagArgument(const JSONValue& arguments, std::string_view key);

}  // namespace mirovan
