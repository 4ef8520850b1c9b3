/*
 * Looks the key up once per call through the virtual value() and tests the variant's type with
 * std::get_if, so a mismatch leads to the fallback instead of an exception.
 */
#include "platform/core/SettingsStore.h"

namespace mirovan {

bool SettingsStore::boolValue(std::string_view key, bool fallback) const {
    auto stored = value(key);
    if (stored)
        if (const bool* flag = std::get_if<bool>(&*stored))
            return *flag;
    return fallback;
}

int64_t SettingsStore::integerValue(std::string_view key, int64_t fallback) const {
    auto stored = value(key);
    // Nothing is converted here: a stored 2.0 gives the fallback, although doubleValue accepts a
    // stored integer.
    if (stored)
        if (const int64_t* integer = std::get_if<int64_t>(&*stored))
            return *integer;
    return fallback;
}

double SettingsStore::doubleValue(std::string_view key, double fallback) const {
    auto stored = value(key);
    if (!stored)
        return fallback;
    if (const double* number = std::get_if<double>(&*stored))
        return *number;
    // A stored 3 reads as 3.0; integers beyond 2^53 in magnitude may be rounded.
    if (const int64_t* integer = std::get_if<int64_t>(&*stored))
        return static_cast<double>(*integer);
    return fallback;
}

std::string SettingsStore::stringValue(std::string_view key, std::string_view fallback) const {
    auto stored = value(key);
    if (stored)
        if (const std::string* text = std::get_if<std::string>(&*stored))
            return *text;
    return std::string(fallback);
}

}  // namespace mirovan
