/*
 * Implements the decoding errors, the object reader and the primitive decoders. A decoder throws
 * JsonDecodeError with just a reason; as the error passes outward, each enclosing level adds its
 * key or index through within(), and inDocument() finally adds the document name. Each step makes
 * a new error, because the message is composed in the constructor.
 */
#include "platform/core/JsonCoding.h"

#include <cmath>
#include <limits>

namespace mirovan {

namespace {

std::string decodeErrorText(const std::string& reason, const std::string& path, const std::string& document) {
    std::string text;
    // The document comes first, then the path, and empty parts are skipped: "project.json:
    // slices[0].file: expected a text value".
    for (const std::string* part : {&document, &path})
        if (!part->empty())
            text += *part + ": ";
    return text + reason;
}

}  // namespace

// The base class is initialised first, so the message is composed before the strings are moved
// into the members.
JsonDecodeError::JsonDecodeError(std::string reason, std::string path, std::string document)
    : std::runtime_error(decodeErrorText(reason, path, document)),
      m_reason(std::move(reason)),
      m_path(std::move(path)),
      m_document(std::move(document)) {}

JsonDecodeError JsonDecodeError::within(std::string_view pathComponent) const {
    std::string path(pathComponent);
    // An index joins without a dot: "file" within "[0]" gives "[0].file", and that within "slices"
    // gives "slices[0].file".
    if (!m_path.empty())
        path += (m_path.front() == '[' ? "" : ".") + m_path;
    return JsonDecodeError(m_reason, std::move(path), m_document);
}

JsonDecodeError JsonDecodeError::inDocument(std::string_view documentName) const {
    return JsonDecodeError(m_reason, m_path, std::string(documentName));
}

std::string jsonTextForDecoding(const Json& json) {
    try {
        return writeJson(json);
    } catch (const JsonWriteError& error) {
        // Rethrown as a decoding error so that callers of decodeJson() meet the same type as for
        // any other bad value.
        throw JsonDecodeError(error.what());
    }
}

JsonObjectReader::JsonObjectReader(JsonNode json, std::string_view typeName) : m_json(json) {
    if (!json.isObject())
        throw JsonDecodeError("expected an object for " + std::string(typeName));
}

std::optional<JsonNode> JsonObjectReader::find(std::string_view key) const {
    auto member = m_json.find(key);
    // Null is folded into absence here, which gives contains(), required() and optional() the same
    // view of it.
    if (!member || member->isNull())
        return std::nullopt;
    return member;
}

bool JsonObjectReader::contains(std::string_view key) const { return find(key).has_value(); }

bool JsonCoder<bool>::decode(JsonNode json) {
    if (!json.isBool())
        throw JsonDecodeError("expected true or false");
    return json.asBool();
}

double JsonCoder<double>::decode(JsonNode json) {
    if (!json.isNumber())
        throw JsonDecodeError("expected a number");
    return json.asDouble();
}

int64_t JsonCoder<int64_t>::decode(JsonNode json) {
    switch (json.kind()) {
    case JsonNode::Kind::Integer: return json.asInteger();
    case JsonNode::Kind::Unsigned: throw JsonDecodeError("expected an integer, got one too large");
    case JsonNode::Kind::Double: {
        // A whole number written with a fraction (3.0) is still an integer.
        const double value = json.asDouble();
        // The bound lies just under 2^63, about 9.22e18, beyond which the cast would be undefined.
        // NaN fails the first test and infinity the second.
        if (value == std::trunc(value) && std::fabs(value) < 9.2e18)
            return static_cast<int64_t>(value);
        break;
    }
    default: break;
    }
    throw JsonDecodeError("expected an integer");
}

int JsonCoder<int>::decode(JsonNode json) {
    int64_t value = JsonCoder<int64_t>::decode(json);
    // Checked while still 64 bits wide, since narrowing first would hide the overflow: 2^31 is
    // refused rather than wrapped.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw JsonDecodeError("expected an integer, got one out of range");
    return static_cast<int>(value);
}

std::string JsonCoder<std::string>::decode(JsonNode json) {
    if (!json.isString())
        throw JsonDecodeError("expected a text value");
    return std::string(json.asString());
}

}  // namespace mirovan
