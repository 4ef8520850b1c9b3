#include "platform/core/JSONValue.h"

#include <cmath>

#include "platform/core/JsonDocument.h"
#include "platform/core/Numeric.h"

namespace mirovan {

JSONValue::Kind JSONValue::kind() const {
    switch (m_value.index()) {
    case 1: return Kind::Bool;
    case 2: return Kind::Number;
    case 3: return Kind::String;
    case 4: return Kind::Array;
    case 5: return Kind::Object;
    default: return Kind::Null;
    }
}

const JSONValue* JSONValue::operator[](std::string_view key) const {
    const Object* object = asObject();
    if (!object)
        return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}

std::optional<std::string> JSONValue::stringArgument(std::string_view key) const {
    const JSONValue* member = (*this)[key];
    if (!member || !member->asString())
        return std::nullopt;
    return *member->asString();
}

std::optional<double> JSONValue::numberArgument(std::string_view key) const {
    const JSONValue* member = (*this)[key];
    if (!member || !member->asNumber())
        return std::nullopt;
    return *member->asNumber();
}

std::optional<int64_t> JSONValue::integerArgument(std::string_view key) const {
    auto number = numberArgument(key);
    if (!number || std::isnan(*number))
        return std::nullopt;
    return saturatingInt64(*number);
}

std::optional<bool> JSONValue::flagArgument(std::string_view key) const {
    const JSONValue* member = (*this)[key];
    if (!member || !member->asBool())
        return std::nullopt;
    return *member->asBool();
}

bool operator==(const JSONValue& a, const JSONValue& b) {
    // std::variant's == already compares doubles as doubles (0 == -0, NaN != NaN) and
    // maps member by member.
    return a.m_value == b.m_value;
}

JSONValue JSONValue::fromJson(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return JSONValue(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return JSONValue(json.get<double>());
    case nlohmann::json::value_t::string:
        return JSONValue(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        Array array;
        array.reserve(json.size());
        for (const auto& element : json)
            array.push_back(fromJson(element));
        return JSONValue(std::move(array));
    }
    case nlohmann::json::value_t::object: {
        Object object;
        for (const auto& [key, member] : json.items())
            object.emplace(key, fromJson(member));
        return JSONValue(std::move(object));
    }
    default:
        return JSONValue();
    }
}

nlohmann::json JSONValue::toJson() const {
    switch (kind()) {
    case Kind::Bool:
        return *asBool();
    case Kind::Number: {
        double value = *asNumber();
        if (!std::isfinite(value))
            throw JsonWriteError("a number that is not finite cannot be written to JSON");
        // Whole numbers below 10^15 travel as integers so that they print as "2", not "2.0".
        if (value == std::trunc(value) && std::fabs(value) < 1e15)
            return static_cast<int64_t>(value);
        return value;
    }
    case Kind::String:
        return *asString();
    case Kind::Array: {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : *asArray())
            array.push_back(element.toJson());
        return array;
    }
    case Kind::Object: {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, member] : *asObject())
            object[key] = member.toJson();
        return object;
    }
    case Kind::Null:
        break;
    }
    return nullptr;
}

JSONValue JSONValue::parse(std::string_view text) { return fromJson(parseJson(text)); }

namespace {

// Writes straight from the value, byte for byte what writeJson(toJson()) gives, without
// building nlohmann's copy of the tree first.
void appendValue(std::string& out, const JSONValue& value) {
    switch (value.kind()) {
    case JSONValue::Kind::Bool:
        out += *value.asBool() ? "true" : "false";
        break;
    case JSONValue::Kind::Number:
        out += formatJsonNumber(*value.asNumber());
        break;
    case JSONValue::Kind::String:
        appendJsonString(out, *value.asString());
        break;
    case JSONValue::Kind::Array: {
        out += '[';
        bool first = true;
        for (const JSONValue& element : *value.asArray()) {
            if (!first)
                out += ',';
            first = false;
            appendValue(out, element);
        }
        out += ']';
        break;
    }
    case JSONValue::Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : *value.asObject()) {  // std::map: sorted keys
            if (!first)
                out += ',';
            first = false;
            appendJsonString(out, key);
            out += ':';
            appendValue(out, member);
        }
        out += '}';
        break;
    }
    case JSONValue::Kind::Null:
        out += "null";
        break;
    }
}

}  // namespace

std::string JSONValue::serialized() const {
    std::string out;
    appendValue(out, *this);
    return out;
}

}  // namespace mirovan
