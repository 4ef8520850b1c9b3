/*
 * Checks the webcam bubble's pose at given times under cues, camera zoom and visibility settings.
 * Each test starts from the same rounded bubble, changes the edits and compares the pose with the
 * resting rectangle that the edits themselves report for the output's aspect.
 */
#include <gtest/gtest.h>

#include "media/scene/WebcamPoseAt.h"
#include "model/look/CameraSpring.h"

namespace mirovan {
namespace {

ProjectEdits bubbleEdits() {
    ProjectEdits edits;
    edits.webcam.shape = WebcamShape::rounded;
    return edits;
}

TEST(WebcamPoseTest, AFullScreenCueGrowsTheBubbleOverItsRamps) {
    ProjectEdits edits = bubbleEdits();
    // Both cues cover the same span; the full-screen one, listed first, is the one that shows.
    edits.webcamCues = {{Uuid::random(), 4, 10, WebcamMode::fullscreen}, {Uuid::random(), 4, 10, WebcamMode::hidden}};
    const Size out{1920, 1080};
    const WebcamPose rest{edits.webcam.rectIn(1, 1920.0 / 1080), 0.22, 1};
    EXPECT_EQ(webcamPoseAt(edits, true, 3.9, 3.9, 1, out), rest);
    EXPECT_EQ(webcamPoseAt(edits, true, 4, 4, 1, out), rest);
    const WebcamPose full{{{0, 0}, {1, 1}}, 0, 1};
    EXPECT_EQ(webcamPoseAt(edits, true, 4.4, 4.4, 1, out), full);
    // The way out also takes 0.4 s, so the bubble is still full at 9.6 for a cue ending at 10.
    EXPECT_EQ(webcamPoseAt(edits, true, 9.6, 9.6, 1, out), full);
    const WebcamPose halfway = *webcamPoseAt(edits, true, 4.2, 4.2, 1, out);
    EXPECT_NEAR(halfway.roundness, 0.11, 1e-12);
    edits.webcamCues = {{Uuid::random(), 4, 4.9, WebcamMode::fullscreen}};
    // This cue lasts only 0.9 s and is full after 0.3 s, so short cues get a shorter ramp.
    EXPECT_EQ(webcamPoseAt(edits, true, 4.3, 4.3, 1, out), full);
}

TEST(WebcamPoseTest, AHiddenCueShrinksAndFadesTheBubble) {
    ProjectEdits edits = bubbleEdits();
    edits.webcamCues = {{Uuid::random(), 0, 10, WebcamMode::hidden}};
    const Rect rest = edits.webcam.rectIn(1, 1);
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
    // The scale is 1 - 0.35 * (zoom - 1) but stops at 0.65: zoom 3 would otherwise give 0.3.
    EXPECT_EQ(webcamPoseAt(edits, true, 1, 1, 3, out)->rect, edits.webcam.rectIn(0.65, 2));
    EXPECT_FALSE(webcamPoseAt(edits, false, 1, 1, 1, out));
    edits.webcam.isVisible = false;
    EXPECT_FALSE(webcamPoseAt(edits, true, 1, 1, 1, out));
}

}  // namespace
}  // namespace mirovan
