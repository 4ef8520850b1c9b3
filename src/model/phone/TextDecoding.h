#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirovan {

// Decodes bytes as UTF-8, replacing every invalid sequence with U+FFFD, so that output of
// tools and phones never fails to decode.
std::string repairedUTF8(std::string_view bytes);

// Parses a whole text as an integer in `base` (10 or 16): an optional "+" or "-", then
// only digits, within the range of the type. Anything else gives nothing.
std::optional<int64_t> parseWholeInteger(std::string_view text, int base);

// Removes blanks, tabs, line breaks and other ASCII white space from both ends.
std::string_view trimmedWhitespace(std::string_view text);

}  // namespace mirovan
