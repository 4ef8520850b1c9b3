#include "device/android/PacketBlocks.h"

namespace mirovan {

struct PacketBlocks::Block {
    explicit Block(std::size_t size) : bytes(new uint8_t[size]), size(size) {}
    std::unique_ptr<uint8_t[]> bytes;
    std::size_t size;
};

SharedBytes PacketBlocks::fill(std::size_t size, const std::function<void(uint8_t* into)>& fill) {
    if (size > blockSize / 4) {
        auto own = std::make_shared<Block>(size);
        fill(own->bytes.get());
        return SharedBytes(own, {own->bytes.get(), size});
    }
    if (!m_block || m_block->size - m_used < size) {
        m_block = std::make_shared<Block>(blockSize);
        m_used = 0;
    }
    uint8_t* into = m_block->bytes.get() + m_used;
    fill(into);
    m_used += size;
    return SharedBytes(m_block, {into, size});
}

}  // namespace mirovan
