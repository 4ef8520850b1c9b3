#include "platform/core/JsonDocument.h"

#include <charconv>
#include <cmath>

#include "platform/core/AtomicFile.h"
#include "platform/core/WholeFile.h"

namespace mirovan {

namespace {

// The deepest nesting of arrays and objects in `text`, counted outside strings. A
// separate scan keeps nlohmann's fast plain parser; its callback parser is an order of
// magnitude slower on large recording logs.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Json parseJson(std::string_view text) {
    if (nestsDeeperThan(text, kMaxJsonDepth))
        throw JsonParseError("JSON is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        throw JsonParseError(error.what());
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

void appendString(std::string& out, const std::string& text) {
    // nlohmann's own escaping; UTF-8 passes through unchanged.
    try {
        out += Json(text).dump();
    } catch (const Json::exception&) {
        throw JsonWriteError("a text that is not valid UTF-8 cannot be written to JSON");
    }
}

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
        appendString(out, json.get_ref<const std::string&>());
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
            appendString(out, key);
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
    return parseJson(*text);
}

void writeJsonFile(const std::filesystem::path& path, const Json& json) {
    replaceFileAtomically(path, writeJson(json));
}

}  // namespace mirovan
