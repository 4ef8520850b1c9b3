#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JSONValue.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonNode.h"

namespace mirovan {

// Decoding of documents is lenient about absence only: a required key that is missing
// or null, a value of the wrong shape, or an enumeration text that names no case fails
// the whole document with this error. Its text leads with the document's name, when
// known, and the path of the bad value ("project.json: slices[0].file: …").
class JsonDecodeError : public std::runtime_error {
public:
    explicit JsonDecodeError(std::string reason, std::string path = {}, std::string document = {});
    // The same error seen from one level further out ("zooms[2].scale: ...").
    JsonDecodeError within(std::string_view pathComponent) const;
    // The same error in the named document.
    JsonDecodeError inDocument(std::string_view documentName) const;

    const std::string& document() const { return m_document; }
    const std::string& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
    std::string m_path;
    std::string m_document;
};

// How a type is read from and written to JSON. Specialise for records and enumerations:
//   template <> struct JsonCoder<ZoomBlock> {
//       static ZoomBlock decode(JsonNode json);
//       static Json encode(const ZoomBlock& value);
//   };
template <class T>
struct JsonCoder;

template <class T>
T decodeJson(JsonNode json) { return JsonCoder<T>::decode(json); }

// Decodes a tree built in memory by way of its text, so that it meets exactly the rules a
// document read from a file meets; a number in it that JSON cannot hold fails to decode.
std::string jsonTextForDecoding(const Json& json);
template <class T>
T decodeJson(const Json& json) {
    return decodeJson<T>(ParsedJson(jsonTextForDecoding(json)).root());
}

template <class T>
Json encodeJson(const T& value) { return JsonCoder<T>::encode(value); }

// A coder that reads a whole document's text itself rather than from the parsed whole,
// for documents too large to hold twice.
template <class T>
concept DecodesText = requires(std::string text) {
    { JsonCoder<T>::decodeText(std::move(text)) } -> std::same_as<T>;
};

// Parses and decodes the text of one document; the text of a JsonParseError or
// JsonDecodeError leads with `documentName`.
template <class T>
T decodeJsonDocument(std::string_view documentName, std::string text) {
    try {
        if constexpr (DecodesText<T>)
            return JsonCoder<T>::decodeText(std::move(text));
        else
            return decodeJson<T>(ParsedJson(text).root());
    } catch (const JsonParseError& error) {
        throw JsonParseError(std::string(documentName) + ": " + error.what());
    } catch (const JsonDecodeError& error) {
        throw error.inDocument(documentName);
    }
}

// Reads the members of one JSON object. Every read names its key in a failure.
class JsonObjectReader {
public:
    // Fails when the value is no object; typeName names it in the error.
    JsonObjectReader(JsonNode json, std::string_view typeName);

    // Present and not null.
    bool contains(std::string_view key) const;
    JsonNode json() const { return m_json; }

    // Missing or null fails.
    template <class T>
    T required(std::string_view key) const {
        const auto member = find(key);
        if (!member)
            throw JsonDecodeError("required value is missing", std::string(key));
        return decodeMember<T>(key, *member);
    }

    // Absent or null gives the fallback; a present value of the wrong shape still fails.
    template <class T>
    T optional(std::string_view key, T fallback) const {
        const auto member = find(key);
        return member ? decodeMember<T>(key, *member) : std::move(fallback);
    }

    template <class T>
    std::optional<T> optional(std::string_view key) const {
        const auto member = find(key);
        if (!member)
            return std::nullopt;
        return decodeMember<T>(key, *member);
    }

private:
    std::optional<JsonNode> find(std::string_view key) const;  // nothing for absent or JSON null

    template <class T>
    static T decodeMember(std::string_view key, JsonNode member) {
        try {
            return decodeJson<T>(member);
        } catch (const JsonDecodeError& error) {
            throw error.within(key);
        }
    }

    JsonNode m_json;
};

// Writes the members of one JSON object: every known key with its value; an optional
// without a value is left out, never written as null.
class JsonObjectWriter {
public:
    template <class T>
    JsonObjectWriter& set(std::string_view key, const T& value) {
        m_json[std::string(key)] = encodeJson(value);
        return *this;
    }

    template <class T>
    JsonObjectWriter& setOptional(std::string_view key, const std::optional<T>& value) {
        if (value)
            set(key, *value);
        return *this;
    }

    Json take() { return std::move(m_json); }

private:
    Json m_json = Json::object();
};

// Primitive coders. Shapes are strict: a Boolean is not a number, a fraction is not an
// integer, and a number is not a text.
template <>
struct JsonCoder<bool> {
    static bool decode(JsonNode json);
    static Json encode(bool value) { return value; }
};

template <>
struct JsonCoder<double> {
    static double decode(JsonNode json);
    static Json encode(double value) { return value; }
};

template <>
struct JsonCoder<float> {
    static float decode(JsonNode json) { return static_cast<float>(JsonCoder<double>::decode(json)); }
    static Json encode(float value) { return static_cast<double>(value); }
};

template <>
struct JsonCoder<int64_t> {
    static int64_t decode(JsonNode json);
    static Json encode(int64_t value) { return value; }
};

template <>
struct JsonCoder<int> {
    static int decode(JsonNode json);
    static Json encode(int value) { return value; }
};

template <>
struct JsonCoder<std::string> {
    static std::string decode(JsonNode json);
    static Json encode(const std::string& value) { return value; }
};

template <>
struct JsonCoder<JSONValue> {
    static JSONValue decode(JsonNode json) { return JSONValue::fromNode(json); }
    static Json encode(const JSONValue& value) { return value.toJson(); }
};

template <class T>
struct JsonCoder<std::vector<T>> {
    static std::vector<T> decode(JsonNode json) {
        if (!json.isArray())
            throw JsonDecodeError("expected an array");
        std::vector<T> result;
        result.reserve(json.size());
        std::size_t index = 0;
        for (JsonNode element : json.elements()) {
            try {
                result.push_back(decodeJson<T>(element));
            } catch (const JsonDecodeError& error) {
                throw error.within("[" + std::to_string(index) + "]");
            }
            ++index;
        }
        return result;
    }
    static Json encode(const std::vector<T>& values) {
        Json result = Json::array();
        for (const auto& value : values)
            result.push_back(encodeJson(value));
        return result;
    }
};

template <class T>
struct JsonCoder<std::map<std::string, T>> {
    static std::map<std::string, T> decode(JsonNode json) {
        if (!json.isObject())
            throw JsonDecodeError("expected an object");
        std::map<std::string, T> result;
        for (auto [key, value] : json.members()) {
            try {
                result.emplace(key, decodeJson<T>(value));
            } catch (const JsonDecodeError& error) {
                throw error.within(shortenedForMessage(key));
            }
        }
        return result;
    }
    static Json encode(const std::map<std::string, T>& values) {
        Json result = Json::object();
        for (const auto& [key, value] : values)
            result[key] = encodeJson(value);
        return result;
    }
};

}  // namespace mirovan
