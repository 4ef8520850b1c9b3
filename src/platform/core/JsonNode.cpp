#include "platform/core/JsonNode.h"

#include <algorithm>
#include <bit>
#include <unordered_set>
#include <vector>

#include <simdjson.h>

#include "platform/core/JsonDocument.h"

namespace mirovan {

namespace dom = simdjson::dom;

// A node is the library's element under another name, so that the library's header stays
// out of every file that decodes.
static_assert(sizeof(JsonNode::Place) == sizeof(dom::element) && std::is_trivially_copyable_v<dom::element>);
static_assert(sizeof(JsonNode::Place) == sizeof(dom::array::iterator) &&
              std::is_trivially_copyable_v<dom::array::iterator>);
static_assert(sizeof(JsonNode::Place) == sizeof(dom::object::iterator) &&
              std::is_trivially_copyable_v<dom::object::iterator>);

namespace {

dom::element element(JsonNode::Place place) { return std::bit_cast<dom::element>(place); }

JsonNode node(dom::element element) { return JsonNode(std::bit_cast<JsonNode::Place>(element)); }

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

// Walks the whole document once for what the library does not refuse itself: a repeated
// key, and nesting deeper than the limit (the library counts a level more for some shapes
// than the limit means; its own limit is set one higher and the exact one checked here).
class DocumentCheck {
public:
    void value(dom::element element, int depth) {
        const auto type = element.type();
        if (type != dom::element_type::ARRAY && type != dom::element_type::OBJECT)
            return;
        if (depth == kMaxJsonDepth)
            throw JsonParseError(std::string(kTooDeep));
        if (type == dom::element_type::ARRAY)
            array(element.get_array().value_unsafe(), depth + 1);
        else
            object(element.get_object().value_unsafe(), depth + 1);
    }

private:
    void array(dom::array array, int depth) {
        std::size_t index = 0;
        for (dom::element element : array) {
            try {
                value(element, depth);
            } catch (DuplicateKey& duplicate) {
                prependPath(duplicate.path, "[" + std::to_string(index) + "]");
                throw;
            }
            ++index;
        }
    }

    // Documents are written with sorted keys, so each key is nearly always greater than
    // the one before, which proves it new; only an object out of order needs a set.
    void object(dom::object object, int depth) {
        std::string_view previous;
        std::unordered_set<std::string_view> seen;
        bool sorted = true;
        std::size_t count = 0;
        for (dom::key_value_pair member : object) {
            try {
                value(member.value, depth);
            } catch (DuplicateKey& duplicate) {
                prependPath(duplicate.path, shortenedForMessage(member.key));
                throw;
            }
            if (sorted && (count == 0 || member.key > previous)) {
                previous = member.key;
                ++count;
                continue;
            }
            if (sorted) {
                sorted = false;
                for (dom::key_value_pair earlier : object) {
                    if (seen.size() == count)
                        break;
                    seen.insert(earlier.key);
                }
            }
            if (!seen.insert(member.key).second)
                throw DuplicateKey{std::string(member.key), {}};
            ++count;
        }
    }
};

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

}  // namespace

struct ParsedJson::Document {
    dom::document document;
};

ParsedJson::ParsedJson(std::string_view text) : m_document(std::make_unique<Document>()) {
    // The parser's own buffers (its copy of the text, the index of its structure) go
    // with it; the document keeps only what nodes read.
    const auto parseInto = [&](std::string_view json) {
        dom::parser parser;
        if (auto error = parser.allocate(json.size(), kMaxJsonDepth + 1))
            return error;
        dom::element root;
        return parser.parse_into_document(m_document->document, json.data(), json.size()).get(root);
    };
    auto error = parseInto(text);
    if (error == simdjson::NUMBER_ERROR) {
        const std::string widened = withLongIntegersAsFractions(text);
        if (widened.size() != text.size())
            error = parseInto(widened);
    }
    if (error)
        throw JsonParseError(std::string(parseFailure(error)));
    try {
        DocumentCheck().value(m_document->document.root(), 0);
    } catch (const DuplicateKey& duplicate) {
        std::string where = duplicate.path.empty() ? "" : " in " + duplicate.path;
        throw JsonParseError("the key \"" + shortenedForMessage(duplicate.key) + "\" appears twice" + where);
    }
}

ParsedJson::~ParsedJson() = default;
ParsedJson::ParsedJson(ParsedJson&&) noexcept = default;
ParsedJson& ParsedJson::operator=(ParsedJson&&) noexcept = default;

JsonNode ParsedJson::root() const { return node(m_document->document.root()); }

JsonNode::Kind JsonNode::kind() const {
    switch (element(m_place).type()) {
    case dom::element_type::ARRAY: return Kind::Array;
    case dom::element_type::OBJECT: return Kind::Object;
    case dom::element_type::INT64: return Kind::Integer;
    case dom::element_type::UINT64: return Kind::Unsigned;
    case dom::element_type::DOUBLE: return Kind::Double;
    case dom::element_type::STRING: return Kind::String;
    case dom::element_type::BOOL: return Kind::Bool;
    case dom::element_type::NULL_VALUE: break;
    }
    return Kind::Null;
}

bool JsonNode::isNumber() const {
    const auto kind = this->kind();
    return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Double;
}

bool JsonNode::asBool() const { return element(m_place).get_bool().value_unsafe(); }
int64_t JsonNode::asInteger() const { return element(m_place).get_int64().value_unsafe(); }
uint64_t JsonNode::asUnsigned() const { return element(m_place).get_uint64().value_unsafe(); }

double JsonNode::asDouble() const {
    switch (kind()) {
    case Kind::Integer: return static_cast<double>(asInteger());
    case Kind::Unsigned: return static_cast<double>(asUnsigned());
    default: return element(m_place).get_double().value_unsafe();
    }
}

std::string_view JsonNode::asString() const { return element(m_place).get_string().value_unsafe(); }

namespace {

// The library's count stops at 0xFFFFFF; a larger container is counted by walking it.
template <class Container>
std::size_t exactSize(Container container) {
    std::size_t size = container.size();
    if (size == 0xFFFFFF) {
        size = 0;
        for ([[maybe_unused]] auto entry : container)
            ++size;
    }
    return size;
}

}  // namespace

std::size_t JsonNode::size() const {
    const auto value = element(m_place);
    if (value.is_array())
        return exactSize(value.get_array().value_unsafe());
    if (value.is_object())
        return exactSize(value.get_object().value_unsafe());
    return 0;
}

JsonNode JsonNode::operator[](std::size_t index) const {
    return node(element(m_place).get_array().value_unsafe().at(index).value_unsafe());
}

std::optional<JsonNode> JsonNode::find(std::string_view key) const {
    const auto value = element(m_place);
    if (!value.is_object())
        return std::nullopt;
    dom::element member;
    if (value.get_object().value_unsafe().at_key(key).get(member))
        return std::nullopt;
    return node(member);
}

JsonNode::Range<JsonNode::ElementIterator> JsonNode::elements() const {
    const auto array = element(m_place).get_array().value_unsafe();
    return {ElementIterator(std::bit_cast<Place>(array.begin())), ElementIterator(std::bit_cast<Place>(array.end()))};
}

JsonNode::Range<JsonNode::MemberIterator> JsonNode::members() const {
    const auto object = element(m_place).get_object().value_unsafe();
    return {MemberIterator(std::bit_cast<Place>(object.begin())), MemberIterator(std::bit_cast<Place>(object.end()))};
}

JsonNode JsonNode::ElementIterator::operator*() const {
    return node(*std::bit_cast<dom::array::iterator>(m_place));
}

JsonNode::ElementIterator& JsonNode::ElementIterator::operator++() {
    auto iterator = std::bit_cast<dom::array::iterator>(m_place);
    m_place = std::bit_cast<Place>(++iterator);
    return *this;
}

JsonMember JsonNode::MemberIterator::operator*() const {
    const auto iterator = std::bit_cast<dom::object::iterator>(m_place);
    return {iterator.key(), node(iterator.value())};
}

JsonNode::MemberIterator& JsonNode::MemberIterator::operator++() {
    auto iterator = std::bit_cast<dom::object::iterator>(m_place);
    m_place = std::bit_cast<Place>(++iterator);
    return *this;
}

}  // namespace mirovan
