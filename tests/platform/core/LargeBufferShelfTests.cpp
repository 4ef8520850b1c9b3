#include <gtest/gtest.h>

#include "platform/core/LargeBufferShelf.h"

namespace mirovan {
namespace {

// A block given back serves the next request of exactly its size, unzeroed; other sizes
// get fresh memory, and what would pass the limit is released rather than kept.
TEST(LargeBufferShelf, HandsBackGivenBlocksOfTheSameSizeWithinItsLimit) {
    constexpr std::size_t picture = std::size_t(3) << 20;
    LargeBufferShelf shelf(2 * picture);

    LargeBuffer first = shelf.take(picture);
    LargeBuffer second = shelf.take(picture);
    LargeBuffer third = shelf.take(picture);
    uint8_t* const firstMemory = first.data();
    first.data()[0] = 0x5A;
    shelf.giveBack(std::move(first));
    shelf.giveBack(std::move(second));
    EXPECT_EQ(shelf.idleBytes(), 2 * picture);
    shelf.giveBack(std::move(third));
    EXPECT_EQ(shelf.idleBytes(), 2 * picture);

    LargeBuffer smaller = shelf.take(picture - 64);
    EXPECT_EQ(smaller.size(), picture - 64);
    EXPECT_EQ(shelf.idleBytes(), 2 * picture);

    LargeBuffer again = shelf.take(picture);
    LargeBuffer alsoAgain = shelf.take(picture);
    EXPECT_EQ(shelf.idleBytes(), 0u);
    EXPECT_TRUE(again.data() == firstMemory || alsoAgain.data() == firstMemory);
    EXPECT_EQ((again.data() == firstMemory ? again : alsoAgain).data()[0], 0x5A);

    shelf.giveBack(LargeBuffer());
    EXPECT_EQ(shelf.idleBytes(), 0u);
}

}  // namespace
}  // namespace mirovan
