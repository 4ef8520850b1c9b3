#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/JsonCoding.h"

namespace mirovan {

// One keyframe of a mask's track: source time and the normalised rectangle then.
struct MaskKey {
    double time = 0;
    Rect rect;
    bool isGuess = false;  // estimated while the follower did not see its target
    friend bool operator==(const MaskKey&, const MaskKey&) = default;
};

// A mask's keyframes, shared between copies of a document. A followed mask holds a key
// per frame (an hour is over 200 000 keys) and every edit copies the whole document for
// its undo step, so copies share one immutable array and a change copies it first.
class MaskKeys {
public:
    MaskKeys() = default;
    MaskKeys(std::vector<MaskKey> keys)  // NOLINT: a track is made from its keys
        : m_keys(keys.empty() ? nullptr : std::make_shared<std::vector<MaskKey>>(std::move(keys))) {}
    MaskKeys(std::initializer_list<MaskKey> keys) : MaskKeys(std::vector<MaskKey>(keys)) {}

    const std::vector<MaskKey>& keys() const { return m_keys ? *m_keys : noKeys(); }
    operator const std::vector<MaskKey>&() const { return keys(); }  // NOLINT: read as the array
    std::size_t size() const { return keys().size(); }
    bool empty() const { return keys().empty(); }
    const MaskKey& operator[](std::size_t i) const { return keys()[i]; }
    const MaskKey& front() const { return keys().front(); }
    const MaskKey& back() const { return keys().back(); }
    auto begin() const { return keys().begin(); }
    auto end() const { return keys().end(); }

    // The keys to change, no longer shared with any other copy, with room for `adding`
    // more: a copy made only to grow by one would otherwise be copied again at once.
    std::vector<MaskKey>& edit(std::size_t adding = 0) {
        if (!m_keys) {
            m_keys = std::make_shared<std::vector<MaskKey>>();
        } else if (m_keys.use_count() > 1) {
            auto copy = std::make_shared<std::vector<MaskKey>>();
            copy->reserve(m_keys->size() + adding);
            copy->assign(m_keys->begin(), m_keys->end());
            m_keys = std::move(copy);
        }
        return *m_keys;
    }

    // Copies of one track are equal without looking at their keys.
    friend bool operator==(const MaskKeys& a, const MaskKeys& b) {
        return a.m_keys == b.m_keys || a.keys() == b.keys();
    }

private:
    static const std::vector<MaskKey>& noKeys() {
        static const std::vector<MaskKey> none;
        return none;
    }

    std::shared_ptr<std::vector<MaskKey>> m_keys;  // none when empty
};

template <>
struct JsonCoder<MaskKey> {
    static MaskKey decode(JsonNode json);
    static Json encode(const MaskKey& key);
};

}  // namespace mirovan
