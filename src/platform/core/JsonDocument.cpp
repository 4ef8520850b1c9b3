#include "platform/core/JsonDocument.h"

#include <charconv>
#include <cmath>

#include <simdjson.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/WholeFile.h"

namespace mirovan {

namespace {

constexpr std::string_view kTooDeep = "JSON is nested deeper than 512 levels";

// The library's failures as a reader can act on them.
std::string_view parseFailure(simdjson::error_code error) {
    switch (error) {
    case simdjson::EMPTY: return "not valid JSON: the text is empty";
    case simdjson::DEPTH_ERROR: return kTooDeep;
    case simdjson::STRING_ERROR: return "not valid JSON: a text value has a malformed escape";
    case simdjson::UNESCAPED_CHARS: return "not valid JSON: a text value holds a control character";
    case simdjson::UNCLOSED_STRING: return "not valid JSON: a text value is not closed";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR: return "not valid JSON: a word other than true, false or null";
    case simdjson::NUMBER_ERROR: return "not valid JSON: a malformed number, or one too large for a double";
    case simdjson::UTF8_ERROR: return "not valid JSON: the text is not UTF-8";
    case simdjson::CAPACITY: return "not valid JSON: the text is too large";
    case simdjson::MEMALLOC: return "not enough memory to read the JSON text";
    default: return "not valid JSON: a comma, colon, bracket or brace is missing or out of place";
    }
}

// A key met twice in one object, with the path to that object filled in on the way out.
struct DuplicateKey {
    std::string key;
    std::string path;
};

void prependPath(std::string& path, std::string_view component) {
    if (!path.empty() && path.front() != '[')
        path.insert(0, 1, '.');
    path.insert(0, component);
}

Json toJson(simdjson::dom::element element, int depth);

Json arrayToJson(simdjson::dom::array array, int depth) {
    Json json = Json::array();
    auto& elements = json.get_ref<Json::array_t&>();
    elements.reserve(array.size());
    std::size_t index = 0;
    for (simdjson::dom::element element : array) {
        try {
            elements.push_back(toJson(element, depth));
        } catch (DuplicateKey& duplicate) {
            prependPath(duplicate.path, "[" + std::to_string(index) + "]");
            throw;
        }
        ++index;
    }
    return json;
}

Json objectToJson(simdjson::dom::object object, int depth) {
    Json json = Json::object();
    auto& members = json.get_ref<Json::object_t&>();
    for (simdjson::dom::key_value_pair member : object) {
        Json value;
        try {
            value = toJson(member.value, depth);
        } catch (DuplicateKey& duplicate) {
            prependPath(duplicate.path, shortenedForMessage(member.key));
            throw;
        }
        // Documents are written with sorted keys, so the end is nearly always the place.
        const auto size = members.size();
        members.emplace_hint(members.end(), std::string(member.key), std::move(value));
        if (members.size() == size)
            throw DuplicateKey{std::string(member.key), {}};
    }
    return json;
}

Json toJson(simdjson::dom::element element, int depth) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY:
    case Type::OBJECT:
        // The library counts a level more for some shapes than this limit means; its
        // own limit is set one higher and the exact one checked here.
        if (depth == kMaxJsonDepth)
            throw JsonParseError(std::string(kTooDeep));
        return element.type() == Type::ARRAY ? arrayToJson(element.get_array().value_unsafe(), depth + 1)
                                             : objectToJson(element.get_object().value_unsafe(), depth + 1);
    case Type::INT64: return element.get_int64().value_unsafe();
    case Type::UINT64: return element.get_uint64().value_unsafe();
    case Type::DOUBLE: return element.get_double().value_unsafe();
    case Type::STRING: return std::string(element.get_string().value_unsafe());
    case Type::BOOL: return element.get_bool().value_unsafe();
    case Type::NULL_VALUE: break;
    }
    return nullptr;
}

// JSON allows integers of any length; the library refuses those beyond 64 bits. Written
// with a fraction they read as the nearest double, as they always have here.
std::string withLongIntegersAsFractions(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 64);
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
            ++end;
        const std::string_view number = text.substr(i, end - i);
        out += number;
        if (number.find_first_of(".eE") == std::string_view::npos && number.size() > 19)
            out += ".0";
        i = end - 1;
    }
    return out;
}

simdjson::error_code parseInto(simdjson::dom::parser& parser, std::string_view text, simdjson::dom::element& root) {
    if (auto error = parser.allocate(text.size(), kMaxJsonDepth + 1))
        return error;
    return parser.parse(text.data(), text.size()).get(root);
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

Json parseJson(std::string_view text) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    auto error = parseInto(parser, text, root);
    std::string widened;
    if (error == simdjson::NUMBER_ERROR) {
        widened = withLongIntegersAsFractions(text);
        if (widened.size() != text.size())
            error = parseInto(parser, widened, root);
    }
    if (error)
        throw JsonParseError(std::string(parseFailure(error)));
    try {
        return toJson(root, 0);
    } catch (const DuplicateKey& duplicate) {
        std::string where = duplicate.path.empty() ? "" : " in " + duplicate.path;
        throw JsonParseError("the key \"" + shortenedForMessage(duplicate.key) + "\" appears twice" + where);
    }
}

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
