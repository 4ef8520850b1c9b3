/*
 * Checks the motion and geometry of the stage: the springs that move camera and phone, the rules
 * that aim the camera, the limits that keep things on the canvas, and the shots built from them.
 * The springs are stepped once per frame until they land exactly on the target. Focus points and
 * phone offsets are fractions of the canvas, so the allowed range of a focus depends only on the
 * zoom: at zoom 2 it runs from 0.25 to 0.75.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/look/CameraSettings.h"
#include "model/look/CameraSpring.h"
#include "model/look/Shot.h"
#include "model/look/StageCamera.h"

namespace mirovan {
namespace {

TEST(CameraSpring, LongStepsAreCappedAtATenth) {
    CameraSpring once;
    CameraSpring capped;
    // The arguments are the three target components, the time step and the response; half a second
    // must have the same effect as 0.1.
    once.step(0.7, 0.3, 2, 0.5, 0.4);
    capped.step(0.7, 0.3, 2, 0.1, 0.4);
    EXPECT_EQ(once, capped);
}

TEST(CameraSpring, IntegratesInSubStepsOfAtMostOne240th) {
    CameraSpring spring;
    spring.step(0.7, 0.3, 2, 0.01, 0.4);

    // Semi-implicit Euler by hand: 1/240, 1/240, then the rest.
    const double omega = 2 * M_PI / 0.4;
    double p[3] = {0.5, 0.5, 1}, v[3] = {0, 0, 0};
    const double target[3] = {0.7, 0.3, 2};
    // 0.01 s holds two full sub-steps and a rest of about 0.00167 s.
    for (double h : {1.0 / 240, 1.0 / 240, 0.01 - 2.0 / 240})
        for (int i = 0; i < 3; ++i) {
            // The velocity is updated first and the position then uses the new velocity; swapping
            // the two lines gives different numbers. The factor 2 × omega makes the spring
            // critically damped.
            v[i] += ((target[i] - p[i]) * omega * omega - 2 * omega * v[i]) * h;
            p[i] += h * v[i];
        }
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(spring.position[i], p[i]);
        EXPECT_DOUBLE_EQ(spring.velocity[i], v[i]);
    }
}

TEST(CameraSpring, SettlesExactlyOnTheTarget) {
    CameraSpring spring;
    int frames = 0;
    // The bound of 600 frames, ten seconds, keeps a spring that never settles from hanging the
    // test.
    while (!spring.isSettled(0.25, 0.75, 2.5) && frames < 600) {
        spring.step(0.25, 0.75, 2.5, 1.0 / 60, cameraFeelResponse(CameraFeel::snappy));
        ++frames;
    }
    EXPECT_LT(frames, 600);
    EXPECT_EQ(spring.position, (SpringVector{0.25, 0.75, 2.5}));
    EXPECT_EQ(spring.velocity, (SpringVector{0, 0, 0}));
    // Once settled, a further step changes nothing, even with another response.
    const CameraSpring settled = spring;
    spring.step(0.25, 0.75, 2.5, 1.0 / 60, 0.22);
    EXPECT_EQ(spring, settled);

    // Within tolerance on every component: lands even with dt = 0.
    CameraSpring near{{0.5004, 0.5, 1.0001}, {0.0004, -0.0004, 0}};
    near.step(0.5, 0.5, 1, 0, 0.4);
    EXPECT_EQ(near.position, (SpringVector{0.5, 0.5, 1}));
    // The position is close enough here, but a velocity of 0.001 is still too fast to count as
    // settled.
    CameraSpring moving{{0.5004, 0.5, 1}, {0.001, 0, 0}};
    EXPECT_FALSE(moving.isSettled(0.5, 0.5, 1));
}

TEST(PhoneSpring, ReachesItsTargetWithSlightOvershoot) {
    PhoneSpring spring;
    double highest = 0;
    for (int frame = 0; frame < 240 && !spring.isSettled(0.8, 0.1, -0.2); ++frame) {
        spring.step(0.8, 0.1, -0.2, 1.0 / 60);
        highest = std::max(highest, spring.position[0]);
    }
    // The first argument of step is stored as the last component, so index 0 above follows the
    // target 0.1.
    EXPECT_EQ(spring.position, (SpringVector{0.1, -0.2, 0.8}));
    EXPECT_GT(highest, 0.1);  // damping fraction 0.88 overshoots a little
    EXPECT_LT(highest, 0.11);
}

TEST(SpringProgress, FollowsTheClosedForms) {
    EXPECT_EQ(springProgress(0, 1, 1), 0);
    // With damping 1 this is 1 - (1 + 2π) × e^(-2π).
    EXPECT_NEAR(springProgress(1, 1, 1), 0.9864, 1e-4);
    // Damping 0.5 swings past the target, so progress may exceed 1.
    EXPECT_NEAR(springProgress(0.25, 0.5, 0.5), 1.1407, 1e-4);
    // A response of 0.005 acts like 0.01.
    EXPECT_EQ(springProgress(0.003, 0.005, 1), springProgress(0.003, 0.01, 1));
}

TEST(StageCamera, AimingRules) {
    // 0.9 would show space beyond the edge at zoom 2, so the focus stops at 0.75.
    EXPECT_EQ(StageCamera::anchoredFocus({0.9, 0.5}, {0.5, 0.5}, 2), (StageCamera{{0.75, 0.5}, 2}));
    EXPECT_EQ(StageCamera::zoomedToward({1, 0}, 2), (StageCamera{{0.75, 0.25}, 2}));
    EXPECT_EQ(StageCamera::leanFocus({0.5, 0.5}, 2, {0.5, 0.5}), (StageCamera{{0.5, 0.5}, 2}));
    EXPECT_EQ(StageCamera::leanFocus({1, 0.5}, 2, {0.5, 0.5}), (StageCamera{{0.75, 0.5}, 2}));
    // The lean reaches its limit before the edge: 0.875 already gives 0.75.
    EXPECT_EQ(StageCamera::leanFocus({0.5, 0.875}, 2, {0.5, 0.5}), (StageCamera{{0.5, 0.75}, 2}));
    // At zoom 1 or less there is no room to aim, so the default camera comes back whatever the
    // points are.
    for (double zoom : {1.0, 0.5}) {
        EXPECT_EQ(StageCamera::anchoredFocus({0.9, 0.1}, {0.2, 0.2}, zoom), StageCamera{});
        EXPECT_EQ(StageCamera::zoomedToward({0.9, 0.1}, zoom), StageCamera{});
        EXPECT_EQ(StageCamera::leanFocus({0.9, 0.1}, zoom, {0.3, 0.3}), StageCamera{});
    }
}

TEST(StageCamera, PhoneStaysOnTheCanvas) {
    const Rect canvas{{0, 0}, {1000, 500}};
    // A phone wider than the canvas has no room to move and stays centred on that axis.
    EXPECT_EQ(StageCamera::clampedPhoneOffset({0.4, 0}, {1200, 100}, canvas).x, 0);
    // The room is (1000 - 400) / 2 = 300, or 0.3 of the width, and (500 - 300) / 2 = 100, or 0.2
    // of the height.
    EXPECT_EQ(StageCamera::clampedPhoneOffset({0.4, -0.4}, {400, 300}, canvas), (Point{0.3, -0.2}));
    // NaN becomes 0 on its own axis and leaves the other one alone.
    EXPECT_EQ(StageCamera::clampedPhoneOffset({NAN, -0.4}, {400, 300}, canvas), (Point{0, -0.2}));
    EXPECT_EQ(StageCamera::clampedPhoneOffset({0.1, 0.1}, {400, 300}, Rect{}), (Point{0, 0}));
    EXPECT_EQ(StageCamera::clampedPhoneCenter({1000, 0}, {400, 300}, canvas), (Point{800, 150}));
}

TEST(CanvasAspect, FitsTheRatioInsideTheInset) {
    const Rect available{{10, 20}, {1600, 900}};
    // The height limits the portrait canvas: 900 × 9 / 16 = 506.25, centred in the width.
    EXPECT_EQ(canvasRect(CanvasAspect::portrait, available, 0), (Rect{{10 + (1600 - 506.25) / 2, 20}, {506.25, 900}}));
    EXPECT_EQ(canvasRect(CanvasAspect::free, available, 10), (Rect{{20, 30}, {1580, 880}}));
    // An inset larger than the space gives an empty rectangle in the middle, not a negative size.
    EXPECT_EQ(canvasRect(CanvasAspect::square, available, 1000), (Rect{{810, 470}, {0, 0}}));
    EXPECT_EQ(canvasRect(CanvasAspect::widescreen, Rect{{0, 0}, {1600, 1600}}, 0), (Rect{{0, 350}, {1600, 900}}));
}

TEST(FollowOffset, FadesQuadraticallyTowardTheEdge) {
    const FollowOffset follow{{0.2, 0.1}, {0.5, 0.5}};
    EXPECT_EQ(follow.faded({0.5, 0.5}), (Point{0.2, 0.1}));
    // Halfway from the starting focus to the edge the factor is (1 - 0.5)² = 0.25, so 0.2 becomes
    // 0.05.
    EXPECT_EQ(follow.faded({0.75, 0.25}), (Point{0.05, 0.025}));
    EXPECT_EQ(follow.faded({1, 0}), (Point{0, 0}));
    // A starting focus on the edge leaves no distance to divide by; the result is 0, not NaN.
    EXPECT_EQ((FollowOffset{{0.2, 0.1}, {1, 0.5}}).faded({1, 0.5}).x, 0);
}

TEST(EntranceState, OvershootNeverBreaksOpacityOrBlur) {
    const EntranceState from{{0, 40}, 0.9, 0, 12};
    const EntranceState to{{0, 0}, 1, 1, 0};
    // At 1.2 the offset runs on to 40 - 48 = -8, but opacity is held at 1 and blur at 0, where it
    // would be -2.4.
    const auto state = EntranceState::interpolated(from, to, 1.2);
    EXPECT_DOUBLE_EQ(state.offset.height, -8);
    EXPECT_DOUBLE_EQ(state.scale, 1.02);
    EXPECT_EQ(state.opacity, 1);
    EXPECT_EQ(state.blur, 0);
}

TEST(Shot, DefaultShotsAndStrictJson) {
    // The first shot shows the whole stage; the next three look at a quarter, half and three
    // quarters of the region's height, so 0.25 + 0.5 × 0.25 = 0.375.
    const auto shots = Shot::defaultShots({{0.25, 0.25}, {0.5, 0.5}}, 2, {0.1, 0}, 0.8);
    EXPECT_EQ(shots[0], (Shot{1, {0.5, 0.5}, {0.1, 0}, 0.8}));
    EXPECT_EQ(shots[1].focus, (Point{0.5, 0.375}));
    EXPECT_EQ(shots[2].focus, (Point{0.5, 0.5}));
    EXPECT_EQ(shots[3].focus, (Point{0.5, 0.625}));
    EXPECT_EQ(shots[3].zoom, 2);
    // Foci stay inside the focus range of the zoom depth.
    EXPECT_EQ(Shot::defaultShots({{0.875, 0}, {0.25, 0.25}}, 4, {}, 1)[1].focus, (Point{0.875, 0.125}));
    // A depth below 1 is raised to 1, which also forces the focus to the centre.
    EXPECT_EQ(Shot::defaultShots({{0, 0}, {0.1, 0.1}}, 0.5, {}, 1)[2], (Shot{1, {0.5, 0.5}, {}, 1}));

    EXPECT_EQ(decodeJson<Shot>(encodeJson(shots[1])), shots[1]);
    // The phone's scale is absent, and there is no default for it.
    EXPECT_THROW(decodeJson<Shot>(parseJson(R"({"zoom":2,"focus":[0.5,0.5],"phoneOffset":[0,0]})")),
                 JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
