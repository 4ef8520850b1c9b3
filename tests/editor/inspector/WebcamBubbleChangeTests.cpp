/*
 * Checks how a change to the camera bubble carries over to moves that hold a size and style of
 * their own, in the document's own list and inside a camera take. Each test copies the bubble,
 * changes one property and passes both versions to changeWebcamBubble. The difference between the
 * two decides what is touched: the styles, the sizes or just the visibility.
 */
#include "editor/inspector/WebcamBubbleChange.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

// The camera's change rule, on a bubble with two moves of their own styles, one of them
// in a camera take.
class WebcamBubbleChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        edits.webcam.size = 0.3;
        WebcamKeyframe move;
        move.time = 10;
        move.size = 0.4;
        move.style = WebcamStyle{WebcamShape::cookie, false, true, true, false};
        edits.webcamMoves = {move};
        CameraTake take;
        take.start = 20, take.length = 5, take.duration = 5;
        // The same keyframe is used again and keeps the style set above, so the take's move also
        // has a style that the tests can see cleared or kept.
        move.time = 1;
        move.size = 0.2;
        take.moves = {move};
        edits.cameraTakes = {take};
    }
    ProjectEdits edits;
};

TEST_F(WebcamBubbleChangeTest, ANewStyleReplacesEveryMovesStyleAndAppliesToTheWholeRecording) {
    WebcamBubble before = edits.webcam;
    WebcamBubble after = before;
    after.mirrors = !before.mirrors;
    changeWebcamBubble(edits, before, after, 2, 2);
    EXPECT_FALSE(edits.webcamMoves[0].style.has_value());
    EXPECT_FALSE(edits.cameraTakes[0].moves[0].style.has_value());
    EXPECT_EQ(edits.webcam.mirrors, after.mirrors);
    EXPECT_DOUBLE_EQ(edits.webcam.size, 0.3);  // no placement changed
}

TEST_F(WebcamBubbleChangeTest, ANewSizeScalesTheBubbleAndEveryMoveWithinTheLimits) {
    const ProjectEdits start = edits;
    WebcamBubble before = edits.webcam;
    WebcamBubble after = before;
    after.size = 0.45;
    // The size grows from 0.3 to 0.45, a factor of 1.5, and the moves are scaled by that factor
    // rather than set to 0.45: the take's 0.2 becomes 0.3.
    changeWebcamBubble(edits, before, after, 2, 2);
    EXPECT_NEAR(edits.webcam.size, 0.45, 1e-9);
    EXPECT_NEAR(edits.webcamMoves[0].size, 0.5, 1e-9);  // 0.6 kept within 0.15…0.5
    EXPECT_NEAR(edits.cameraTakes[0].moves[0].size, 0.3, 1e-9);
    // Styles stay: only the placement changed.
    EXPECT_EQ(edits.webcamMoves[0].style, start.webcamMoves[0].style);

    edits = start;
    after = before;
    after.isVisible = false;
    changeWebcamBubble(edits, before, after, 2, 2);
    ProjectEdits hidden = start;
    hidden.webcam.isVisible = false;
    // Comparing whole documents shows that hiding the bubble leaves the moves' sizes and styles
    // alone.
    EXPECT_EQ(edits, hidden);
}

}  // namespace
}  // namespace mirovan
