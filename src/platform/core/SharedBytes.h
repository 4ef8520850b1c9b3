#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace mirovan {

// Bytes shared by reference, never copied: a run inside memory that its owner keeps alive
// as long as any copy of this view exists. Read-only once shared.
class SharedBytes {
public:
    SharedBytes() = default;
    SharedBytes(std::shared_ptr<const void> owner, std::span<const uint8_t> bytes)
        : m_owner(std::move(owner)), m_bytes(bytes) {}
    // Takes the vector's memory over.
    static SharedBytes of(std::vector<uint8_t> bytes) {
        auto owner = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
        return SharedBytes(owner, *owner);
    }

    const uint8_t* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }
    const uint8_t* begin() const { return m_bytes.data(); }
    const uint8_t* end() const { return m_bytes.data() + m_bytes.size(); }
    std::span<const uint8_t> span() const { return m_bytes; }

private:
    std::shared_ptr<const void> m_owner;
    std::span<const uint8_t> m_bytes;
};

}  // namespace mirovan
