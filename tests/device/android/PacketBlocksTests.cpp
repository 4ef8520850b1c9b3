#include "device/android/PacketBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

using namespace mirovan;

namespace {

SharedBytes filledWith(PacketBlocks& blocks, std::size_t size, uint8_t value) {
    return blocks.fill(size, [&](uint8_t* into) { std::memset(into, value, size); });
}

bool holdsOnly(const SharedBytes& bytes, std::size_t size, uint8_t value) {
    return bytes.size() == size && std::vector<uint8_t>(bytes.begin(), bytes.end()) == std::vector<uint8_t>(size, value);
}

}  // namespace

// Kept packets must never be written over by later ones, across blocks, for packets that
// share a block and those too large to.
TEST(PacketBlocks, KeptPacketsKeepTheirBytesWhileLaterOnesAreFilled) {
    PacketBlocks blocks;
    const std::vector<std::size_t> sizes{1, 1000, PacketBlocks::blockSize / 4, PacketBlocks::blockSize / 4 + 1,
                                         PacketBlocks::blockSize / 5, 3 * PacketBlocks::blockSize, 77};
    std::vector<SharedBytes> kept;
    for (int round = 0; round < 4; ++round)
        for (std::size_t size : sizes)
            kept.push_back(filledWith(blocks, size, static_cast<uint8_t>(kept.size())));
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(holdsOnly(kept[i], sizes[i % sizes.size()], static_cast<uint8_t>(i))) << i;
}

// A read that fails (the socket closed) leaves no hole: the next packet takes its room.
TEST(PacketBlocks, AFailedFillGivesItsRoomToTheNextPacket) {
    PacketBlocks blocks;
    const SharedBytes first = filledWith(blocks, 10, 1);
    uint8_t* failedAt = nullptr;
    EXPECT_THROW(blocks.fill(20,
                             [&](uint8_t* into) {
                                 failedAt = into;
                                 throw std::runtime_error("closed");
                             }),
                 std::runtime_error);
    const SharedBytes next = filledWith(blocks, 20, 2);
    EXPECT_EQ(failedAt, first.data() + 10);
    EXPECT_EQ(next.data(), failedAt);
    EXPECT_TRUE(holdsOnly(first, 10, 1));
    EXPECT_TRUE(holdsOnly(next, 20, 2));
}

// A block whose packets are all gone is filled again by later packets, of this session or
// the next, rather than fresh memory.
TEST(PacketBlocks, ABlockWhosePacketsAreGoneIsFilledAgainByTheNextSession) {
    const uint8_t* firstBlock = nullptr;
    {
        PacketBlocks session;
        const SharedBytes packet = filledWith(session, 100, 1);
        firstBlock = packet.data();
    }
    PacketBlocks next;
    const SharedBytes packet = filledWith(next, 100, 2);
    EXPECT_EQ(packet.data(), firstBlock);
    EXPECT_TRUE(holdsOnly(packet, 100, 2));
}
