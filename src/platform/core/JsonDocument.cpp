#include "platform/core/JsonDocument.h"

#include <charconv>
#include <cmath>

#include "platform/core/AtomicFile.h"
#include "platform/core/JsonNode.h"
#include "platform/core/WholeFile.h"

namespace mirovan {

namespace {

Json toJson(JsonNode node) {
    switch (node.kind()) {
    case JsonNode::Kind::Array: {
        Json json = Json::array();
        auto& elements = json.get_ref<Json::array_t&>();
        elements.reserve(node.size());
        for (JsonNode element : node.elements())
            elements.push_back(toJson(element));
        return json;
    }
    case JsonNode::Kind::Object: {
        Json json = Json::object();
        auto& members = json.get_ref<Json::object_t&>();
        for (auto [key, value] : node.members())
            members.emplace_hint(members.end(), std::string(key), toJson(value));
        return json;
    }
    case JsonNode::Kind::Integer: return node.asInteger();
    case JsonNode::Kind::Unsigned: return node.asUnsigned();
    case JsonNode::Kind::Double: return node.asDouble();
    case JsonNode::Kind::String: return std::string(node.asString());
    case JsonNode::Kind::Bool: return node.asBool();
    case JsonNode::Kind::Null: break;
    }
    return nullptr;
}

}  // namespace

std::string shortenedForMessage(std::string_view text) {
    constexpr size_t kLongest = 40;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    while (i < text.size() && out.size() < kLongest) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f || byte == '\\') {
            out += '\\';
            switch (byte) {
            case '\n': out += 'n'; break;
            case '\t': out += 't'; break;
            case '\r': out += 'r'; break;
            case '\\': out += '\\'; break;
            default: out += "u00"; out += hex[byte >> 4]; out += hex[byte & 0xF];
            }
            ++i;
            continue;
        }
        // Whole UTF-8 sequences only, so that a cut never splits a character.
        size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        out.append(text.substr(i, length));
        i += length;
    }
    if (i < text.size())
        out += "…";
    return out;
}

Json parseJson(std::string_view text) { return toJson(ParsedJson(text).root()); }

Json parseJsonDocument(std::string_view documentName, std::string_view text) {
    try {
        return parseJson(text);
    } catch (const JsonParseError& error) {
        throw JsonParseError(std::string(documentName) + ": " + error.what());
    }
}

std::string formatJsonNumber(double value) {
    if (!std::isfinite(value))
        throw JsonWriteError("a number that is not finite cannot be written to JSON");
    char buffer[32];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
        return std::string(buffer, end);
    }
    // A whole number from 10^15 up keeps an exponent so that it reads as a floating-point
    // number; plain shortest form would print 1234567890123456 like an integer.
    auto [end, ec] = value == std::trunc(value)
                         ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                         : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        // Plain characters go in runs: one append instead of one per byte.
        size_t plain = i;
        while (plain < text.size()) {
            const auto b = static_cast<unsigned char>(text[plain]);
            if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\')
                break;
            ++plain;
        }
        out.append(text.substr(i, plain - i));
        i = plain;
        if (i == text.size())
            break;
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const size_t length = utf8SequenceLength(text.substr(i));
            if (length == 0)
                throw JsonWriteError("a text that is not valid UTF-8 cannot be written to JSON");
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:  // the other control characters
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
        ++i;
    }
    out += '"';
}

namespace {

void appendJson(std::string& out, const Json& json) {
    switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        out += "null";
        break;
    case Json::value_t::boolean:
        out += json.get<bool>() ? "true" : "false";
        break;
    case Json::value_t::number_integer:
        out += std::to_string(json.get<int64_t>());
        break;
    case Json::value_t::number_unsigned:
        out += std::to_string(json.get<uint64_t>());
        break;
    case Json::value_t::number_float:
        out += formatJsonNumber(json.get<double>());
        break;
    case Json::value_t::string:
        appendJsonString(out, json.get_ref<const std::string&>());
        break;
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& element : json) {
            if (!first)
                out += ',';
            first = false;
            appendJson(out, element);
        }
        out += ']';
        break;
    }
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : json.items()) {  // std::map: sorted keys
            if (!first)
                out += ',';
            first = false;
            appendJsonString(out, key);
            out += ':';
            appendJson(out, member);
        }
        out += '}';
        break;
    }
    case Json::value_t::binary:
        throw JsonWriteError("binary values cannot be written to JSON");
    }
}

}  // namespace

std::string writeJson(const Json& json) {
    std::string out;
    appendJson(out, json);
    return out;
}

Json readJsonFile(const std::filesystem::path& path) {
    const auto text = readWholeFile(path);
    if (!text)
        throw JsonParseError("cannot read " + path.string());
    return parseJsonDocument(path.filename().string(), *text);
}

void writeJsonFile(const std::filesystem::path& path, const Json& json) {
    replaceFileAtomically(path, writeJson(json));
}

}  // namespace mirovan
