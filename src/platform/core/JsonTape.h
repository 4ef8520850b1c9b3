#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/JsonNode.h"

namespace mirovan {

// A JSON text parsed, checked and laid out as a record of 32-bit words in the order of the
// text: a container's word is followed by its elements (an object's by key, value, key,
// value …), and each word says how far its value reaches, so a reader steps over a value
// without looking inside. Most values take one word; the bytes of strings and keys sit in
// one buffer beside it. Even the densest text therefore costs only a few times its size.
// Malformed text, nesting deeper than kMaxJsonDepth, a key that appears twice in one object
// and a text too large fail with JsonParseError.
class JsonTape {
public:
    explicit JsonTape(std::string_view text);

    // Values are named by the index of their first word; the root's is 0.
    JsonNode::Kind kind(std::size_t index) const;
    bool boolean(std::size_t index) const;
    int64_t integer(std::size_t index) const;
    uint64_t unsignedInteger(std::size_t index) const;
    double number(std::size_t index) const;  // Kind::Double only
    std::string_view string(std::size_t index) const;
    // Elements of an array or members of an object; the first starts at index + 1.
    std::size_t count(std::size_t index) const;
    // The index just past the value at `index`.
    std::size_t next(std::size_t index) const;

    // How one word is read: the kind in the low bits, the rest its payload.
    enum class Tag : uint32_t { Literal, SmallInteger, Integer, Unsigned, Double, String, Array, Object };
    static constexpr unsigned kTagBits = 3;
    // A container whose reach and count do not fit its word keeps them here instead.
    struct Extent {
        uint32_t words;
        uint32_t count;
    };

private:
    class Writer;

    Tag tag(std::size_t index) const { return static_cast<Tag>(m_words[index] & ((1u << kTagBits) - 1)); }
    uint32_t payload(std::size_t index) const { return m_words[index] >> kTagBits; }
    Extent extent(std::size_t index) const;
    template <class T>
    T wide(std::size_t index) const;

    // Sized once for the worst text: what is never written is never touched.
    std::unique_ptr<uint32_t[]> m_words;
    std::unique_ptr<char[]> m_strings;
    std::vector<Extent> m_wideContainers;
};

}  // namespace mirovan
