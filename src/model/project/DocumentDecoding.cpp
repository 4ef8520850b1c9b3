#include "model/project/DocumentDecoding.h"

#include <cmath>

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
    return requireFinite(reader.optional<double>(key, fallback), key);
}

std::vector<double> readTimes(const JsonObjectReader& reader, std::string_view key) {
    auto times = reader.optional<std::vector<double>>(key, {});
    for (std::size_t i = 0; i < times.size(); ++i)
        requireFinite(times[i], std::string(key) + "[" + std::to_string(i) + "]");
    return times;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string readFileName(const JsonObjectReader& reader, std::string_view key) {
    auto name = reader.required<std::string>(key);
    if (!isPlainFileName(name))
        throw JsonDecodeError("expected a plain file name inside the bundle", std::string(key));
    return name;
}

}  // namespace mirovan
