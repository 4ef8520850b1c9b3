#pragma once

#include <optional>
#include <string_view>

#include "platform/core/JSONValue.h"

namespace mirovan {

// Reads a property list in the old text form ({ key = value; }, ( a, b ), quoted and bare
// strings, <hex data>) or in XML. Dictionaries become objects, arrays arrays, strings
// text, integers and reals numbers, booleans flags; data and dates keep their text.
// Nothing for anything unreadable, nested deeper than 64 levels, or in the binary form.
std::optional<JSONValue> readPropertyList(std::string_view text);

}  // namespace mirovan
