/*
 * Checks the outlines a webcam picture can be cut to, from the path primitives up to the finished
 * shapes. Path and its tangent arcs come first, since the later shapes are judged by bounding
 * boxes and flattened points. RoundedPolygon then turns vertices with a rounding into a path, and
 * WebcamShapes supplies vertices or whole paths and fits them into a rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/project/webcam/RoundedPolygon.h"
#include "model/project/webcam/WebcamShape.h"

namespace mirovan {
namespace {

void expectRectNear(const Rect& actual, const Rect& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance);
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

TEST(PathTest, TangentArcsOfAFullyRoundedSquareMakeACircle) {
    Rect square{{10, 20}, {100, 100}};
    // A rounding of 0.5 is half the side, 50 here, so the four arcs meet and make a circle around
    // (60, 70).
    Path circle = WebcamShapes::cornerPath({0.5, 0.5, 0.5, 0.5}, square);
    expectRectNear(circle.boundingBox(), square);
    // Flattening replaces arcs by short lines whose ends lie on the curve, so the points can be
    // held to a far finer tolerance than the 0.05 given for the lines.
    for (const auto& polygon : circle.flattened(0.05))
        for (auto p : polygon)
            EXPECT_NEAR(std::hypot(p.x - 60, p.y - 70), 50, 1e-9);
}

TEST(PathTest, ArcBoundingBoxIsExactAfterAnyTransform) {
    // A quarter arc from the top edge round to the right edge of a 20-unit corner.
    Path path;
    path.moveTo({0, 0});
    // The arc touches the edges at (10, 0) and (20, 10). A line from the current point leads up to
    // it.
    path.addArcTangent({20, 0}, {20, 20}, 10);
    path.lineTo({20, 20});
    ASSERT_EQ(path.currentPoint(), (Point{20, 20}));
    expectRectNear(path.boundingBox(), {{0, 0}, {20, 20}});

    // The bounding box of the drawn curve, not of the corner it was built from.
    Path arcOnly;
    arcOnly.moveTo({10, 0});
    arcOnly.addArcTangent({20, 0}, {20, 10}, 10);
    expectRectNear(arcOnly.boundingBox(), {{10, 0}, {10, 10}});

    // The transform in the brackets goes first: x of 10 is scaled to 20 and then shifted to 25.
    // Shifting first would give 30.
    auto stretched = arcOnly.transformed(AffineTransform::translation(5, 0).after(AffineTransform::scale(2, 3)));
    expectRectNear(stretched.boundingBox(), {{25, 0}, {20, 30}});
    // Rotated by 45°, the arc's farthest point lies on the diagonal away from its centre.
    double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
    // Both ends of the arc land near x 7.07, while its middle reaches 10. A box built from the
    // ends alone would be too small.
    auto rotated = arcOnly.transformed({c, s, -s, c, 0, 0});
    double expectedMaxX = 0;
    for (const auto& polygon : rotated.flattened(1e-4))
        for (auto p : polygon)
            expectedMaxX = std::max(expectedMaxX, p.x);
    EXPECT_NEAR(rotated.boundingBox().maxX(), expectedMaxX, 1e-6);
}

TEST(PathTest, DegenerateTangentArcDrawsALine) {
    Path path;
    path.moveTo({0, 0});
    // No circle can touch both legs when they lie on one straight line, so a plain line stands in
    // for the arc.
    path.addArcTangent({10, 0}, {20, 0}, 5);  // collinear
    ASSERT_EQ(path.elements().size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Path::Line>(path.elements()[1]));
}

TEST(WebcamShapeTest, PolygonShapesAndTheirVertices) {
    // These shapes have no list of vertices, so a caller must check for an empty result before
    // using it.
    for (auto shape : {WebcamShape::circle, WebcamShape::rounded, WebcamShape::landscape, WebcamShape::pill,
                       WebcamShape::cookie, WebcamShape::pixel, WebcamShape::adaptive, WebcamShape::bubble})
        EXPECT_FALSE(WebcamShapes::roundedPolygon(shape).has_value());

    auto clover = *WebcamShapes::roundedPolygon(WebcamShape::clover);
    // The same three vertices, repeated at quarter turns around (0.5, 0.5). Some lie outside 0 to
    // 1, which is harmless because fitting scales the finished path.
    const std::vector<RoundedVertex> expected{
        {{0.5, 0.074}, 0},      {{0.725, -0.099}, 0.476}, {{1.099, 0.275}, 0.476}, {{0.926, 0.5}, 0},
        {{1.099, 0.725}, 0.476}, {{0.725, 1.099}, 0.476}, {{0.5, 0.926}, 0},      {{0.275, 1.099}, 0.476},
        {{-0.099, 0.725}, 0.476}, {{0.074, 0.5}, 0},      {{-0.099, 0.275}, 0.476}, {{0.275, -0.099}, 0.476}};
    ASSERT_EQ(clover.size(), expected.size());
    for (std::size_t i = 0; i < clover.size(); ++i) {
        EXPECT_NEAR(clover[i].point.x, expected[i].point.x, 1e-9) << i;
        EXPECT_NEAR(clover[i].point.y, expected[i].point.y, 1e-9) << i;
        EXPECT_EQ(clover[i].rounding, expected[i].rounding) << i;
    }

    auto flower = *WebcamShapes::roundedPolygon(WebcamShape::flower);
    ASSERT_EQ(flower.size(), 16u);
    EXPECT_NEAR(std::hypot(flower[0].point.x - 0.5, flower[0].point.y - 0.5), 0.464, 1e-9);
    // The first two vertices lie at different distances from the centre, an inner and an outer
    // one.
    EXPECT_NEAR(std::hypot(flower[1].point.x - 0.5, flower[1].point.y - 0.5), 0.654, 1e-3);

    auto arch = *WebcamShapes::roundedPolygon(WebcamShape::arch);
    // This vertex lies at distance 1 from the origin, on the diagonal, so the shapes don't share
    // one range of coordinates.
    EXPECT_NEAR(arch[0].point.x, -0.7071, 1e-4);
    EXPECT_NEAR(arch[0].point.y, -0.7071, 1e-4);
    EXPECT_EQ(WebcamShapes::roundedPolygon(WebcamShape::burst)->size(), 16u);
}

TEST(WebcamShapeTest, RoundedPolygonNeedsThreeVerticesAndFitsWithoutDistortion) {
    EXPECT_TRUE(RoundedPolygon::path({{{0, 0}, 0}, {{1, 1}, 0}}).isEmpty());

    Rect wide{{0, 0}, {300, 100}};
    auto arch = RoundedPolygon::fittedPath(*WebcamShapes::roundedPolygon(WebcamShape::arch), wide);
    Rect box = arch.boundingBox();
    // One scale serves both axes: the height fills the rectangle, while the width stays in
    // proportion and is centred. Stretching would make it 300.
    EXPECT_NEAR(box.height(), 100, 1e-9);
    EXPECT_LT(box.width(), 150);
    EXPECT_NEAR(box.midX(), 150, 1e-9);
    EXPECT_NEAR(box.midY(), 50, 1e-9);

    // A sharp square keeps its corners; a corner radius never passes half an edge.
    std::vector<RoundedVertex> square{{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}};
    expectRectNear(RoundedPolygon::path(square).boundingBox(), {{0, 0}, {10, 10}});
    // A rounding of 100 is cut to half of the edge of 10, so the square becomes a circle of radius
    // 5.
    for (auto& vertex : square)
        vertex.rounding = 100;
    for (const auto& polygon : RoundedPolygon::path(square).flattened(0.05))
        for (auto p : polygon)
            EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 5, 1e-9);
}

TEST(WebcamShapeTest, AdaptiveCornersSharpenTowardNearestCanvasCorner) {
    EXPECT_EQ(WebcamShapes::adaptiveCorners({0.5, 0.5}), (std::array<double, 4>{0.5, 0.5, 0.5, 0.5}));
    auto corners = WebcamShapes::adaptiveCorners({0.95, 0.95});
    EXPECT_DOUBLE_EQ(corners[0], 0.5);
    EXPECT_DOUBLE_EQ(corners[1], 0.5);
    // Index 2 is the bottom right corner, the one nearest to the bubble's place at (0.95, 0.95),
    // and the only one that sharpens.
    EXPECT_NEAR(corners[2], 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(corners[3], 0.5);
}

TEST(WebcamShapeTest, PixelCircleIsSymmetric) {
    // With 14 cells on a side of 14 units a cell is one unit, so the vertices fall on whole
    // numbers.
    Rect rect{{0, 0}, {14, 14}};
    auto polygons = WebcamShapes::pixelPath(14, rect).flattened();
    ASSERT_EQ(polygons.size(), 1u);
    const auto& points = polygons[0];
    for (auto p : points) {
        // Looks for a vertex at the mirrored place; the tolerance allows for rounding in the
        // coordinates.
        auto mirrored = [&](Point q) {
            return std::any_of(points.begin(), points.end(),
                               [&](Point o) { return std::fabs(o.x - q.x) < 1e-9 && std::fabs(o.y - q.y) < 1e-9; });
        };
        EXPECT_TRUE(mirrored({14 - p.x, p.y}));
        EXPECT_TRUE(mirrored({p.x, 14 - p.y}));
    }
    EXPECT_EQ(points.front(), (Point{5, 0}));  // first row: 4 cells from x 5 to 9
    EXPECT_EQ(points[1], (Point{9, 0}));
    expectRectNear(WebcamShapes::pixelPath(14, rect).boundingBox(), rect);
}

TEST(WebcamShapeTest, OutlinesFillTheirRectangle) {
    // The sides differ on purpose, so a path fitted with one scale for both axes would not fill
    // the rectangle.
    Rect rect{{5, 5}, {40, 60}};
    expectRectNear(WebcamShapes::scallopPath(9, 0.045, rect).boundingBox(), rect);
    expectRectNear(WebcamShapes::bubblePath(rect, 2.5).boundingBox(), rect);
    // The second argument changes the outline itself, while the box above still matches the
    // rectangle.
    EXPECT_NE(WebcamShapes::bubblePath(rect, 0), WebcamShapes::bubblePath(rect, 1));

    // All three points share x 1, so the outline has no width. Fitting must not divide by that
    // zero and spread NaN through the path.
    auto line = WebcamShapes::fittedOutlinePath({{1, 0}, {1, 1}, {1, 2}}, rect);
    for (const auto& polygon : line.flattened())
        for (auto p : polygon) {
            EXPECT_TRUE(std::isfinite(p.x));
            EXPECT_TRUE(std::isfinite(p.y));
        }
}

TEST(WebcamShapeTest, TextsAreMatchedExactly) {
    EXPECT_EQ(decodeJson<WebcamShape>(Json("flower")), WebcamShape::flower);
    // Case counts: a text that differs only in its capital letter is refused, not mapped to the
    // nearest shape.
    EXPECT_THROW(decodeJson<WebcamShape>(Json("Flower")), JsonDecodeError);
    EXPECT_EQ(WebcamShapes::roundness(WebcamShape::landscape), 0.12);
    EXPECT_EQ(WebcamShapes::fixedWidthFactor(WebcamShape::pill), 16.0 / 9.0);
}

}  // namespace
}  // namespace mirovan
