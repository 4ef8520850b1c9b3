#include "device/android/PacketBlocks.h"

#include "platform/core/LargeBuffer.h"

namespace mirovan {

struct PacketBlocks::Block {
    // Huge-page backed at the usual block size, so filling one costs a fault or two.
    LargeBuffer bytes;
};

SharedBytes PacketBlocks::fill(std::size_t size, const std::function<void(uint8_t* into)>& fill) {
    if (size > blockSize / 4) {
        auto own = std::make_shared<Block>(LargeBuffer(size));
        fill(own->bytes.data());
        return SharedBytes(own, {own->bytes.data(), size});
    }
    if (!m_block || m_block->bytes.size() - m_used < size) {
        m_block = std::make_shared<Block>(LargeBuffer(blockSize));
        m_used = 0;
    }
    uint8_t* into = m_block->bytes.data() + m_used;
    fill(into);
    m_used += size;
    return SharedBytes(m_block, {into, size});
}

}  // namespace mirovan
