/*
 * Checks the webcam bubble's decoding, its rectangle on the stage, its snapping after a drag, and
 * the moves recorded for it. The base bubble and a list of keyframes in time order go through
 * applyingMoves, which gives the bubble in effect at a moment; moveIfChanged works the other way
 * and makes a keyframe from a bubble that changed. Positions and sizes are fractions of the stage.
 */
#include <gtest/gtest.h>

#include "model/project/webcam/WebcamCue.h"
#include "model/project/webcam/WebcamKeyframe.h"

namespace mirovan {
namespace {

WebcamBubble decodeBubble(const char* text) { return decodeJson<WebcamBubble>(parseJson(text)); }

TEST(WebcamBubbleCodingTest, MissingKeysAndLegacyCorner) {
    // A corner without a center is turned into a centre point: topLeft mirrors the default place
    // at (0.84, 0.78).
    auto fromCorner = decodeBubble(R"({"corner":"topLeft"})");
    EXPECT_EQ(fromCorner.center, (Point{0.16, 0.22}));
    EXPECT_EQ(fromCorner.size, 0.26);
    EXPECT_EQ(fromCorner.shape, WebcamShape::circle);
    EXPECT_TRUE(fromCorner.mirrors);
    EXPECT_TRUE(fromCorner.hasShadow);

    auto empty = decodeBubble("{}");
    WebcamBubble expected;
    // A text without hasShadow decodes to true, although a newly made bubble has no shadow. The
    // two defaults must stay different.
    expected.hasShadow = true;
    EXPECT_EQ(empty, expected);
    EXPECT_FALSE(WebcamBubble{}.hasShadow);

    // With a center present the corner is not looked at, so even an unknown corner text does no
    // harm; alone, as below, it is refused.
    EXPECT_EQ(decodeBubble(R"({"center":[0.3,0.4],"corner":"nowhere"})").center, (Point{0.3, 0.4}));
    for (const char* bad : {R"({"corner":"middle"})", R"({"shape":"Circle"})", R"({"size":"big"})"})
        EXPECT_THROW(decodeBubble(bad), JsonDecodeError) << bad;

    // The output has the center and no corner, and spells out hasShadow, so reading it back needs
    // neither default.
    EXPECT_EQ(writeJson(encodeJson(fromCorner)),
              R"({"center":[0.16,0.22],"hasBorder":false,"hasShadow":true,"isVisible":true,"mirrors":true,)"
              R"("shape":"circle","shrinksOnZoom":false,"size":0.26,"stretch":1})");
}

TEST(WebcamBubbleTest, RectangleStaysInMarginsAndShrinksTowardItsCorner) {
    WebcamBubble bubble;
    Rect rect = bubble.rectIn(1, 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(rect.height(), 0.26);
    // The width is divided by the stage's aspect, so that the bubble looks square on a wide stage.
    EXPECT_DOUBLE_EQ(rect.width(), 0.26 * 9 / 16);
    EXPECT_DOUBLE_EQ(rect.midX(), 0.84);
    EXPECT_DOUBLE_EQ(rect.midY(), 0.78);

    Rect shrunk = bubble.rectIn(0.65, 16.0 / 9.0);
    // The right and bottom edges stay put, so a shrinking bubble pulls back into its nearest
    // corner instead of toward its own middle.
    EXPECT_DOUBLE_EQ(shrunk.maxX(), rect.maxX());
    EXPECT_DOUBLE_EQ(shrunk.maxY(), rect.maxY());
    EXPECT_DOUBLE_EQ(shrunk.height(), 0.26 * 0.65);

    WebcamBubble huge;
    huge.size = 0.95;
    // A height of 0.95 doesn't fit between two margins of 0.04, which leave 0.92. The top margin
    // then wins and the bottom edge goes past the other.
    EXPECT_DOUBLE_EQ(huge.rectIn(1, 1).minY(), 0.04);
    // An aspect of 0 must not turn the width into infinity or NaN.
    EXPECT_TRUE(std::isfinite(bubble.rectIn(1, 0).width()));
}

TEST(WebcamBubbleTest, SnapsPerAxisOrFlingsToACorner) {
    WebcamBubble bubble;
    bubble.center = {0.52, 0.3};
    // At rest each axis snaps by itself: 0.52 is near enough to the middle to go to 0.5, while 0.3
    // stays.
    EXPECT_EQ(bubble.snappedCenter({0, 0}, {1000, 1000}), (Point{0.5, 0.3}));
    // Exactly 0.9 canvas widths of speed counts as a fling, to the nearest corner rest.
    Point flung = bubble.snappedCenter({900, 0}, {1000, 1000});
    // A resting centre is the margin of 0.04 plus half the size, 0.13, away from the edges, here
    // at the top right.
    EXPECT_DOUBLE_EQ(flung.x, 1 - 0.04 - 0.13);
    EXPECT_DOUBLE_EQ(flung.y, 0.04 + 0.13);
}

TEST(WebcamMovesTest, BubbleInEffectFollowsMoves) {
    WebcamBubble base;
    WebcamStyle square{WebcamShape::rounded, false, true, true, false};
    // The third move has no glide and no style, the second has both.
    std::vector<WebcamKeyframe> moves{
        {1, {0.2, 0.2}, 0.3, 1, false, std::nullopt},
        {2, {0.6, 0.2}, 0.3, 1, true, square},
        {3, {0.6, 0.2}, 0.5, 1, false, std::nullopt},
    };
    EXPECT_EQ(applyingMoves(base, {}, 5), base);
    EXPECT_EQ(applyingMoves(base, moves, 0.5), base);
    EXPECT_EQ(applyingMoves(base, moves, 1).center, (Point{0.2, 0.2}));  // first move jumps at once

    auto atGlideStart = applyingMoves(base, moves, 2);
    EXPECT_EQ(atGlideStart.center, (Point{0.2, 0.2}));
    EXPECT_EQ(atGlideStart.shape, WebcamShape::rounded);  // the look changes at once

    auto halfway = applyingMoves(base, moves, 2.25);
    // Halfway through a glide of 0.5 seconds the bubble has covered 0.875 of the distance, as a
    // cubic ease-out gives: 1 - 0.5 * 0.5 * 0.5.
    EXPECT_DOUBLE_EQ(halfway.center.x, 0.2 + 0.4 * 0.875);

    auto jumpHalfway = applyingMoves(base, moves, 3.04);
    // A move that doesn't glide still takes a moment: at 3.04 the size is halfway from 0.3 to 0.5.
    EXPECT_NEAR(jumpHalfway.size, 0.4, 1e-12);
    EXPECT_EQ(jumpHalfway.shape, WebcamShape::circle);  // no style: back to the base look
    EXPECT_TRUE(applyingMoves(base, moves, 10).isVisible);
}

TEST(WebcamMovesTest, RecordingMovesOnlyWhenSomethingChanged) {
    WebcamBubble bubble;
    // With no earlier move there is nothing to compare with, so one is recorded, without a glide.
    auto first = WebcamKeyframe::moveIfChanged(bubble, std::nullopt, 1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->glides);
    EXPECT_EQ(WebcamKeyframe::moveIfChanged(bubble, first, 2), std::nullopt);

    WebcamBubble reshaped = bubble;
    reshaped.shape = WebcamShape::pill;
    auto shapeMove = WebcamKeyframe::moveIfChanged(reshaped, first, 2);
    ASSERT_TRUE(shapeMove);
    EXPECT_FALSE(shapeMove->glides);

    // An earlier move without a style differs from the bubble's look, so a new move is recorded
    // even though nothing was dragged.
    auto styleless = *first;
    styleless.style.reset();
    EXPECT_TRUE(WebcamKeyframe::moveIfChanged(bubble, styleless, 2));

    WebcamBubble near = bubble, far = bubble;
    near.center.x -= 0.04;
    far.center.x -= 0.06;
    // A shift of 0.04 is recorded as a jump, one of 0.06 as a glide.
    EXPECT_FALSE(WebcamKeyframe::moveIfChanged(near, first, 2)->glides);
    EXPECT_TRUE(WebcamKeyframe::moveIfChanged(far, first, 2)->glides);
}

TEST(WebcamMovesTest, CueAndMoveCoding) {
    // This cue lacks its mode, which has no default.
    EXPECT_THROW(decodeJson<WebcamCue>(parseJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":1,"end":2})")),
                 JsonDecodeError);
    WebcamCue cue{Uuid::random(), 1, 2, WebcamMode::fullscreen};
    EXPECT_EQ(decodeJson<WebcamCue>(encodeJson(cue)), cue);

    auto move = decodeJson<WebcamKeyframe>(parseJson(R"({"time":1,"center":[0.5,0.5],"size":0.3,"stretch":1,"glides":true})"));
    EXPECT_EQ(move.style, std::nullopt);
    EXPECT_FALSE(encodeJson(move).contains("style"));
    move.style = WebcamStyle{};
    EXPECT_EQ(decodeJson<WebcamKeyframe>(encodeJson(move)), move);

    WebcamPose a{{{0, 0}, {1, 1}}, 0.5, 1}, b{{{1, 1}, {3, 3}}, 0, 0};
    // Halfway, the rectangle's origin and size and both remaining numbers are each the mean of the
    // two poses.
    EXPECT_EQ(WebcamPose::interpolated(a, b, 0.5), (WebcamPose{{{0.5, 0.5}, {2, 2}}, 0.25, 0.5}));
}

}  // namespace
}  // namespace mirovan
