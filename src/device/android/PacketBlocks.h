#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/PictureMemoryShelves.h"
#include "platform/core/SharedBytes.h"

namespace mirovan {

// Memory for the phone's video packets. Each packet is carved out of a large block right
// after the one before, so a packet that a recording keeps costs neither a copy nor the
// page faults of fresh small allocations; a block is given back once its last packet
// goes, for any session's packets to fill again. One caller at a time.
class PacketBlocks {
public:
    // A packet of `size` bytes (more than 0), written by `fill` before anyone else sees it.
    // When `fill` throws, its room is used again by the next packet.
    SharedBytes fill(std::size_t size, const std::function<void(uint8_t* into)>& fill);

    // A packet larger than a quarter block gets a block of its own.
    static constexpr std::size_t blockSize = 2u << 20;
    // Idle blocks kept for later packets: the shelf's share of the picture memory budget.
    static constexpr std::size_t mostIdleBytes = pictureShelfShare(PictureShelf::phonePackets);

private:
    struct Block;
    std::shared_ptr<Block> m_block;
    std::size_t m_used = 0;
};

}  // namespace mirovan
