#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mirovan {

using Json = nlohmann::json;

struct JsonParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct JsonWriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Documents and requests are never nested this deep; a deeper one is refused rather
// than risking the stack of whatever walks it later.
inline constexpr int kMaxJsonDepth = 512;

// Parses JSON text; fails with JsonParseError for malformed text, nesting deeper than
// kMaxJsonDepth, or a key that appears twice in one object (which one would win is
// anyone's guess, so neither does). Integers keep their exact value.
Json parseJson(std::string_view text);

// parseJson for the text of one document; a failure's text leads with `documentName`
// ("meta.json: not valid JSON: …").
Json parseJsonDocument(std::string_view documentName, std::string_view text);

// `text` fit to be quoted in an error message: at most about 40 characters, cut at a
// character boundary and marked with "…", control characters and backslashes escaped.
std::string shortenedForMessage(std::string_view text);

// Writes compact JSON with sorted keys. A whole number whose magnitude is below 10^15
// is written without a fraction (2.0 → 2); other numbers in their shortest round-trip
// form, a whole one with an exponent (1e+15). Fails with JsonWriteError for NaN or infinity instead of writing null, and for
// a text that is not valid UTF-8.
std::string writeJson(const Json& json);

// The number rule of writeJson for a single value, for streaming writers.
std::string formatJsonNumber(double value);
// Appends `text` as a JSON string the way writeJson escapes it (quotes, backslashes and
// control characters; UTF-8 as it is). Fails with JsonWriteError for invalid UTF-8.
void appendJsonString(std::string& out, std::string_view text);

// Reads and parses a whole file; fails with JsonParseError (which also covers a file
// that cannot be read), whose text leads with the file's name.
Json readJsonFile(const std::filesystem::path& path);

// Encodes with writeJson and replaces the file atomically.
void writeJsonFile(const std::filesystem::path& path, const Json& json);

}  // namespace mirovan
