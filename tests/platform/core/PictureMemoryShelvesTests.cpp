#include <gtest/gtest.h>

#include "platform/core/PictureMemoryShelves.h"

namespace mirovan {
namespace {

// Every shelf given back more than its share keeps only its share, and all of them
// together no more than the budget. The blocks are never written, so they cost address
// space rather than memory.
TEST(PictureMemoryShelves, KeepEachShareAndTogetherTheBudget) {
    constexpr std::size_t block = std::size_t(2) << 20;
    for (const PictureShelf shelf :
         {PictureShelf::decodedFrames, PictureShelf::recycledPictures, PictureShelf::phonePackets}) {
        const std::size_t share = pictureShelfShare(shelf);
        std::vector<LargeBuffer> blocks;
        for (std::size_t given = 0; given <= share; given += block)
            blocks.push_back(pictureShelf(shelf).take(block));
        for (LargeBuffer& taken : blocks)
            pictureShelf(shelf).giveBack(std::move(taken));
        EXPECT_EQ(pictureShelf(shelf).idleBytes(), share);
    }
    EXPECT_EQ(pictureShelvesIdleBytes(), kPictureMemoryBudget);
}

}  // namespace
}  // namespace mirovan
