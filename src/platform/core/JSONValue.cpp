/*
 * Converts JSON values between parsed nodes, nlohmann trees and compact text. parse() and
 * fromNode() build an owned tree, toJson() copies it into nlohmann's form, and serialized() writes
 * text through append(). Integers pass through integer(), which decides between a plain double and
 * an exact LargeInteger; the code that reads numbers back has to handle both.
 */
#include "platform/core/JSONValue.h"

#include <cmath>

#include "platform/core/JsonDocument.h"

namespace mirovan {

namespace {

// Integers up to this magnitude are exact as doubles.
constexpr uint64_t kLargestExactDouble = uint64_t{1} << 53;

}  // namespace

JSONValue::JSONValue(int64_t value) {
    // The negation is done in unsigned arithmetic because -INT64_MIN overflows int64_t; here it
    // gives 2^63.
    const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    *this = integer(magnitude, value < 0);
}

// Picks the representation by magnitude: 2^53 is stored as a double, while 2^53 + 1 becomes a
// LargeInteger that keeps its digits next to the nearest double, 2^53.
JSONValue JSONValue::integer(uint64_t magnitude, bool negative) {
    JSONValue result;
    const double nearest = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    if (magnitude <= kLargestExactDouble)
        result.m_value = nearest;
    else
        result.m_value = LargeInteger{magnitude, negative, nearest};
    return result;
}

JSONValue::Kind JSONValue::kind() const {
    // The case numbers are positions in the m_value variant, so reordering its alternatives means
    // changing them here. Both 2 (double) and 6 (LargeInteger) are numbers.
    switch (m_value.index()) {
    case 1: return Kind::Bool;
    case 2:
    case 6: return Kind::Number;
    case 3: return Kind::String;
    case 4: return Kind::Array;
    case 5: return Kind::Object;
    default: return Kind::Null;
    }
}

const double* JSONValue::asNumber() const {
    // Callers that need every digit must look for a LargeInteger themselves, as toJson() and
    // append() do. The returned pointer refers into this value and lasts only until it changes or
    // goes away.
    if (const auto* large = std::get_if<LargeInteger>(&m_value))
        return &large->nearest;
    return std::get_if<double>(&m_value);
}

const JSONValue* JSONValue::operator[](std::string_view key) const {
    const Object* object = asObject();
    if (!object)
        return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}

// A large integer and a plain double are compared through the nearest double, so 2^53 + 1 equals
// the double 2^53. Without this case the differing variant alternatives would make them unequal.
bool operator==(const JSONValue& a, const JSONValue& b) {
    // std::variant's == already compares doubles as doubles (0 == -0, NaN != NaN), two
    // large integers exactly, and maps member by member.
    if (a.m_value.index() != b.m_value.index() && a.asNumber() && b.asNumber())
        return *a.asNumber() == *b.asNumber();
    return a.m_value == b.m_value;
}

// Copies the node and everything below it, recursing once per nesting level, so the result does
// not depend on the node's document.
JSONValue JSONValue::fromNode(JsonNode node) {
    switch (node.kind()) {
    case JsonNode::Kind::Bool: return JSONValue(node.asBool());
    case JsonNode::Kind::Integer: return JSONValue(node.asInteger());
    case JsonNode::Kind::Unsigned: return integer(node.asUnsigned(), false);
    case JsonNode::Kind::Double: return JSONValue(node.asDouble());
    case JsonNode::Kind::String: return JSONValue(std::string(node.asString()));
    case JsonNode::Kind::Array: {
        Array array;
        array.reserve(node.size());
        for (JsonNode element : node.elements())
            array.push_back(fromNode(element));
        return JSONValue(std::move(array));
    }
    case JsonNode::Kind::Object: {
        Object object;
        // emplace keeps the first value if a key comes up again.
        for (auto [key, member] : node.members())
            object.emplace(key, fromNode(member));
        return JSONValue(std::move(object));
    }
    case JsonNode::Kind::Null: break;
    }
    return JSONValue();
}

nlohmann::json JSONValue::toJson() const {
    switch (kind()) {
    case Kind::Bool:
        return *asBool();
    case Kind::Number: {
        if (const auto* large = std::get_if<LargeInteger>(&m_value)) {
            // Negative large integers come only from the int64_t constructor, so their magnitude
            // is at most 2^63. For that value, 2^63 - 1 still fits int64_t; it is negated and then
            // lowered by one.
            if (!large->negative)
                return large->magnitude;
            return -static_cast<int64_t>(large->magnitude - 1) - 1;  // reaches INT64_MIN without overflow
        }
        double value = *asNumber();
        // JSON has no notation for NaN or infinity.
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

// The ParsedJson temporary lives until the end of this expression, so the nodes remain usable
// while fromNode() copies them.
JSONValue JSONValue::parse(std::string_view text) { return fromNode(ParsedJson(text).root()); }

// Writes straight from the value, byte for byte what writeJson(toJson()) gives, without
// building nlohmann's copy of the tree first.
void JSONValue::append(std::string& out) const {
    const JSONValue& value = *this;
    switch (value.kind()) {
    case JSONValue::Kind::Bool:
        out += *value.asBool() ? "true" : "false";
        break;
    case JSONValue::Kind::Number:
        // Prints the exact digits; going through asNumber() would write 9007199254740993 as its
        // rounded neighbour.
        if (const auto* large = std::get_if<LargeInteger>(&m_value))
            out += (large->negative ? "-" : "") + std::to_string(large->magnitude);
        else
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
            // Children append to the same string, so no text is built and copied for each level.
            element.append(out);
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
            member.append(out);
        }
        out += '}';
        break;
    }
    case JSONValue::Kind::Null:
        out += "null";
        break;
    }
}

// The text is gathered in a local string, so an exception part-way gives the caller no partial
// output.
std::string JSONValue::serialized() const {
    std::string out;
    append(out);
    return out;
}

}  // namespace mirovan
