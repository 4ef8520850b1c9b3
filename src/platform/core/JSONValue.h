#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/JsonNode.h"

namespace mirovan {

// One JSON value as the agent server and the documents' unknown members hold it.
// There is a single number case: 3, 3.0 and 3e0 are the same value. An integer beyond
// ±2^53, which a double would round, is kept exactly as it was read.
class JSONValue {
public:
    using Array = std::vector<JSONValue>;
    using Object = std::map<std::string, JSONValue, std::less<>>;
    enum class Kind { Bool, Number, String, Array, Object, Null };

    JSONValue() = default;  // null
    JSONValue(std::nullptr_t) {}
    JSONValue(bool value) : m_value(value) {}
    JSONValue(double value) : m_value(value) {}
    JSONValue(int value) : m_value(static_cast<double>(value)) {}
    JSONValue(int64_t value);
    JSONValue(const char* value) : m_value(std::string(value)) {}
    JSONValue(std::string value) : m_value(std::move(value)) {}
    JSONValue(Array value) : m_value(std::move(value)) {}
    JSONValue(Object value) : m_value(std::move(value)) {}

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isObject() const { return kind() == Kind::Object; }

    const bool* asBool() const { return std::get_if<bool>(&m_value); }
    // The number, or its nearest double for an integer kept exactly.
    const double* asNumber() const;
    const std::string* asString() const { return std::get_if<std::string>(&m_value); }
    const Array* asArray() const { return std::get_if<Array>(&m_value); }
    const Object* asObject() const { return std::get_if<Object>(&m_value); }

    // Member lookup: absent when this is no object or the key is missing; never fails.
    const JSONValue* operator[](std::string_view key) const;

    // Numbers compare as doubles (0 == -0, NaN equals nothing), two exact integers by
    // their digits; objects as maps.
    friend bool operator==(const JSONValue& a, const JSONValue& b);

    static JSONValue fromNode(JsonNode node);
    // Fails with JsonWriteError for a number that is not finite.
    nlohmann::json toJson() const;

    // Parses text (depth-limited, see JsonDocument.h); fails with JsonParseError.
    static JSONValue parse(std::string_view text);
    // Compact text with sorted keys; fails with JsonWriteError for non-finite numbers.
    std::string serialized() const;

private:
    struct LargeInteger {
        uint64_t magnitude;
        bool negative;
        double nearest;
        friend bool operator==(const LargeInteger& a, const LargeInteger& b) {
            return a.magnitude == b.magnitude && a.negative == b.negative;
        }
    };
    static JSONValue integer(uint64_t magnitude, bool negative);
    void append(std::string& out) const;

    std::variant<std::nullptr_t, bool, double, std::string, Array, Object, LargeInteger> m_value;
};

}  // namespace mirovan
