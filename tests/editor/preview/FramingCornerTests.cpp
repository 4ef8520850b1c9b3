/*
 * Checks the arithmetic for dragging a framing box: resizing from a corner, moving the whole box
 * and placing its label. Resizing and moving work in fractions of the picture, where 1 is the full
 * side, while the label works in larger view units. The functions are static and take everything
 * as arguments, so each case stands alone.
 */
#include "editor/preview/FramingCorner.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

// Compares within 1e-9 because sides such as 1/3 and 1/1.2 have no exact binary value.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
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
    // The corner opposite the dragged one is the anchor and stays put. In the third row it lies at
    // 0.7: the side shrinks from 0.5 to 0.05, is raised to 1/3, and the origin becomes 0.7 - 1/3.
    // In the last row the corner passes the anchor at 0.5 and reaches (0.7, 0.6); the distances
    // 0.2 and 0.1 become the size, still laid out up and left of the anchor.
    const Case cases[] = {
        {"zoom outwards stops at 1/1.2",
         C::bottomRight,
         true,
         {{0.1, 0.1}, {0.5, 0.5}},
         0.8,
         0.8,
         zoomLower,
         zoomUpper,
         {{0.1, 0.1}, {zoomUpper, zoomUpper}}},
        {"zoom outwards stops at the room",
         C::bottomRight,
         true,
         {{0.4, 0.3}, {0.4, 0.4}},
         0.5,
         0.5,
         zoomLower,
         zoomUpper,
         {{0.4, 0.3}, {0.6, 0.6}}},
        {"zoom inwards stops at the lower side",
         C::topLeft,
         true,
         {{0.2, 0.2}, {0.5, 0.5}},
         0.45,
         0.45,
         zoomLower,
         zoomUpper,
         {{0.7 - zoomLower, 0.7 - zoomLower}, {zoomLower, zoomLower}}},
        {"sideways only: the larger side wins",
         C::bottomRight,
         true,
         {{0.1, 0.1}, {0.4, 0.4}},
         0.2,
         0,
         zoomLower,
         zoomUpper,
         {{0.1, 0.1}, {0.6, 0.6}}},
        {"a mask is at least 0.02",
         C::bottomRight,
         false,
         {{0.3, 0.3}, {0.2, 0.2}},
         -0.19,
         -0.19,
         0.02,
         1,
         {{0.3, 0.3}, {0.02, 0.02}}},
        {"unless its anchor is nearer the edge",
         C::bottomRight,
         false,
         {{0.99, 0.5}, {0.005, 0.2}},
         0,
         0,
         0.02,
         1,
         {{0.99, 0.5}, {0.01, 0.2}}},
        {"past the anchor it grows the same way",
         C::topLeft,
         false,
         {{0.2, 0.2}, {0.3, 0.3}},
         0.5,
         0.4,
         0.02,
         1,
         {{0.3, 0.4}, {0.2, 0.1}}},
    };
    for (const Case& c : cases)
        expectRect(FramingBoxGeometry::resize(c.corner, c.locks, c.start, c.dx, c.dy, c.lower, c.upper), c.result,
                   c.what);
}

TEST(FramingBoxGeometryTests, MovingHoldsTheFrameInsideWithItsSize) {
    expectRect(FramingBoxGeometry::move({{0.2, 0.2}, {0.3, 0.4}}, 5, -5), {{0.7, 0}, {0.3, 0.4}}, "past the edges");
    // At 1.2 wide the limit 1 - 1.2 = -0.2 wins over 0, so the right edge ends at 1.
    expectRect(FramingBoxGeometry::move({{0, 0.2}, {1.2, 0.4}}, 0.3, 0), {{-0.2, 0.2}, {1.2, 0.4}}, "wider than 1");
}

TEST(FramingBoxGeometryTests, TheLabelGoesInsideAboveOrBelow) {
    // 120 wide is enough for a label inside, 8 in from the corner.
    EXPECT_EQ(FramingBoxGeometry::labelOrigin({{10, 100}, {120, 60}}), (Point{18, 108}));
    // One narrower goes outside, 28 above the top, which just fits at 0.
    EXPECT_EQ(FramingBoxGeometry::labelOrigin({{10, 28}, {119, 200}}), (Point{10, 0}));
    // With no room above, it sits 6 under the bottom edge at 200.
    EXPECT_EQ(FramingBoxGeometry::labelOrigin({{10, 0}, {119, 200}}), (Point{10, 206}));
}

}  // namespace
}  // namespace mirovan
