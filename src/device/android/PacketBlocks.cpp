#include "device/android/PacketBlocks.h"

#include "platform/core/PictureMemoryShelves.h"

namespace mirovan {

namespace {

// Blocks given back by the packets of every session, so a new session fills the ones the
// last session's packets left instead of fresh memory, which costs a page fault (and on
// huge pages milliseconds of clearing) the first time it is written.
LargeBufferShelf& blockShelf() { return pictureShelf(PictureShelf::phonePackets); }

}  // namespace

struct PacketBlocks::Block {
    // Huge-page backed at the usual block size, so filling one costs a fault or two; only
    // blocks of that size are worth keeping for later.
    explicit Block(std::size_t size) : bytes(size == blockSize ? blockShelf().take(size) : LargeBuffer(size)) {}
    ~Block() {
        if (bytes.size() == blockSize)
            blockShelf().giveBack(std::move(bytes));
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    LargeBuffer bytes;
};

SharedBytes PacketBlocks::fill(std::size_t size, const std::function<void(uint8_t* into)>& fill) {
    if (size > blockSize / 4) {
        auto own = std::make_shared<Block>(size);
        fill(own->bytes.data());
        return SharedBytes(own, {own->bytes.data(), size});
    }
    if (!m_block || m_block->bytes.size() - m_used < size) {
        m_block = std::make_shared<Block>(blockSize);
        m_used = 0;
    }
    uint8_t* into = m_block->bytes.data() + m_used;
    fill(into);
    m_used += size;
    return SharedBytes(m_block, {into, size});
}

}  // namespace mirovan
