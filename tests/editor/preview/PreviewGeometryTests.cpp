/*
 * Checks how the preview frame is fitted, magnified and panned inside its container, and the
 * figures derived from its zoom. Pan is an offset from the centred position, limited to half of
 * what the magnified frame exceeds the container by, on each axis. Magnifying yields a new zoom
 * and pan together, which the tests feed into the next step.
 */
#include "editor/preview/PreviewGeometry.h"

#include <gtest/gtest.h>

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
    // The height limits here: 400 * 0.5 gives a width of 200.
    const Size portrait = PreviewGeometry::fittedSize(container, 0.5);
    EXPECT_EQ(portrait, (Size{200, 400}));
    // Magnified twice: 1600 × 800 in 800 × 400 may move 400 and 200 each way.
    EXPECT_EQ(PreviewGeometry::clampPan({1000, -1000}, 2, fitted, container), (Point{400, -200}));
    // A portrait frame magnified 1.5× is 300 wide: it cannot move sideways.
    EXPECT_EQ(PreviewGeometry::clampPan({50, 50}, 1.5, portrait, container), (Point{0, 50}));
    EXPECT_EQ(PreviewGeometry::clampPan({50, 50}, 1, fitted, container), (Point{0, 0}));
    // The fitted 200 × 400 doubles to 400 × 800, centred at (200, -200); the pan then lowers it by
    // 100.
    expectRect(PreviewGeometry::frame(container, 0.5, 2, {0, 100}), {{200, -100}, {400, 800}}, "moved frame");
}

TEST(PreviewGeometryTests, MagnifyingKeepsThePointUnderThePinch) {
    const Size container{800, 400};
    const Size fitted{800, 400};
    // Magnifying 2× at 100 points right of the centre keeps that content point in place.
    const auto twice = PreviewGeometry::magnified({1, {0, 0}}, 2, {100, 0}, fitted, container);
    EXPECT_EQ(twice.magnification, 2);
    // Doubling alone would carry the point from 100 to 200, so the pan takes back 100.
    EXPECT_EQ(twice.pan, (Point{-100, 0}));
    // 2 * 10 would be 20; magnification stops at 6.
    EXPECT_EQ(PreviewGeometry::magnified(twice, 10, {0, 0}, fitted, container).magnification, 6);
    // 2 * 0.1 is raised to 1, where no room to move is left, so the pan returns to zero wherever
    // the pinch is.
    const auto back = PreviewGeometry::magnified(twice, 0.1, {300, 100}, fitted, container);
    EXPECT_EQ(back.magnification, 1);
    EXPECT_EQ(back.pan, (Point{0, 0}));
}

TEST(PreviewGeometryTests, BadgeTextAndDetail) {
    // Percentages round to the nearest whole: 112.5 becomes 113, 100.4 becomes 100.
    const std::pair<double, const char*> cases[] = {{1.004, "100%"}, {1.125, "113%"}, {1.5, "150%"}, {6, "600%"}};
    for (const auto& [magnification, text] : cases)
        EXPECT_EQ(PreviewGeometry::zoomBadgeText(magnification), text) << magnification;
    EXPECT_DOUBLE_EQ(PreviewGeometry::detailFactor(2, 1.5, {1280, 540}), 3);
    EXPECT_DOUBLE_EQ(PreviewGeometry::detailFactor(1, 1, {400, 720}), 1);
}

}  // namespace
}  // namespace mirovan
