/*
 * Wraps the plain JSON readers with the checks that project documents need, so a bad value fails
 * at load with an error naming its key. The time readers all pass through requireFinite, and the
 * file name readers share one plain-name test. The remaining functions carry unknown members along
 * and log renewed ids.
 */
#include "model/project/DocumentDecoding.h"

#include <cmath>

#include "platform/core/Log.h"

namespace mirovan {

double requireFinite(double value, std::string_view key) {
    if (!std::isfinite(value))
        throw JsonDecodeError("expected a finite number", std::string(key));
    return value;
}

double readTime(const JsonObjectReader& reader, std::string_view key) {
    return requireFinite(reader.required<double>(key), key);
}

double readTime(const JsonObjectReader& reader, std::string_view key, double fallback) {
    // The fallback goes through the same check, so a caller passing a NaN or infinite fallback
    // gets the error too.
    return requireFinite(reader.optional<double>(key, fallback), key);
}

double readNonNegative(const JsonObjectReader& reader, std::string_view key) {
    const double value = readTime(reader, key);
    // readTime has already refused NaN, which this comparison would let through because NaN < 0 is
    // false.
    if (value < 0)
        throw JsonDecodeError("expected a number of at least 0", std::string(key));
    return value;
}

Size readSize(const JsonObjectReader& reader, std::string_view key) {
    const auto size = reader.required<Size>(key);
    if (!(std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0 && size.height >= 0))
        throw JsonDecodeError("expected a size with finite sides of at least 0", std::string(key));
    return size;
}

std::vector<double> readTimes(const JsonObjectReader& reader, std::string_view key) {
    auto times = reader.optional<std::vector<double>>(key, {});
    // The index becomes part of the key, so a bad third element of "times" is reported as
    // "times[2]".
    for (std::size_t i = 0; i < times.size(); ++i)
        requireFinite(times[i], std::string(key) + "[" + std::to_string(i) + "]");
    return times;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The explicit length of 2 keeps the NUL in the search set; without it the view would end at
    // the NUL and only "/" would be looked for.
    return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

namespace {

// Hands back its own argument by reference, so the result must be copied before that argument
// dies, as readFileName does within its return statement.
const std::string& requirePlainFileName(const std::string& name, std::string_view key) {
    if (!isPlainFileName(name))
        throw JsonDecodeError("expected a plain file name inside the bundle", std::string(key));
    return name;
}

}  // namespace

std::string readFileName(const JsonObjectReader& reader, std::string_view key) {
    return requirePlainFileName(reader.required<std::string>(key), key);
}

std::optional<std::string> readOptionalFileName(const JsonObjectReader& reader, std::string_view key) {
    auto name = reader.optional<std::string>(key);
    if (name)
        requirePlainFileName(*name, key);
    return name;
}

Uuid readId(const JsonObjectReader& reader, std::string_view key) {
    auto id = reader.required<Uuid>(key);
    if (id.isNil())
        throw JsonDecodeError("the nil UUID identifies nothing", std::string(key));
    return id;
}

UnknownKeys collectUnknownKeys(JsonNode json, std::span<const std::string_view> codingKeys) {
    return UnknownKeys::collect(json, {codingKeys.begin(), codingKeys.end()});
}

void logRenewedId(std::string_view listName, std::size_t index, const Uuid& repeated) {
    static const LogCategory log("DocumentDecoding");
    log.warning("{}[{}] repeats the id {} of an earlier entry; it gets a fresh id", listName, index, repeated.text());
}

Json withUnknownKeys(Json known, const UnknownKeys& unknownKeys) {
    Json json = Json::object();
    // Kept members go in first so that the loop can overwrite them: kept a=1, b=2 with own b=3
    // gives a=1, b=3.
    unknownKeys.encode(json);
    for (auto& [key, value] : known.items())
        json[key] = std::move(value);
    return json;
}

}  // namespace mirovan
