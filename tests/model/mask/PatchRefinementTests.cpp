/*
 * Checks that refinePatchMatch finds a patch's new place to a fraction of a pixel, starting from a
 * rough guess, and gives no answer where it cannot measure one. movedTexture draws the same random
 * picture at any fractional offset, so the true move is known exactly and can be compared with the
 * rectangle found.
 */
#include "model/mask/PatchRefinement.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace mirovan {
namespace {

constexpr int kWidth = 360, kHeight = 640;

// A smooth random texture (bilinear between random levels on a 6-px grid) moved by
// (dx, dy) px, fractions included, so that the true move is known to any precision.
GrayLevels movedTexture(double dx, double dy) {
    constexpr int kCell = 6;
    const int columns = kWidth / kCell + 4, rows = kHeight / kCell + 4;
    std::vector<double> grid(std::size_t(columns * rows));
    // The seed is the same on each call, so two textures differ only by their offset and show the
    // same content.
    std::uint32_t seed = 11;
    for (double& v : grid) {
        seed = seed * 1664525u + 1013904223u;
        // The top 8 bits give levels from 0 to 255, and blending between them cannot leave that
        // range, so the cast to a byte below loses nothing but the fraction.
        v = double(seed >> 24);
    }
    GrayLevels gray{kWidth, kHeight, std::vector<uint8_t>(std::size_t(kWidth * kHeight))};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Two spare cells, 12 px, keep the top and left indexes from going negative: for y = 0
            // and dy = 9.9, v is still 0.35.
            const double u = (x - dx) / kCell + 2, v = (y - dy) / kCell + 2;
            const int i = int(std::floor(u)), j = int(std::floor(v));
            const double fu = u - i, fv = v - j;
            const auto at = [&](int c, int r) {
                // The clamp is needed at the far edge. For y = 639 and dy = -7.6, v is about
                // 109.77, so the row below would be 110 while the last is 109.
                return grid[std::size_t(std::clamp(r, 0, rows - 1) * columns + std::clamp(c, 0, columns - 1))];
            };
            const double level = (1 - fv) * ((1 - fu) * at(i, j) + fu * at(i + 1, j)) +
                                 fv * ((1 - fu) * at(i, j + 1) + fu * at(i + 1, j + 1));
            gray.levels[std::size_t(y * kWidth + x)] = uint8_t(std::lround(level));
        }
    return gray;
}

Rect pixels(double x, double y, double w, double h) { return {{x / kWidth, y / kHeight}, {w / kWidth, h / kHeight}}; }

// Found to a tenth of a pixel from a guess a few pixels off, for small patches and for
// large ones compared on a grid of their pixels.
TEST(PatchRefinement, FindsAMovedPatchToAFractionOfAPixel) {
    const GrayLevels first = movedTexture(0, 0);
    for (const auto& [dx, dy] : std::vector<std::pair<double, double>>{{4.3, -7.6}, {-2.5, 3.25}, {0, 0}, {1.8, 9.9}})
        for (const Rect& patch : {pixels(100, 200, 40, 30), pixels(20, 100, 320, 200)}) {
            const GrayLevels moved = movedTexture(dx, dy);
            // The guess is off by a fraction and some whole pixels: for a move of (4.3, -7.6) it
            // stands at (6, -11), so 1.7 px and 3.4 px must be corrected.
            const Rect guess =
                pixels(patch.minX() * kWidth + std::round(dx) + 2, patch.minY() * kHeight + std::round(dy) - 3,
                       patch.width() * kWidth, patch.height() * kHeight);
            const auto found = refinePatchMatch(first, moved, patch, guess, 6);
            ASSERT_TRUE(found) << dx << ", " << dy;
            EXPECT_NEAR((found->rect.minX() - patch.minX()) * kWidth, dx, 0.1) << dx << ", " << dy;
            EXPECT_NEAR((found->rect.minY() - patch.minY()) * kHeight, dy, 0.1) << dx << ", " << dy;
            // Only the position is refined; the size must come back exactly, without rounding.
            EXPECT_EQ(found->rect.size, patch.size);
            EXPECT_GT(found->score, 0.97f);
        }
}

TEST(PatchRefinement, AnswersNothingForAPatchItCannotMeasure) {
    const GrayLevels first = movedTexture(0, 0);
    const GrayLevels flat{kWidth, kHeight, std::vector<uint8_t>(std::size_t(kWidth * kHeight), 90)};
    const Rect patch = pixels(100, 200, 40, 30);
    EXPECT_FALSE(refinePatchMatch(flat, first, patch, patch, 4)) << "a flat patch has no place";
    // The patch ends at 340 + 40 = 380, past the width of 360, while the guess fits, so the patch
    // alone is the reason for no answer.
    EXPECT_FALSE(refinePatchMatch(first, first, pixels(340, 200, 40, 30), pixels(300, 200, 40, 30), 4))
        << "a patch leaving its frame";
    EXPECT_FALSE(refinePatchMatch(first, first, pixels(100, 200, 1, 30), pixels(100, 200, 1, 30), 4)) << "too thin";
    EXPECT_FALSE(refinePatchMatch(first, first, patch, pixels(-100, 200, 40, 30), 4)) << "no window fits";
    GrayLevels other = movedTexture(0, 0);
    // Only the stated height changes and the pixels stay, so the unequal sizes alone must be
    // enough to refuse.
    other.height -= 1;
    EXPECT_FALSE(refinePatchMatch(first, other, patch, patch, 4)) << "frames of two sizes";
    // In pixels this is still a finite number but far beyond int, where a conversion without a
    // range check would be undefined.
    const Rect far{{1e300, 0}, patch.size};
    EXPECT_FALSE(refinePatchMatch(first, first, far, far, 4));
}

}  // namespace
}  // namespace mirovan
