/*
 * Steps a PointerMotion through advancePointer and checks the pose that each step returns. The
 * motion carries opacity, press and position from call to call, so an expected value depends on
 * how many steps came before it and how long they were. An empty pose means there is no pointer
 * left to draw. pointerContrast keeps no state and is checked by itself at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "media/scene/PointerFollower.h"

namespace mirovan {
namespace {

constexpr double kPointerFrame = 1.0 / 60;

TEST(PointerFollowerTest, AFirstPointerAppearsAtItsTargetAndFadesInThenOutWhereItWas) {
    PointerMotion motion;
    auto pose = advancePointer(motion, {Point{100, 200}}, {}, true, kPointerFrame);
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->center, (Point{100, 200}));
    // The step that makes the pointer appear already counts towards the fade: 1/60 s of 0.12 s is
    // about 0.14.
    EXPECT_NEAR(pose->opacity, kPointerFrame / 0.12, 1e-12);
    // Seven more steps make eight, or 0.133 s, which passes the 0.12 s fade, so opacity must stop
    // at exactly 1.
    for (int i = 0; i < 7; ++i)
        pose = advancePointer(motion, {Point{100, 200}}, {}, true, kPointerFrame);
    EXPECT_DOUBLE_EQ(pose->opacity, 1);
    // Hidden: fades over 0.35 s where it stood.
    pose = advancePointer(motion, {}, {}, true, kPointerFrame);
    EXPECT_NEAR(pose->opacity, 1 - kPointerFrame / 0.35, 1e-12);
    EXPECT_EQ(pose->center, (Point{100, 200}));
    // Starts at 1 for the hiding step already taken above.
    int frames = 1;
    while (advancePointer(motion, {}, {}, true, kPointerFrame))
        ++frames;
    // 0.35 s of 1/60 s steps: 21 steps, the last of which may land a rounding short of 0.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
}

TEST(PointerFollowerTest, ANewTapFarAwayJumpsWhileADragGlides) {
    PointerMotion motion;
    for (int i = 0; i < 10; ++i)
        advancePointer(motion, {Point{0, 0}}, {}, true, kPointerFrame);
    auto glide = advancePointer(motion, {Point{10, 0}, true}, {}, true, kPointerFrame);
    EXPECT_GT(glide->center.x, 0);
    EXPECT_LT(glide->center.x, 10);
    // Still pressed: a drag keeps the spring even far away.
    auto drag = advancePointer(motion, {Point{200, 0}, true}, {}, true, kPointerFrame);
    EXPECT_LT(drag->center.x, 200);
    // Lifts the pointer first, so that the press at 400 counts as a new tap and not as more of the
    // drag.
    advancePointer(motion, {Point{200, 0}, false}, {}, true, kPointerFrame);
    auto tap = advancePointer(motion, {Point{400, 0}, true}, {}, true, kPointerFrame);
    EXPECT_EQ(tap->center, (Point{400, 0}));
    // Without smoothing every move jumps.
    auto plain = advancePointer(motion, {Point{410, 0}, true}, {}, false, kPointerFrame);
    EXPECT_EQ(plain->center, (Point{410, 0}));
}

TEST(PointerFollowerTest, APressDeepensAndWobbles) {
    PointerMotion motion;
    advancePointer(motion, {Point{0, 0}}, {}, true, 0.01);
    // Steps of 0.01 s: press depth is full after 0.15 s, the wobble bottoms out at 0.1 s.
    std::vector<PointerPose> poses;
    for (int i = 0; i < 101; ++i)
        poses.push_back(*advancePointer(motion, {Point{0, 0}, true}, {}, true, 0.01));
    // The wobble's clock reads 0 on the first pressed step, while the depth already counts that
    // step: index 10 is 0.1 s of wobble, but index 14 is 0.15 s of depth.
    EXPECT_NEAR(poses[0].squish, 1, 1e-12);
    EXPECT_NEAR(poses[5].squish, 0.9, 1e-9);
    EXPECT_NEAR(poses[10].squish, 0.8, 1e-9);
    EXPECT_NEAR(poses[14].pressed, 1, 1e-9);
    EXPECT_LT(poses[13].pressed, 1);
    const double e = 0.3;
    // Past 0.1 s the squish is a decaying cosine that overshoots: at 0.3 s it is about 1.03.
    EXPECT_NEAR(poses[30].squish, 1 - 0.2 * std::exp(-9 * (e - 0.1)) * std::cos(14 * (e - 0.1)), 1e-9);
    EXPECT_NEAR(poses[99].squish, 1 - 0.2 * std::exp(-9 * 0.89) * std::cos(14 * 0.89), 1e-9);
    EXPECT_FALSE(motion.pressTime);  // the wobble ends after 1 s
}

TEST(PointerFollowerTest, StretchAndAngleFollowTheTrailSpeed) {
    struct Case {
        Point velocity;
        double stretch;
        double angle;
    };
    // Stretch fits speed / 2500 capped at 0.3: 250 gives 0.1, 750 just reaches the cap and 3000 is
    // held there.
    for (const Case& c :
         {Case{{0, 0}, 0, 0}, Case{{0, 750}, 0.3, M_PI / 2}, Case{{-250, 0}, 0.1, M_PI}, Case{{3000, 0}, 0.3, 0}}) {
        PointerMotion motion;
        const auto pose = advancePointer(motion, {Point{5, 5}}, c.velocity, true, kPointerFrame);
        EXPECT_NEAR(pose->stretch, c.stretch, 1e-12);
        EXPECT_NEAR(pose->angle, c.angle, 1e-12);
    }
}

TEST(PointerFollowerTest, NoTimeStepChangesNothing) {
    PointerMotion motion;
    advancePointer(motion, {Point{5, 5}}, {}, true, kPointerFrame);
    const PointerMotion before = motion;
    advancePointer(motion, {Point{5, 5}}, {}, true, 0);
    EXPECT_EQ(motion.opacity, before.opacity);
    EXPECT_EQ(motion.pressed, before.pressed);
}

TEST(PointerFollowerTest, ContrastReplacesATouchColourTooCloseToTheVideo) {
    const RGBAColor white{1, 1, 1, 1};
    // White is 0.1 from a brightness of 0.9 and gives way to black; at 0.2 it is far enough away,
    // and nullopt means no replacement.
    EXPECT_EQ(pointerContrast(white, 0.9), (RGBAColor{0, 0, 0, 1}));
    EXPECT_EQ(pointerContrast(white, 0.2), std::nullopt);
    const RGBAColor black{0, 0, 0, 1};
    EXPECT_EQ(pointerContrast(black, 0.1), (RGBAColor{1, 1, 1, 1}));
    EXPECT_EQ(pointerContrast(black, 0.6), std::nullopt);
}

}  // namespace
}  // namespace mirovan
