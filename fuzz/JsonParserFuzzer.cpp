// Our JSON parser against simdjson's DOM parser on any text: both must accept or refuse
// it alike and read the same values (kinds, numbers to the bit, strings, key order).
// Where they differ on purpose, the reference is adjusted: integers beyond 64 bits read
// as doubles, and nesting deeper than the limit or a repeated key is refused.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "platform/core/JsonDocument.h"
#include "platform/core/JsonNode.h"

using namespace mirovan;
namespace dom = simdjson::dom;

namespace {

// Parses each input with simdjson and with our parser, then compares first the verdicts and then
// the trees. The reference is prepared before ours runs: long integers are rewritten if simdjson
// reports a number error, and its tree is checked against our own rules on depth and keys. Only if
// both sides accept does compare() walk the two trees together. A difference anywhere ends in an
// abort, which makes the fuzzer keep the input.
[[noreturn]] void differ(const std::string& what) {
    std::fprintf(stderr, "parsers differ: %s\n", what.c_str());
    std::abort();
}

// from_chars() reports overflow, so 18446744073709551616 does not fit while 18446744073709551615
// does. Digits followed by anything else do not fit either.
bool fitsSixtyFourBits(std::string_view integer) {
    const bool negative = integer.starts_with('-');
    const std::string_view digits = integer.substr(negative ? 1 : 0);
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    // The negative range ends at 2^63: -9223372036854775808 fits, -9223372036854775809 does not.
    return !negative || magnitude <= uint64_t(1) << 63;
}

// simdjson refuses integers beyond 64 bits; written with a fraction they read as the
// nearest double, which is what ours reads them as.
std::string withLongIntegersAsFractions(std::string_view text) {
    std::string out;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string and digits inside strings stay untouched.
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
        std::size_t end = i + 1;
        // Takes any run of number characters without checking its grammar. A malformed run such as
        // 1-2 may become 1-2.0, which is still no JSON number and stays refused.
        while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
            ++end;
        const std::string_view number = text.substr(i, end - i);
        out += number;
        if (number.find_first_of(".eE") == std::string_view::npos && !fitsSixtyFourBits(number))
            out += ".0";
        // The loop's own increment then lands on the first character after the number.
        i = end - 1;
    }
    return out;
}

// Whether the reference's tree is one ours must refuse though simdjson reads it.
bool refusedByRule(dom::element element, int depth) {
    if (element.is_array()) {
        // The root has depth 0, so kMaxJsonDepth nested containers pass and one more is refused,
        // even if empty.
        if (depth == kMaxJsonDepth)
            return true;
        const dom::array array = element.get_array().value_unsafe();
        for (dom::element child : array)
            if (refusedByRule(child, depth + 1))
                return true;
    } else if (element.is_object()) {
        if (depth == kMaxJsonDepth)
            return true;
        std::set<std::string_view> keys;
        const dom::object object = element.get_object().value_unsafe();
        for (dom::key_value_pair member : object)
            if (!keys.insert(member.key).second || refusedByRule(member.value, depth + 1))
                return true;
    }
    return false;
}

// Comparing bits tells -0.0 from 0.0, which == would treat as equal.
uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The switch on the reference's type is what makes the value_unsafe() reads valid. The recursion
// is bounded, since refusedByRule() has already turned away deeper trees.
void compare(JsonNode ours, dom::element reference) {
    switch (reference.type()) {
    case dom::element_type::NULL_VALUE:
        if (!ours.isNull())
            differ("null");
        return;
    case dom::element_type::BOOL:
        if (!ours.isBool() || ours.asBool() != reference.get_bool().value_unsafe())
            differ("bool");
        return;
    case dom::element_type::INT64:
        // simdjson reports INT64 for whatever fits a signed integer and UINT64 only above
        // 9223372036854775807; our kinds must split at the same place.
        if (ours.kind() != JsonNode::Kind::Integer || ours.asInteger() != reference.get_int64().value_unsafe())
            differ("integer");
        return;
    case dom::element_type::UINT64:
        if (ours.kind() != JsonNode::Kind::Unsigned || ours.asUnsigned() != reference.get_uint64().value_unsafe())
            differ("unsigned integer");
        return;
    case dom::element_type::DOUBLE:
        if (ours.kind() != JsonNode::Kind::Double ||
            bitsOf(ours.asDouble()) != bitsOf(reference.get_double().value_unsafe()))
            differ("double " + std::to_string(reference.get_double().value_unsafe()));
        return;
    case dom::element_type::STRING:
        if (!ours.isString() || ours.asString() != reference.get_string().value_unsafe())
            differ("string");
        return;
    case dom::element_type::ARRAY: {
        const auto array = reference.get_array().value_unsafe();
        if (!ours.isArray() || ours.size() != array.size())
            differ("array");
        auto element = ours.elements().begin();
        for (dom::element child : array) {
            compare(*element, child);
            ++element;
        }
        // The sizes already agreed, so this catches an iteration that yields more than size()
        // reports.
        if (element != ours.elements().end())
            differ("array end");
        return;
    }
    case dom::element_type::OBJECT: {
        const auto object = reference.get_object().value_unsafe();
        if (!ours.isObject() || ours.size() != object.size())
            differ("object");
        auto member = ours.members().begin();
        for (dom::key_value_pair child : object) {
            if ((*member).key != child.key)
                differ("key");
            compare((*member).value, child.value);
            // Lookup by key must reach each member too, not only iteration.
            if (!ours.find(child.key))
                differ("find");
            ++member;
        }
        if (member != ours.members().end())
            differ("object end");
        return;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string referenceText(text);
    // The reference points into the parser's memory, so the parser must outlive compare().
    dom::parser parser;
    dom::element reference;
    auto error = parser.parse(referenceText).get(reference);
    if (error == simdjson::NUMBER_ERROR) {
        // Only the reference gets the rewritten text; ours parses the original bytes below.
        referenceText = withLongIntegersAsFractions(text);
        error = parser.parse(referenceText).get(reference);
    }
    // The order matters: the tree may be walked only when parsing succeeded.
    const bool referenceAccepts = !error && !refusedByRule(reference, 0);

    std::optional<ParsedJson> ours;
    std::string refusal;
    try {
        ours.emplace(text);
    } catch (const JsonParseError& failure) {
        refusal = failure.what();
    }
    if (ours.has_value() != referenceAccepts)
        differ(referenceAccepts ? "ours refuses what simdjson reads: " + refusal : "ours reads what simdjson refuses");
    if (ours)
        compare(ours->root(), reference);
    return 0;
}
