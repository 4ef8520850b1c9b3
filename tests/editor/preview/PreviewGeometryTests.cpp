#include "editor/preview/PreviewGeometry.h"

#include <gtest/gtest.h>

#include "editor/preview/FramingCorner.h"

namespace mirovan {
namespace {

void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

TEST(PreviewGeometryTests, TheFrameFitsTheAspectAndMovesWithinItsRoom) {
    const Size container{800, 400};
    const Size fitted = PreviewGeometry::fittedSize(container, 2.0 / 1);
    EXPECT_EQ(fitted, (Size{800, 400}));
    const Size portrait = PreviewGeometry::fittedSize(container, 0.5);
    EXPECT_EQ(portrait, (Size{200, 400}));
    // Magnified twice: 1600 × 800 in 800 × 400 may move 400 and 200 each way.
    EXPECT_EQ(PreviewGeometry::clampPan({1000, -1000}, 2, fitted, container), (Point{400, -200}));
    // A portrait frame magnified 1.5× is 300 wide: it cannot move sideways.
    EXPECT_EQ(PreviewGeometry::clampPan({50, 50}, 1.5, portrait, container), (Point{0, 50}));
    EXPECT_EQ(PreviewGeometry::clampPan({50, 50}, 1, fitted, container), (Point{0, 0}));
    expectRect(PreviewGeometry::frame(container, 0.5, 2, {0, 100}), {{200, -100}, {400, 800}}, "moved frame");
}

TEST(PreviewGeometryTests, MagnifyingKeepsThePointUnderThePinch) {
    const Size container{800, 400};
    const Size fitted{800, 400};
    // Magnifying 2× at 100 points right of the centre keeps that content point in place.
    const auto twice = PreviewGeometry::magnified({1, {0, 0}}, 2, {100, 0}, fitted, container);
    EXPECT_EQ(twice.magnification, 2);
    EXPECT_EQ(twice.pan, (Point{-100, 0}));
    EXPECT_EQ(PreviewGeometry::magnified(twice, 10, {0, 0}, fitted, container).magnification, 6);
    const auto back = PreviewGeometry::magnified(twice, 0.1, {300, 100}, fitted, container);
    EXPECT_EQ(back.magnification, 1);
    EXPECT_EQ(back.pan, (Point{0, 0}));
}

TEST(PreviewGeometryTests, BadgeTextAndDetail) {
    const std::pair<double, const char*> cases[] = {{1.004, "100%"}, {1.125, "113%"}, {1.5, "150%"}, {6, "600%"}};
    for (const auto& [magnification, text] : cases)
        EXPECT_EQ(PreviewGeometry::zoomBadgeText(magnification), text) << magnification;
    EXPECT_DOUBLE_EQ(PreviewGeometry::detailFactor(2, 1.5, {1280, 540}), 3);
    EXPECT_DOUBLE_EQ(PreviewGeometry::detailFactor(1, 1, {400, 720}), 1);
}

TEST(FramingBoxGeometryTests, ResizingKeepsTheAnchorTheRangeAndTheRoom) {
    using C = FramingCorner;
    struct Case {
        const char* what;
        C corner;
        bool locks;
        Rect start;
        double dx, dy, lower, upper;
        Rect result;
    };
    const double zoomLower = 1 / 3.0;
    const double zoomUpper = 1 / 1.2;
    const Case cases[] = {
        {"zoom outwards stops at 1/1.2", C::bottomRight, true, {{0.1, 0.1}, {0.5, 0.5}}, 0.8, 0.8, zoomLower, zoomUpper,
         {{0.1, 0.1}, {zoomUpper, zoomUpper}}},
        {"zoom outwards stops at the room", C::bottomRight, true, {{0.4, 0.3}, {0.4, 0.4}}, 0.5, 0.5, zoomLower,
         zoomUpper, {{0.4, 0.3}, {0.6, 0.6}}},
        {"zoom inwards stops at the lower side", C::topLeft, true, {{0.2, 0.2}, {0.5, 0.5}}, 0.45, 0.45, zoomLower,
         zoomUpper, {{0.7 - zoomLower, 0.7 - zoomLower}, {zoomLower, zoomLower}}},
        {"sideways only: the larger side wins", C::bottomRight, true, {{0.1, 0.1}, {0.4, 0.4}}, 0.2, 0, zoomLower,
         zoomUpper, {{0.1, 0.1}, {0.6, 0.6}}},
        {"a mask is at least 0.02", C::bottomRight, false, {{0.3, 0.3}, {0.2, 0.2}}, -0.19, -0.19, 0.02, 1,
         {{0.3, 0.3}, {0.02, 0.02}}},
        {"unless its anchor is nearer the edge", C::bottomRight, false, {{0.99, 0.5}, {0.005, 0.2}}, 0, 0, 0.02, 1,
         {{0.99, 0.5}, {0.01, 0.2}}},
        {"past the anchor it grows the same way", C::topLeft, false, {{0.2, 0.2}, {0.3, 0.3}}, 0.5, 0.4, 0.02, 1,
         {{0.3, 0.4}, {0.2, 0.1}}},
    };
    for (const Case& c : cases)
        expectRect(FramingBoxGeometry::resize(c.corner, c.locks, c.start, c.dx, c.dy, c.lower, c.upper), c.result,
                   c.what);
}

TEST(FramingBoxGeometryTests, MovingHoldsTheFrameInsideWithItsSize) {
    expectRect(FramingBoxGeometry::move({{0.2, 0.2}, {0.3, 0.4}}, 5, -5), {{0.7, 0}, {0.3, 0.4}}, "past the edges");
    expectRect(FramingBoxGeometry::move({{0, 0.2}, {1.2, 0.4}}, 0.3, 0), {{-0.2, 0.2}, {1.2, 0.4}}, "wider than 1");
}

TEST(FramingBoxGeometryTests, TheLabelGoesInsideAboveOrBelow) {
    EXPECT_EQ(FramingBoxGeometry::labelOrigin({{10, 100}, {120, 60}}), (Point{18, 108}));
    EXPECT_EQ(FramingBoxGeometry::labelOrigin({{10, 28}, {119, 200}}), (Point{10, 0}));
    EXPECT_EQ(FramingBoxGeometry::labelOrigin({{10, 0}, {119, 200}}), (Point{10, 206}));
}

}  // namespace
}  // namespace mirovan
