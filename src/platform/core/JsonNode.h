#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace mirovan {

struct JsonMember;

// One value of a parsed JSON text, read where the parser left it: nothing is copied until
// a decoder takes it. Valid while the ParsedJson it came from lives. Reading a value as a
// kind it is not is a programming error: test its kind first.
class JsonNode {
public:
    enum class Kind { Null, Bool, Integer, Unsigned, Double, String, Array, Object };

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const;
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    bool asBool() const;
    int64_t asInteger() const;    // Kind::Integer
    uint64_t asUnsigned() const;  // Kind::Unsigned: integers above the signed range
    double asDouble() const;      // any number, integers rounded to the nearest double
    std::string_view asString() const;

    // Elements of an array or members of an object.
    std::size_t size() const;
    // Element `index` of an array, found by walking from the first: for short arrays.
    JsonNode operator[](std::size_t index) const;
    // The member named `key` of an object, or nothing (also for a value that is no object).
    std::optional<JsonNode> find(std::string_view key) const;

    // A position in the parser's record of the text; iterators step over whole values.
    struct Place {
        const void* document = nullptr;
        std::size_t index = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };

    class ElementIterator {
    public:
        explicit ElementIterator(Place place) : m_place(place) {}
        JsonNode operator*() const;
        ElementIterator& operator++();
        friend bool operator==(const ElementIterator&, const ElementIterator&) = default;

    private:
        Place m_place;
    };

    class MemberIterator {
    public:
        explicit MemberIterator(Place place) : m_place(place) {}
        JsonMember operator*() const;
        MemberIterator& operator++();
        friend bool operator==(const MemberIterator&, const MemberIterator&) = default;

    private:
        Place m_place;
    };

    template <class Iterator>
    struct Range {
        Iterator first, last;
        Iterator begin() const { return first; }
        Iterator end() const { return last; }
    };

    // Of an array / an object only.
    Range<ElementIterator> elements() const;
    Range<MemberIterator> members() const;

    explicit JsonNode(Place place) : m_place(place) {}

private:
    Place m_place;
};

struct JsonMember {
    std::string_view key;
    JsonNode value;
};

// JSON text parsed whole and checked: malformed text, nesting deeper than kMaxJsonDepth
// and a key that appears twice in one object fail with JsonParseError. Integers longer
// than 64 bits read as the nearest double.
class ParsedJson {
public:
    explicit ParsedJson(std::string_view text);
    ~ParsedJson();
    ParsedJson(ParsedJson&&) noexcept;
    ParsedJson& operator=(ParsedJson&&) noexcept;

    JsonNode root() const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};

}  // namespace mirovan
