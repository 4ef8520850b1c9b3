/*
 * Checks the store of drawn shape masks: which requests share a key, which get no key or no mask,
 * how many masks stay kept and when the moving bubble is drawn anew. The drawing tests use the one
 * shared() instance, so masks made by one test can still be there in the next. Whether two results
 * are the same mask is judged by QImage::cacheKey, which copies sharing their pixels have in
 * common.
 */
#include <gtest/gtest.h>

#include "media/scene/paint/WebcamShapeMasks.h"

namespace mirovan {
namespace {

TEST(WebcamShapeMasksTest, KeysBySizeAndForAdaptiveShapesByCorners) {
    EXPECT_EQ(WebcamShapeMasks::key(WebcamShape::cookie, 320, 240, 0.5, 0.5), "cookie-320x240");
    EXPECT_FALSE(WebcamShapeMasks::key(WebcamShape::bubble, 320, 240, 0.5, 0.5));
    const auto corners = WebcamShapes::adaptiveCorners({0.9, 0.9});
    // Each corner enters the key as its value times 50, rounded, so a corner of 0.22 would be
    // written as 11.
    std::string expected = "adaptive-320x240-[";
    for (std::size_t i = 0; i < corners.size(); ++i)
        expected += (i ? ", " : "") + std::to_string(std::lround(corners[i] * 50));
    EXPECT_EQ(WebcamShapeMasks::key(WebcamShape::adaptive, 320, 240, 0.9, 0.9), expected + "]");
}

TEST(WebcamShapeMasksTest, DrawsPathShapesOnlyAndKeepsAtMost65) {
    auto& masks = WebcamShapeMasks::shared();
    EXPECT_FALSE(masks.mask(WebcamShape::circle, 100, 100, 0.5, 0.5, 0));
    // 319.6 and 320.4 pixels round to the same mask.
    const auto a = masks.mask(WebcamShape::cookie, 319.6, 200, 0.5, 0.5, 0);
    const auto b = masks.mask(WebcamShape::cookie, 320.4, 200, 0.5, 0.5, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), QSize(320, 200));
    EXPECT_EQ(a->cacheKey(), b->cacheKey());
    EXPECT_EQ(qGray(a->pixel(160, 100)), 255);
    EXPECT_EQ(qGray(a->pixel(0, 0)), 0);
    // Seventy sizes, more than the 65 that may be kept, so older masks have to go.
    for (int side = 10; side < 10 + 70; ++side)
        masks.mask(WebcamShape::pixel, side, side, 0.5, 0.5, 0);
    EXPECT_LE(masks.size(), 65u);
    EXPECT_GE(masks.size(), 1u);
}

// The moving bubble is drawn once for each size and instant: an outline and the picture
// drawn at the same time share it, and another instant gets its own outline.
TEST(WebcamShapeMasksTest, KeepsTheMovingBubbleOnlyForTheSameInstant) {
    auto& masks = WebcamShapeMasks::shared();
    const auto now = masks.mask(WebcamShape::bubble, 200, 180, 0.5, 0.5, 3.25);
    // A width of 200.2 rounds to 200, and the placement differs but plays no part for this shape.
    const auto again = masks.mask(WebcamShape::bubble, 200.2, 180, 0.8, 0.2, 3.25);
    const auto later = masks.mask(WebcamShape::bubble, 200, 180, 0.5, 0.5, 3.75);
    const auto larger = masks.mask(WebcamShape::bubble, 240, 180, 0.5, 0.5, 3.25);
    ASSERT_TRUE(now && again && later && larger);
    EXPECT_EQ(now->cacheKey(), again->cacheKey());
    EXPECT_NE(*now, *later);
    EXPECT_EQ(larger->size(), QSize(240, 180));
    // Two other bubble masks were made since, and neither displaced the first.
    EXPECT_EQ(masks.mask(WebcamShape::bubble, 200, 180, 0.5, 0.5, 3.25)->cacheKey(), now->cacheKey());
}

}  // namespace
}  // namespace mirovan
