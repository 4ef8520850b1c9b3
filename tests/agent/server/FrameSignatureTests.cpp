/*
 * Checks how frames are reduced to small grey thumbnails and how far apart two of them are, on a
 * scale from 0 for equal to 1 for black against white. The frames are synthetic, so the expected
 * cells and distances can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "agent/server/FrameSignature.h"

namespace mirovan {
namespace {

// Fills all four channels with the level, alpha included. The cast comes first so that the product
// is computed in size_t.
std::vector<uint8_t> solidBGRA(int width, int height, uint8_t level) {
    return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, level);
}

TEST(FrameSignature, DistancesBetweenFrames) {
    auto black = solidBGRA(100, 200, 0);
    auto white = solidBGRA(100, 200, 255);
    const auto blackSig = FrameSignature::make({black.data(), 100, 200, 400, PixelView::Format::BGRA8});
    const auto whiteSig = FrameSignature::make({white.data(), 100, 200, 400, PixelView::Format::BGRA8});
    ASSERT_TRUE(blackSig && whiteSig);
    // 24 × 48 cells of one value each make 1152, whatever the size of the frame.
    EXPECT_EQ(blackSig->pixels.size(), 1152u);
    EXPECT_EQ(FrameSignature::distance(*blackSig, *blackSig), 0.0);
    EXPECT_DOUBLE_EQ(FrameSignature::distance(*blackSig, *whiteSig), 1.0);
    // Signatures of different sizes can't be compared cell by cell, so an empty one counts as
    // entirely different.
    EXPECT_EQ(FrameSignature::distance(*blackSig, FrameSignature{}), 1.0);
    EXPECT_FALSE(FrameSignature::make({black.data(), 0, 200, 400, PixelView::Format::BGRA8}));
}

TEST(FrameSignature, StretchesAWideFrameAndAveragesItsCells) {
    // A landscape frame, left half black, right half white: the thumbnail is still 24 × 48
    // with the split in the middle column, not letterboxed.
    const int width = 480, height = 100;
    std::vector<uint8_t> frame(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[y * width + x] = x < width / 2 ? 0 : 255;
    const auto signature = FrameSignature::make({frame.data(), width, height, width, PixelView::Format::Gray8});
    ASSERT_TRUE(signature);
    ASSERT_EQ(signature->pixels.size(), 24u * 48u);
    // Each cell covers 480 / 24 = 20 columns, so column 11 ends at x = 239 and column 12 starts at
    // 240, exactly on the split. The first and last rows are checked because letterboxing would
    // put bars there.
    for (int row : {0, 47}) {
        EXPECT_EQ(signature->pixels[row * 24 + 11], 0);
        EXPECT_EQ(signature->pixels[row * 24 + 12], 255);
    }
    // A small change (a blinking caret) stays below the settle threshold of 0.004.
    std::vector<uint8_t> changed = frame;
    // Turns 20 of 48,000 pixels white, all in cell column 5. Averaging keeps a faint trace of
    // them, so the distance is small but not zero.
    for (int y = 40; y < 60; ++y)
        changed[y * width + 100] = 255;
    const auto other = FrameSignature::make({changed.data(), width, height, width, PixelView::Format::Gray8});
    const double d = FrameSignature::distance(*signature, *other);
    EXPECT_GT(d, 0.0);
    EXPECT_LT(d, 0.004);
}

}  // namespace
}  // namespace mirovan
