/*
 * Checks the phone's entrance and exit as a pure function of live samples, look, geometry, camera
 * and time. Each test builds a single visibility change, then samples the animation at chosen
 * moments around it.
 */
#include <gtest/gtest.h>

#include "media/scene/EntranceAnimation.h"
#include "model/look/CameraSpring.h"

namespace mirovan {
namespace {

const Rect kPhone{{400, 100}, {200, 400}};
const Size kStage{1000, 600};

// Two samples with opposite visibility form one toggle at the given time; the first keeps its
// default time.
std::vector<LiveSample> togglesAt(double time, bool shows) {
    LiveSample before;
    before.showsPhone = !shows;
    LiveSample after;
    after.time = time;
    after.showsPhone = shows;
    return {before, after};
}

TEST(EntranceAnimationTest, AHiddenPhoneSinksShrinksBlursAndFades) {
    Appearance look;
    look.phoneEntrance = PhoneEntrance::blurRise;
    look.cameraFeel = CameraFeel::balanced;
    const auto samples = togglesAt(10, false);
    const EntranceFrame start = entranceAt(samples, look, kPhone, kStage, {}, false, 10);
    EXPECT_TRUE(start.showsPhone);
    EXPECT_EQ(start.entrance, EntranceState{});
    const EntranceFrame mid = entranceAt(samples, look, kPhone, kStage, {}, false, 10.3);
    // At 0.3 s the four effects share one progress p. A full exit would sink the phone by 0.12 ×
    // 400 = 48, scale it to 0.98 and blur it by 18.
    const double p = springProgress(0.3, 0.6, 1);
    EXPECT_NEAR(mid.entrance->offset.height, 0.12 * 400 * p, 1e-9);
    EXPECT_NEAR(mid.entrance->scale, 1 - 0.02 * p, 1e-9);
    EXPECT_NEAR(mid.entrance->blur, 18 * p, 1e-9);
    EXPECT_NEAR(mid.entrance->opacity, 1 - p, 1e-9);
    const EntranceFrame done = entranceAt(samples, look, kPhone, kStage, {}, false, 13);
    EXPECT_FALSE(done.showsPhone);
    EXPECT_FALSE(done.entrance);
}

TEST(EntranceAnimationTest, AFlyingPhoneStartsBelowTheStageAndOvershoots) {
    Appearance look;
    look.phoneEntrance = PhoneEntrance::fly;
    const auto samples = togglesAt(5, true);
    const EntranceFrame start = entranceAt(samples, look, kPhone, kStage, {}, true, 5);
    // The phone's top at 100 must move 524 to sit 24 below the stage's bottom edge at 600.
    EXPECT_DOUBLE_EQ(start.entrance->offset.height, 600 - 100 + 24);
    EXPECT_EQ(start.entrance->opacity, 1);
    EXPECT_EQ(start.entrance->blur, 0);
    // Zoomed in on the phone's top edge, the phone as seen starts lower.
    const StageCamera zoomed{{0.5, 100.0 / 600}, 2};
    const EntranceFrame seen = entranceAt(samples, look, kPhone, kStage, zoomed, true, 5);
    // The camera puts the phone's top edge at mid-stage, 300, which leaves 324 to travel.
    EXPECT_DOUBLE_EQ(seen.entrance->offset.height, 600 - 300 + 24);
    bool overshot = false;
    // A negative offset means the phone has risen above its resting place.
    for (double t = 5; t < 8; t += 0.01)
        overshot = overshot || entranceAt(samples, look, kPhone, kStage, {}, true, t).entrance->offset.height < 0;
    EXPECT_TRUE(overshot);
    // A lone sample holds no toggle, so nothing animates.
    EXPECT_FALSE(entranceAt({LiveSample{}}, look, kPhone, kStage, {}, true, 1).entrance);
}

}  // namespace
}  // namespace mirovan
