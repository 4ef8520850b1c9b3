#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace mirovan {

// A stored setting. Texts also carry JSON-valued settings ("appearance.v1").
using SettingValue = std::variant<bool, int64_t, double, std::string>;

// The user's settings under dotted keys ("capture.mode"), kept verbatim. A key that is
// absent, or holds a value of another type, reads as the caller's default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<SettingValue> value(std::string_view key) const = 0;
    virtual void setValue(std::string_view key, const SettingValue& value) = 0;
    virtual void remove(std::string_view key) = 0;

    bool boolValue(std::string_view key, bool fallback) const;
    int64_t integerValue(std::string_view key, int64_t fallback) const;
    // Integers stored under the key read as doubles too.
    double doubleValue(std::string_view key, double fallback) const;
    std::string stringValue(std::string_view key, std::string_view fallback = {}) const;
    bool contains(std::string_view key) const { return value(key).has_value(); }

    void setBool(std::string_view key, bool value) { setValue(key, value); }
    void setInteger(std::string_view key, int64_t value) { setValue(key, value); }
    void setDouble(std::string_view key, double value) { setValue(key, value); }
    void setString(std::string_view key, std::string value) { setValue(key, std::move(value)); }
};

}  // namespace mirovan
