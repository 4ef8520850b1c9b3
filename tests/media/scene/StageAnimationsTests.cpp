/*
 * Checks the stage's time-driven looks at chosen instants: the phone's entrance and exit, the
 * webcam bubble's pose, the phone's shadow passes and the camera motion between two views. The
 * functions are given the time or camera they need and the tests compare single results with
 * values worked out by hand. Phone entrances start from a pair of samples whose visibility
 * differs, while webcam poses start from edits holding cues.
 */
#include <gtest/gtest.h>

#include "media/scene/EntranceAnimation.h"
#include "media/scene/PhoneShadow.h"
#include "media/scene/SceneMotion.h"
#include "media/scene/WebcamPoseAt.h"
#include "model/look/CameraSpring.h"

namespace mirovan {
namespace {

// Origin, then size: the top edge at 100 and the height of 400 on a 600-high stage are the numbers
// the expected offsets below are built from.
const Rect kPhone{{400, 100}, {200, 400}};
const Size kStage{1000, 600};

// The first sample keeps its default time and holds the opposite state, because an entrance needs
// a change of visibility and not just a state.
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
    // The phone still counts as shown while it leaves, although the latest sample hides it;
    // otherwise the exit could not be seen.
    EXPECT_TRUE(start.showsPhone);
    EXPECT_EQ(start.entrance, EntranceState{});
    const EntranceFrame mid = entranceAt(samples, look, kPhone, kStage, {}, false, 10.3);
    // One spring progress drives the four values: the phone sinks by 12% of its height, 48 * p
    // here, while scale, blur and opacity move by the same p.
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
    // From the phone's top edge to the stage's bottom is 600 - 100 = 500, and 24 more puts it
    // wholly out of sight: 524.
    EXPECT_DOUBLE_EQ(start.entrance->offset.height, 600 - 100 + 24);
    EXPECT_EQ(start.entrance->opacity, 1);
    EXPECT_EQ(start.entrance->blur, 0);
    // Zoomed in on the phone's top edge, the phone as seen starts lower.
    const StageCamera zoomed{{0.5, 100.0 / 600}, 2};
    // The camera is centred on the top edge, which is therefore seen at mid-stage, 300, and the
    // drop becomes 600 - 300 + 24 = 324.
    const EntranceFrame seen = entranceAt(samples, look, kPhone, kStage, zoomed, true, 5);
    EXPECT_DOUBLE_EQ(seen.entrance->offset.height, 600 - 300 + 24);
    bool overshot = false;
    // A negative offset means the phone is above its resting place, so one such sample proves the
    // overshoot.
    for (double t = 5; t < 8; t += 0.01)
        overshot = overshot || entranceAt(samples, look, kPhone, kStage, {}, true, t).entrance->offset.height < 0;
    EXPECT_TRUE(overshot);
    // A single sample holds no change of visibility, so nothing is animated.
    EXPECT_FALSE(entranceAt({LiveSample{}}, look, kPhone, kStage, {}, true, 1).entrance);
}

ProjectEdits bubbleEdits() {
    ProjectEdits edits;
    edits.webcam.shape = WebcamShape::rounded;
    return edits;
}

TEST(WebcamPoseTest, AFullScreenCueGrowsTheBubbleOverItsRamps) {
    ProjectEdits edits = bubbleEdits();
    edits.webcamCues = {{Uuid::random(), 4, 10, WebcamMode::fullscreen}, {Uuid::random(), 4, 10, WebcamMode::hidden}};
    const Size out{1920, 1080};
    const WebcamPose rest{edits.webcam.rectIn(1, 1920.0 / 1080), 0.22, 1};
    EXPECT_EQ(webcamPoseAt(edits, true, 3.9, 3.9, 1, out), rest);
    EXPECT_EQ(webcamPoseAt(edits, true, 4, 4, 1, out), rest);
    const WebcamPose full{{{0, 0}, {1, 1}}, 0, 1};
    EXPECT_EQ(webcamPoseAt(edits, true, 4.4, 4.4, 1, out), full);
    EXPECT_EQ(webcamPoseAt(edits, true, 9.6, 9.6, 1, out), full);
    // The ramp lasts 0.4 s, so 4.2 is its middle and the roundness is half of 0.22.
    const WebcamPose halfway = *webcamPoseAt(edits, true, 4.2, 4.2, 1, out);
    EXPECT_NEAR(halfway.roundness, 0.11, 1e-12);
    edits.webcamCues = {{Uuid::random(), 4, 4.9, WebcamMode::fullscreen}};
    EXPECT_EQ(webcamPoseAt(edits, true, 4.3, 4.3, 1, out), full);
}

TEST(WebcamPoseTest, AHiddenCueShrinksAndFadesTheBubble) {
    ProjectEdits edits = bubbleEdits();
    edits.webcamCues = {{Uuid::random(), 0, 10, WebcamMode::hidden}};
    const Rect rest = edits.webcam.rectIn(1, 1);
    // A fully hidden bubble still has a pose, shrunk about its centre with opacity 0; no pose at
    // all is kept for a missing or invisible webcam.
    const WebcamPose pose = *webcamPoseAt(edits, true, 5, 5, 1, {1000, 1000});
    EXPECT_NEAR(pose.rect.width(), 0.6 * rest.width(), 1e-12);
    EXPECT_NEAR(pose.rect.midY(), rest.midY(), 1e-12);
    EXPECT_EQ(pose.opacity, 0);
}

TEST(WebcamPoseTest, ShrinkingOnZoomAndProjectsWithoutACamera) {
    ProjectEdits edits = bubbleEdits();
    edits.webcam.shrinksOnZoom = true;
    const Size out{1000, 500};
    EXPECT_EQ(webcamPoseAt(edits, true, 1, 1, 1, out)->rect, edits.webcam.rectIn(1, 2));
    EXPECT_EQ(webcamPoseAt(edits, true, 1, 1, 1.5, out)->rect, edits.webcam.rectIn(1 - 0.35 * 0.5, 2));
    EXPECT_EQ(webcamPoseAt(edits, true, 1, 1, 3, out)->rect, edits.webcam.rectIn(0.65, 2));
    EXPECT_FALSE(webcamPoseAt(edits, false, 1, 1, 1, out));
    edits.webcam.isVisible = false;
    EXPECT_FALSE(webcamPoseAt(edits, true, 1, 1, 1, out));
}

TEST(PhoneShadowTest, PassesByIntensity) {
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_TRUE((PhoneShadow{0, true}.passes().empty()));
    const auto passes = PhoneShadow{1, true}.passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0], (PhoneShadowPass{0.7, 50, 36}));
    EXPECT_EQ(passes[1], (PhoneShadowPass{0.45, 4, 2}));
    EXPECT_EQ(PhoneShadow({1, false}).passes().size(), 1u);
}

TEST(SceneMotionTest, PanIsInOutputPixelsAtTheCurrentZoom) {
    // Moving the view right shifts the picture left, hence the minus sign. The factors are the
    // 1000-wide stage, the second camera's zoom of 2 and the output scale 2000 / 1000 = 2, giving
    // -400 across and 200 down.
    const SceneMotion motion = SceneMotion::between({{0.5, 0.5}, 1}, {{0.6, 0.4}, 2}, {1000, 500}, 2000);
    EXPECT_DOUBLE_EQ(motion.zoomChange, 1);
    EXPECT_DOUBLE_EQ(motion.pan.x, -0.1 * 1000 * 2 * 2);
    EXPECT_DOUBLE_EQ(motion.pan.y, 0.1 * 500 * 2 * 2);
}

}  // namespace
}  // namespace mirovan
