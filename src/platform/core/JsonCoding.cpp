#include "platform/core/JsonCoding.h"

#include <cmath>
#include <limits>

namespace mirovan {

namespace {

std::string decodeErrorText(const std::string& reason, const std::string& path, const std::string& document) {
    std::string text;
    for (const std::string* part : {&document, &path})
        if (!part->empty())
            text += *part + ": ";
    return text + reason;
}

}  // namespace

JsonDecodeError::JsonDecodeError(std::string reason, std::string path, std::string document)
    : std::runtime_error(decodeErrorText(reason, path, document)),
      m_reason(std::move(reason)),
      m_path(std::move(path)),
      m_document(std::move(document)) {}

JsonDecodeError JsonDecodeError::within(std::string_view pathComponent) const {
    std::string path(pathComponent);
    if (!m_path.empty())
        path += (m_path.front() == '[' ? "" : ".") + m_path;
    return JsonDecodeError(m_reason, std::move(path), m_document);
}

JsonDecodeError JsonDecodeError::inDocument(std::string_view documentName) const {
    return JsonDecodeError(m_reason, m_path, std::string(documentName));
}

JsonObjectReader::JsonObjectReader(const Json& json, std::string_view typeName) : m_json(json) {
    if (!json.is_object())
        throw JsonDecodeError("expected an object for " + std::string(typeName));
}

const Json* JsonObjectReader::find(std::string_view key) const {
    auto it = m_json.find(key);
    if (it == m_json.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool JsonObjectReader::contains(std::string_view key) const { return find(key) != nullptr; }

bool JsonCoder<bool>::decode(const Json& json) {
    if (!json.is_boolean())
        throw JsonDecodeError("expected true or false");
    return json.get<bool>();
}

double JsonCoder<double>::decode(const Json& json) {
    if (!json.is_number())
        throw JsonDecodeError("expected a number");
    return json.get<double>();
}

int64_t JsonCoder<int64_t>::decode(const Json& json) {
    // Checked first: nlohmann counts unsigned numbers as integers too, and get<int64_t>
    // would wrap one above the signed range into a negative number.
    if (json.is_number_unsigned()) {
        if (json.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw JsonDecodeError("expected an integer, got one too large");
        return static_cast<int64_t>(json.get<uint64_t>());
    }
    if (json.is_number_integer())
        return json.get<int64_t>();
    // A whole number written with a fraction (3.0) is still an integer.
    if (json.is_number_float()) {
        double value = json.get<double>();
        if (value == std::trunc(value) && std::fabs(value) < 9.2e18)
            return static_cast<int64_t>(value);
    }
    throw JsonDecodeError("expected an integer");
}

int JsonCoder<int>::decode(const Json& json) {
    int64_t value = JsonCoder<int64_t>::decode(json);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw JsonDecodeError("expected an integer, got one out of range");
    return static_cast<int>(value);
}

std::string JsonCoder<std::string>::decode(const Json& json) {
    if (!json.is_string())
        throw JsonDecodeError("expected a text value");
    return json.get<std::string>();
}

}  // namespace mirovan
