#include <gtest/gtest.h>

#include "model/mask/SmartMaskScores.h"

namespace mirovan {
namespace {

constexpr int kScoresSide = 100;

std::vector<float> grid() { return std::vector<float>(kScoresSide * kScoresSide, -1.0f); }

void fill(std::vector<float>& scores, int x0, int y0, int x1, int y1) {
    for (int r = y0; r < y1; ++r) {
        for (int c = x0; c < x1; ++c)
            scores[r * kScoresSide + c] = 2.0f;
    }
}

TEST(SmartMaskScores, MaskBoundsSpanThePositiveCells) {
    auto scores = std::vector<float>(256 * 256, 0.0f);
    EXPECT_FALSE(maskBounds(scores, 256));
    scores[0] = 0.5f;
    EXPECT_EQ(maskBounds(scores, 256), (Rect{{0, 0}, {1 / 256.0, 1 / 256.0}}));
    EXPECT_FALSE(maskBounds({}, 0));
}

TEST(SmartMaskScores, ClippingRemovesPartsAwayFromTheGrownBox) {
    auto scores = grid();
    fill(scores, 45, 45, 50, 50);  // inside the box
    fill(scores, 30, 40, 36, 42);  // overlaps the grown box (0.32 … 0.58)
    fill(scores, 61, 10, 70, 90);  // wholly right of it
    const auto clipped = clipMaskToBox(scores, kScoresSide, Rect{{0.4, 0.4}, {0.1, 0.1}});
    EXPECT_EQ(clipped[47 * kScoresSide + 47], 2.0f);
    EXPECT_EQ(clipped[41 * kScoresSide + 31], 2.0f);
    EXPECT_EQ(clipped[50 * kScoresSide + 65], -20.0f);
    EXPECT_EQ(clipped[10 * kScoresSide + 61], -20.0f);
    EXPECT_EQ(clipped[0], -1.0f);

    EXPECT_EQ(clipMaskToBox(scores, kScoresSide, std::nullopt), scores);
    EXPECT_EQ(clipMaskToBox({}, 0, Rect{{0.4, 0.4}, {0.1, 0.1}}), std::vector<float>{});
}

TEST(SmartMaskScores, ClippingJudgesPartsByFourNeighbours) {
    auto scores = grid();
    fill(scores, 45, 45, 50, 50);
    // A diagonal chain from the kept part out to the corner: only corner contacts join it.
    for (int i = 50; i < 100; ++i)
        scores[i * kScoresSide + i] = 1.0f;
    const auto clipped = clipMaskToBox(scores, kScoresSide, Rect{{0.45, 0.45}, {0.05, 0.05}});
    EXPECT_EQ(clipped[99 * kScoresSide + 99], -20.0f);
    EXPECT_EQ(clipped[52 * kScoresSide + 52], 1.0f);  // inside the grown box, on its own
}

}  // namespace
}  // namespace mirovan
