#include <gtest/gtest.h>

#include "model/mask/SmartMaskGapBridging.h"
#include "SmartMaskTestFrames.h"

namespace mirovan {
namespace {

TEST(SmartMaskGapBridging, ShowsTheNearerFrameMovedAlongTheBoxMotion) {
    auto frames = boxFrames({1.00, 1.03, 1.06, 1.10},
                            {Rect{{0.1, 0.4}, {0.1, 0.1}}, std::nullopt, std::nullopt, Rect{{0.2, 0.4}, {0.1, 0.1}}});
    frames.outlines = {SmartMaskOutline{{{0.1, 0.4}, {0.1, 0.1}}, 0.01}};
    const auto bridged = bridgingGaps(frames);
    EXPECT_TRUE(std::ranges::equal(bridged.cellsOf(1), frames.cellsOf(0)));
    EXPECT_TRUE(std::ranges::equal(bridged.cellsOf(2), frames.cellsOf(3)));
    ASSERT_EQ(bridged.regions.size(), 4u);
    EXPECT_NEAR(bridged.regions[1].minX(), 0.03, 1e-9);  // u = 0.3 of the 0.1 move
    EXPECT_NEAR(bridged.regions[2].minX(), -0.04, 1e-9);
    EXPECT_NEAR(bridged.regions[1].minY(), 0, 1e-9);
    EXPECT_EQ(bridged.outlines, frames.outlines);
    EXPECT_EQ(bridged.times, frames.times);
}

TEST(SmartMaskGapBridging, LeavesLongGapsToDifferentShapes) {
    const auto frames = boxFrames({0, 0.03, 0.06, 0.09, 0.25}, {Rect{{0.1, 0.4}, {0.1, 0.1}}, std::nullopt,
                                                               std::nullopt, std::nullopt, Rect{{0.2, 0.4}, {0.3, 0.1}}});
    const auto bridged = bridgingGaps(frames);
    EXPECT_EQ(bridged.pixels, frames.pixels);
    EXPECT_EQ(bridged.regions, std::vector(5, Rect{{0, 0}, {1, 1}}));
}

TEST(SmartMaskGapBridging, BridgeTargetRefusesGapsHidingLargerBoxes) {
    const Rect box{{0.1, 0.1}, {0.2, 0.2}};
    const Rect slightlyLarger{{0.1, 0.1}, {0.25, 0.2}};
    const Rect muchLarger{{0.1, 0.1}, {0.5, 0.5}};
    const std::vector<double> times{0, 0.03, 0.06, 0.09, 0.12, 0.15};
    using Boxes = std::vector<std::optional<Rect>>;
    struct Case {
        const char* gap;
        Boxes boxes;
        std::optional<size_t> target;
    };
    const Case cases[] = {
        {"empty", {box, std::nullopt, std::nullopt, box}, 3},
        {"a much larger box, briefly", {box, muchLarger, std::nullopt, box}, 3},
        {"a slightly larger box", {box, slightlyLarger, std::nullopt, box}, std::nullopt},
        {"larger boxes for four frames", {box, muchLarger, muchLarger, muchLarger, muchLarger, box}, std::nullopt},
        {"the next frame is similar", {box, box, std::nullopt, box}, std::nullopt},
        {"no similar box: the first boxed frame", {box, std::nullopt, std::nullopt, muchLarger}, 3},
    };
    for (const Case& c : cases) {
        const auto span = std::span(times).first(c.boxes.size());
        EXPECT_EQ(bridgeTarget(c.boxes, span, 0, box), c.target) << c.gap;
    }
}

}  // namespace
}  // namespace mirovan
