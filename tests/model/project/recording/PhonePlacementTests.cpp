/*
 * Checks PhonePlacement, a stage size with the phone's rectangle on it, and its zoomCenter, which
 * carries a zoom aimed in one placement over to another. The point keeps its place on the phone,
 * the zoom grows as the phone's share of the stage shrinks, and the focus is clamped.
 */
#include <gtest/gtest.h>

#include "model/project/recording/PhonePlacement.h"

namespace mirovan {
namespace {

const PhonePlacement kWide{{1280, 800}, {{440, 40}, {400, 720}}};

TEST(PhonePlacementTest, DecodesStageAndPhoneRectangle) {
    auto placement = decodeJson<PhonePlacement>(parseJson(R"({"stage":[1280,800],"phone":[[440,40],[400,720]]})"));
    EXPECT_EQ(placement, kWide);
    EXPECT_EQ(writeJson(encodeJson(placement)), R"({"phone":[[440,40],[400,720]],"stage":[1280,800]})");
    for (const char* bad : {R"({"stage":[1280,800]})", R"({"stage":null,"phone":[[0,0],[1,1]]})",
                            R"({"stage":[1280],"phone":[[0,0],[1,1]]})"})
        EXPECT_THROW(decodeJson<PhonePlacement>(parseJson(bad)), JsonDecodeError) << bad;
}

TEST(PhonePlacementTest, ZoomOfOneOrLessIsNeutral) {
    for (double zoom : {1.0, 0.5})
        EXPECT_EQ(kWide.zoomCenter({0.1, 0.9}, zoom, kWide), PhonePlacement::Aim{});
}

TEST(PhonePlacementTest, SamePlacementKeepsPointUpToClamping) {
    // At zoom 2 the focus may lie between 0.25 and 0.75 on both axes, so this point passes
    // unchanged.
    auto aim = kWide.zoomCenter({0.4, 0.6}, 2, kWide);
    EXPECT_NEAR(aim.focus.x, 0.4, 1e-12);
    EXPECT_NEAR(aim.focus.y, 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(aim.zoom, 2);
}

TEST(PhonePlacementTest, ZoomScalesWithPhoneShareAndCornerIsClamped) {
    PhonePlacement big{{1000, 1000}, {{0, 0}, {500, 1000}}};
    PhonePlacement small{{1000, 1000}, {{100, 200}, {250, 500}}};
    // The phone fills half as much of its stage in the second placement, so zoom 2 becomes 4.
    auto aim = big.zoomCenter({0, 0}, 2, small);  // phone's top-left corner
    EXPECT_DOUBLE_EQ(aim.zoom, 4);
    EXPECT_DOUBLE_EQ(aim.focus.x, 0.125);  // 100/1000 clamped up to 1/8
    EXPECT_DOUBLE_EQ(aim.focus.y, 0.2);

    PhonePlacement filled{{100, 100}, {{0, 0}, {100, 100}}};
    auto clamped = filled.zoomCenter({0.1, 0.9}, 2, filled);
    // Half the visible part at zoom 2 is 1/4, so 0.1 rises to 0.25 and 0.9 drops to 0.75.
    EXPECT_EQ(clamped.focus, (Point{0.25, 0.75}));
}

}  // namespace
}  // namespace mirovan
