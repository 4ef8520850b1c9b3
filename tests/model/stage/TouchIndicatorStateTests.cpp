/*
 * Follows the touch indicator through hovers, presses, drags and releases, and the phone's
 * appearing animation through time. Pointer events go in through update, and the tests read the
 * resulting hover point, finger, ripples and background luminance from observable values. Order
 * matters, because the same event acts differently depending on whether a finger is down or a
 * hover came before it. Ripples expire on the hand-advanced executor, while the animation is
 * simply given its times in seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/stage/PhoneAppearAnimation.h"
#include "model/stage/TouchIndicatorState.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using Kind = PointerEvent::Kind;

struct TouchIndicatorStateTest : testing::Test {
    ManualExecutor executor;
    TouchIndicatorState state{executor};
    // What the picture's luminance is, wherever it is asked; none is no frame.
    std::optional<double> picture;
    int samples = 0;

    void SetUp() override {
        // Answers the same for every point, so a test sets the luminance through `picture` alone,
        // and counts the calls to show when sampling happens.
        state.luminanceProvider = [this](Point) {
            ++samples;
            return picture;
        };
    }
    void send(Kind kind, std::optional<Point> p) { state.update({kind, p}); }
};

TEST_F(TouchIndicatorStateTest, TheLuminanceFollowsEachSampleByThirtyFivePercent) {
    picture = 0.2;
    send(Kind::hover, Point{0.5, 0.5});
    EXPECT_DOUBLE_EQ(*state.backgroundLuminance.get(), 0.2);  // the first sample is taken as it is
    picture = 1.0;
    send(Kind::hover, Point{0.6, 0.5});
    // A step goes 35 percent of the way to the new sample: 0.2 + 0.8 * 0.35 = 0.48.
    EXPECT_NEAR(*state.backgroundLuminance.get(), 0.48, 1e-12);
    send(Kind::hover, Point{0.7, 0.5});
    EXPECT_NEAR(*state.backgroundLuminance.get(), 0.48 + 0.52 * 0.35, 1e-12);

    // No frame to measure: the value stays.
    picture.reset();
    send(Kind::hover, Point{0.4, 0.5});
    EXPECT_NEAR(*state.backgroundLuminance.get(), 0.662, 1e-12);
    // Off the picture, or gone: it is forgotten, and the next sample starts afresh.
    for (const std::optional<Point> away :
         {std::optional(Point{-0.01, 0.5}), std::optional(Point{0.5, 1.01}), std::optional<Point>()}) {
        picture = 0.9;
        // Makes the value known again, so that each way of leaving has something to forget.
        send(Kind::hover, Point{0.5, 0.5});
        ASSERT_TRUE(state.backgroundLuminance.get());
        send(Kind::hover, away);
        EXPECT_FALSE(state.backgroundLuminance.get());
    }
    picture = 0.3;
    send(Kind::hover, Point{0.5, 0.5});
    // Had the old 0.9 been kept, smoothing would give 0.9 - 0.6 * 0.35 = 0.69 here.
    EXPECT_DOUBLE_EQ(*state.backgroundLuminance.get(), 0.3);
}

TEST_F(TouchIndicatorStateTest, WithoutAProviderTheLuminanceNeverBecomesKnown) {
    state.luminanceProvider = nullptr;
    send(Kind::hover, Point{0.5, 0.5});
    send(Kind::down, Point{0.5, 0.5});
    EXPECT_FALSE(state.backgroundLuminance.get());
}

TEST_F(TouchIndicatorStateTest, ThePictureIsSampledOnlyWhileNothingIsPressed) {
    picture = 0.5;
    send(Kind::hover, Point{0.5, 0.5});
    send(Kind::down, Point{0.5, 0.5});  // nothing pressed yet: sampled
    EXPECT_EQ(samples, 2);
    send(Kind::move, Point{0.6, 0.6});
    // The release still counts as pressed, so sampling resumes only with the next hover.
    send(Kind::up, Point{0.6, 0.6});
    EXPECT_EQ(samples, 2);
    send(Kind::hover, Point{0.6, 0.6});
    EXPECT_EQ(samples, 3);
}

TEST_F(TouchIndicatorStateTest, APressJumpsUnlessItIsCloseToTheHoverPoint) {
    const struct {
        std::optional<Point> hover;
        Point press;
        bool jumps;
    } cases[] = {
        {Point{0.5, 0.5}, {0.52, 0.5}, false},  // 0.02 away glides
        {Point{0.5, 0.5}, {0.5, 0.521}, true},
        {std::nullopt, {0.5, 0.5}, true},  // nothing to glide from
    };
    for (const auto& c : cases) {
        // A new state for each case, so no hover or finger carries over from the one before.
        TouchIndicatorState fresh{executor};
        if (c.hover)
            fresh.update({Kind::hover, c.hover});
        fresh.update({Kind::down, c.press});
        EXPECT_EQ(fresh.jumps.get(), c.jumps) << c.press.x << "," << c.press.y;
        EXPECT_EQ(fresh.finger.get(), c.press);
        EXPECT_EQ(fresh.pressStart(), c.press);
        // The finger takes the hover's place, so the two are not shown together.
        EXPECT_FALSE(fresh.hover.get());
    }
}

TEST_F(TouchIndicatorStateTest, TinyDragsChangeNothingAndNotifyNobody) {
    send(Kind::down, Point{0.5, 0.5});
    int changes = 0;
    // The count is still 0 after the dropped move, so registering the observer does not call it
    // either.
    const Connection watch = state.finger.observe([&](const auto&) { ++changes; });
    const int sampled = samples;
    send(Kind::move, Point{0.502, 0.5});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(state.finger.get(), (Point{0.5, 0.5}));
    // The distance is taken from the point last shown, 0.5, and 0.004 is enough. Measured from the
    // dropped 0.502 it would be another step of 0.002, and a slow drag would never move the
    // finger.
    send(Kind::move, Point{0.504, 0.5});
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(state.jumps.get());
    EXPECT_EQ(samples, sampled);
}

TEST_F(TouchIndicatorStateTest, AReleaseNearThePressStartIsATapAndLeavesOneRipple) {
    const struct {
        std::optional<Point> press;
        Point release;
        std::size_t ripples;
    } cases[] = {
        {Point{0.5, 0.5}, {0.53, 0.5}, 1},  // 0.03 is still a tap
        {Point{0.5, 0.5}, {0.5, 0.531}, 0},  // a drag
        {std::nullopt, {0.2, 0.3}, 1},  // a release without a press
    };
    for (const auto& c : cases) {
        TouchIndicatorState fresh{executor};
        if (c.press)
            fresh.update({Kind::down, c.press});
        fresh.update({Kind::up, c.release});
        ASSERT_EQ(fresh.ripples.get().size(), c.ripples) << c.release.x << "," << c.release.y;
        if (c.ripples) {
            // The ripple sits where the finger lifted, not where it went down.
            EXPECT_EQ(fresh.ripples.get()[0].point, c.release);
        }
        // The hover circle comes back where the finger lifted.
        EXPECT_EQ(fresh.hover.get(), c.release);
        EXPECT_FALSE(fresh.finger.get());
        EXPECT_FALSE(fresh.pressStart());
    }
}

TEST_F(TouchIndicatorStateTest, EachRippleGoesSixHundredFiftyMillisecondsAfterItsOwnTap) {
    send(Kind::down, Point{0.3, 0.3});
    send(Kind::up, Point{0.3, 0.3});
    executor.advance(200ms);
    send(Kind::down, Point{0.6, 0.6});
    send(Kind::up, Point{0.6, 0.6});
    ASSERT_EQ(state.ripples.get().size(), 2u);
    // Ids tell the ripples apart, so the checks below can show that the older one goes first.
    const Uuid second = state.ripples.get()[1].id;
    EXPECT_NE(state.ripples.get()[0].id, second);

    // Brings the clock to 649 ms after the first tap and 449 ms after the second. The first ripple
    // goes at 650 ms, the second at 200 + 650 = 850 ms.
    executor.advance(449ms);
    EXPECT_EQ(state.ripples.get().size(), 2u);
    executor.advance(1ms);
    ASSERT_EQ(state.ripples.get().size(), 1u);
    EXPECT_EQ(state.ripples.get()[0].id, second);
    executor.advance(200ms);
    EXPECT_TRUE(state.ripples.get().empty());
}

TEST_F(TouchIndicatorStateTest, AHoverWithoutAPointClearsTheHoverAndAMoveWithoutAPressShowsTheFinger) {
    send(Kind::hover, Point{0.4, 0.4});
    send(Kind::hover, std::nullopt);
    EXPECT_FALSE(state.hover.get());
    // A move with no press before it still sets the finger, and as a move it glides instead of
    // jumping.
    send(Kind::move, Point{0.7, 0.7});
    EXPECT_EQ(state.finger.get(), (Point{0.7, 0.7}));
    EXPECT_FALSE(state.jumps.get());
}

TEST(PhoneAppearAnimationTest, ThePhoneGrowsFromNinetyFourPercentAndFadesInOnce) {
    PhoneAppearAnimation appear;
    EXPECT_FALSE(appear.hasAppeared());
    // Before it has appeared the phone rests in its starting pose.
    EXPECT_DOUBLE_EQ(appear.pose(0).scale, 0.94);
    EXPECT_DOUBLE_EQ(appear.pose(0).opacity, 0);
    appear.appear(10);
    EXPECT_TRUE(appear.hasAppeared());
    EXPECT_DOUBLE_EQ(appear.pose(10).scale, 0.94);
    // Halfway up the spring (response 0.6 s, damping 0.8) after about a tenth of a second.
    const PhoneAppearAnimation::Pose early = appear.pose(10.1);
    EXPECT_GT(early.scale, 0.94);
    EXPECT_LT(early.scale, 1);
    EXPECT_GT(early.opacity, 0.2);
    EXPECT_LT(early.opacity, 0.8);
    // A second appearance does not replay it.
    appear.appear(10.5);
    // Had the second call restarted the animation, the opacity would be back at 0 at this moment.
    EXPECT_GT(appear.pose(10.5).opacity, 0.95);
    EXPECT_TRUE(appear.isAnimating(10.9));
    // One second after the start the animation is over, and the pose is then exactly full size and
    // opaque.
    EXPECT_FALSE(appear.isAnimating(11));
    EXPECT_DOUBLE_EQ(appear.pose(11).scale, 1);
    EXPECT_DOUBLE_EQ(appear.pose(11).opacity, 1);
}

}  // namespace
}  // namespace mirovan
