#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small strict readers for texts from protocols, tools and settings. They look at ASCII
// only and never consult the C locale, which Qt sets from the environment.

namespace mirovan {

// "%20" and the like turned back into their bytes; nothing for a broken escape.
std::optional<std::string> percentDecoded(std::string_view text);

// The pieces of `text` between `separator`s, empty pieces dropped.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator);

// Spaces and tabs removed from both ends.
std::string_view trimmedBlanks(std::string_view text);

// Spaces, tabs, line breaks and the other ASCII white space removed from both ends.
std::string_view trimmedWhitespace(std::string_view text);

// A–Z lowered; every other byte, UTF-8 included, kept as it is.
std::string asciiLowerCased(std::string_view text);

// Removes one leading "+" or "-" from `text`; true when it was "-".
bool takeSign(std::string_view& text);

// True when `text` is one or more digits of `base` (2 to 36, letters in either case)
// and nothing else.
bool isDigits(std::string_view text, int base);

// The value of `text` when it is one or more digits of `base` and nothing else (no sign,
// blank or prefix) and fits 64 bits; nothing otherwise.
std::optional<uint64_t> parseDigits(std::string_view text, int base);

// A whole text as an integer in `base`: an optional "+" or "-", then only digits, within
// the range of int64_t. Anything else gives nothing.
std::optional<int64_t> parseWholeInteger(std::string_view text, int base);

// The whole text as a number in strtod's C-locale syntax (exponents, hexadecimal and
// "inf" forms included); nothing when anything, a blank included, surrounds it. Values
// too small to represent read as zero and values too large as infinity, as strtod
// rounds them; callers that need finite numbers check.
std::optional<double> parseWholeCNumber(std::string_view text);

}  // namespace mirovan
