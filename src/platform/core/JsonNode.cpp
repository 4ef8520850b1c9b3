#include "platform/core/JsonNode.h"

#include "platform/core/JsonTape.h"

namespace mirovan {

namespace {

const JsonTape& tape(JsonNode::Place place) { return *static_cast<const JsonTape*>(place.document); }

JsonNode nodeAt(const JsonTape& tape, std::size_t index) { return JsonNode({&tape, index}); }

}  // namespace

struct ParsedJson::Document : JsonTape {
    using JsonTape::JsonTape;
};

ParsedJson::ParsedJson(std::string_view text) : m_document(std::make_unique<Document>(text)) {}

ParsedJson::~ParsedJson() = default;
ParsedJson::ParsedJson(ParsedJson&&) noexcept = default;
ParsedJson& ParsedJson::operator=(ParsedJson&&) noexcept = default;

JsonNode ParsedJson::root() const { return nodeAt(*m_document, 0); }

JsonNode::Kind JsonNode::kind() const { return tape(m_place).kind(m_place.index); }

bool JsonNode::isNumber() const {
    const auto kind = this->kind();
    return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Double;
}

bool JsonNode::asBool() const { return tape(m_place).boolean(m_place.index); }
int64_t JsonNode::asInteger() const { return tape(m_place).integer(m_place.index); }
uint64_t JsonNode::asUnsigned() const { return tape(m_place).unsignedInteger(m_place.index); }

double JsonNode::asDouble() const {
    switch (kind()) {
    case Kind::Integer: return static_cast<double>(asInteger());
    case Kind::Unsigned: return static_cast<double>(asUnsigned());
    default: return tape(m_place).number(m_place.index);
    }
}

std::string_view JsonNode::asString() const { return tape(m_place).string(m_place.index); }

std::size_t JsonNode::size() const {
    if (!isArray() && !isObject())
        return 0;
    return tape(m_place).count(m_place.index);
}

JsonNode JsonNode::operator[](std::size_t index) const {
    auto element = elements().begin();
    for (; index > 0; --index)
        ++element;
    return *element;
}

std::optional<JsonNode> JsonNode::find(std::string_view key) const {
    if (!isObject())
        return std::nullopt;
    for (const JsonMember member : members())
        if (member.key == key)
            return member.value;
    return std::nullopt;
}

// An element's place is its value's; a member's is its key's, the value's word following.
JsonNode::Range<JsonNode::ElementIterator> JsonNode::elements() const {
    const auto end = tape(m_place).next(m_place.index);
    return {ElementIterator({m_place.document, m_place.index + 1}), ElementIterator({m_place.document, end})};
}

JsonNode::Range<JsonNode::MemberIterator> JsonNode::members() const {
    const auto end = tape(m_place).next(m_place.index);
    return {MemberIterator({m_place.document, m_place.index + 1}), MemberIterator({m_place.document, end})};
}

JsonNode JsonNode::ElementIterator::operator*() const { return JsonNode(m_place); }

JsonNode::ElementIterator& JsonNode::ElementIterator::operator++() {
    m_place.index = tape(m_place).next(m_place.index);
    return *this;
}

JsonMember JsonNode::MemberIterator::operator*() const {
    return {tape(m_place).string(m_place.index), JsonNode({m_place.document, m_place.index + 1})};
}

JsonNode::MemberIterator& JsonNode::MemberIterator::operator++() {
    m_place.index = tape(m_place).next(m_place.index + 1);
    return *this;
}

}  // namespace mirovan
