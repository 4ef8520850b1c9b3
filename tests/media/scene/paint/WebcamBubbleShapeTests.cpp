#include <gtest/gtest.h>

#include "media/scene/paint/WebcamBubbleShape.h"

namespace mirovan {
namespace {

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The shapes' own outlines need full roundness (0.499, not 0.5); below it, and always for
// the four rectangle shapes, the outline is a rounded rectangle of that roundness.
TEST(WebcamBubbleShapeTest, PathShapesNeedFullRoundnessAndTheRestAreRoundedRectangles) {
    const QRectF square(0, 0, 100, 100);
    const QPainterPath scallop = *webcamShapeOutline(WebcamShape::cookie, square, {0.5, 0.5}, 0);
    EXPECT_EQ((WebcamBubbleShape{WebcamShape::cookie, 0.499, {0.5, 0.5}, 0}.path(square)), scallop);
    EXPECT_EQ((WebcamBubbleShape{WebcamShape::cookie, 0.4989, {0.5, 0.5}, 0}.path(square)), roundedRect(square, 49.89));

    const QRectF wide(0, 0, 100, 60);
    EXPECT_EQ((WebcamBubbleShape{WebcamShape::circle, 0.5, {0.5, 0.5}, 0}.path(wide)), roundedRect(wide, 30));
    EXPECT_EQ((WebcamBubbleShape{WebcamShape::rounded, 0.22, {0.5, 0.5}, 0}.path(square)), roundedRect(square, 22));
    EXPECT_FALSE(webcamShapeOutline(WebcamShape::pill, wide, {0.5, 0.5}, 0));
}

// Only the adaptive outline reads where the bubble sits, and only the moving bubble its time.
TEST(WebcamBubbleShapeTest, PlacementShapesOnlyTheAdaptiveOutlineAndTimeOnlyTheBubble) {
    const QRectF square(0, 0, 120, 120);
    const auto path = [&](WebcamShape shape, Point placement, double time) {
        return WebcamBubbleShape{shape, 0.5, placement, time}.path(square);
    };
    EXPECT_NE(path(WebcamShape::adaptive, {0.1, 0.1}, 0), path(WebcamShape::adaptive, {0.9, 0.9}, 0));
    EXPECT_EQ(path(WebcamShape::cookie, {0.1, 0.1}, 0), path(WebcamShape::cookie, {0.9, 0.9}, 0));
    EXPECT_NE(path(WebcamShape::bubble, {0.5, 0.5}, 0), path(WebcamShape::bubble, {0.5, 0.5}, 0.7));
    EXPECT_EQ(path(WebcamShape::flower, {0.5, 0.5}, 0), path(WebcamShape::flower, {0.5, 0.5}, 0.7));
}

}  // namespace
}  // namespace mirovan
