/*
 * Draws shapes into a square byte grid and checks the outlines that SmartMaskOutline derives from
 * them. Cells are stored row by row, and a shape is drawn in whole cells, while outlines are
 * measured in fractions of the frame, so expected values are cell counts divided by kSide. The
 * first tests go from drawing through fitting to scoring the fit against the same cells. The last
 * ones skip the grid and pass hand-made sequences of outlines, in which an absent entry stands for
 * a frame without an outline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/mask/SmartMaskOutline.h"

namespace mirovan {
namespace {

constexpr int kSide = 256;

// A square byte grid drawn cell by cell, judged at cell centres.
struct Grid {
    // Must stay declared before `cells`, whose initializer reads it: members are initialized in
    // declaration order.
    int side = kSide;
    std::vector<uint8_t> cells = std::vector<uint8_t>(static_cast<size_t>(side) * side, 0);

    // Does no range check, so c and r must lie in [0, side).
    void set(int c, int r, uint8_t value = 255) { cells[static_cast<size_t>(r) * side + c] = value; }

    // A rectangle of cells [x, x + w) × [y, y + h) with corners of radius `radius` cells.
    void roundedRect(int x, int y, int w, int h, double radius) {
        // The loops are clipped to the grid but the clamps below use the unclipped x, y, w and h,
        // so a shape reaching past the grid keeps its corners where they belong.
        for (int r = std::max(y, 0); r < std::min(y + h, side); ++r) {
            for (int c = std::max(x, 0); c < std::min(x + w, side); ++c) {
                const double px = c + 0.5;
                const double py = r + 0.5;
                // (cx, cy) is the point nearest the cell centre in the rectangle shrunk by the
                // radius; the cell is on if that point is at most a radius away. For x = 60, y =
                // 80 and radius 12, the first cell is 11.5 off on both axes: 264.5 > 144, so it
                // stays off. The radius may be at most half of w and h, or std::clamp gets crossed
                // limits.
                const double cx = std::clamp(px, x + radius, x + w - radius);
                const double cy = std::clamp(py, y + radius, y + h - radius);
                if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius)
                    set(c, r);
            }
        }
    }

    std::optional<SmartMaskOutline> fit(bool lenient = false) const {
        return SmartMaskOutline::fromMask(cells, side, side, lenient);
    }
};

SmartMaskOutline outline(double x, double y, double w, double h, double radius = 0) {
    return {Rect{{x, y}, {w, h}}, radius};
}

TEST(SmartMaskOutline, FitsAFilledRectangleWithSquareCorners) {
    Grid grid;
    grid.roundedRect(40, 60, 100, 50, 0);
    const auto fitted = grid.fit();
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->radius, 0);
    // Edges are cell borders, not centres: the first column drawn is 40, so the left edge is
    // exactly 40 / 256.
    EXPECT_DOUBLE_EQ(fitted->rect.minX(), 40.0 / kSide);
    EXPECT_DOUBLE_EQ(fitted->rect.minY(), 60.0 / kSide);
    EXPECT_DOUBLE_EQ(fitted->rect.width(), 100.0 / kSide);
    EXPECT_DOUBLE_EQ(fitted->rect.height(), 50.0 / kSide);
    EXPECT_EQ(SmartMaskOutline::overlapScore(grid.cells, kSide, kSide, *fitted), 1);
}

TEST(SmartMaskOutline, FitsRoundedCornersAndDiscsByTheirMissingArea) {
    struct Case {
        const char* shape;
        int x, y, w, h;
        double radius;
    };
    for (const Case& c : {Case{"rounded rectangle", 60, 80, 100, 60, 12}, Case{"disc", 90, 90, 60, 60, 30}}) {
        Grid grid;
        grid.roundedRect(c.x, c.y, c.w, c.h, c.radius);
        const auto fitted = grid.fit();
        ASSERT_TRUE(fitted) << c.shape;
        // A corner of radius r lacks (1 − π/4) r² of its square, about 31 cells for 12 and 193 for
        // 30. Whole cells only approximate that area, hence the tolerance of one cell.
        EXPECT_NEAR(fitted->radius * kSide, c.radius, 1.0) << c.shape;
        EXPECT_DOUBLE_EQ(fitted->rect.minX(), c.x / double(kSide)) << c.shape;
        EXPECT_GE(SmartMaskOutline::overlapScore(grid.cells, kSide, kSide, *fitted), 0.97) << c.shape;
    }
}

TEST(SmartMaskOutline, EdgesOnTheBorderArePushedOutByTheRadius) {
    Grid grid;
    grid.roundedRect(-20, -20, 120, 100, 20);  // only the bottom-right corner is in the grid
    const auto fitted = grid.fit();
    ASSERT_TRUE(fitted);
    const double r = fitted->radius * kSide;
    EXPECT_NEAR(r, 20, 2);
    // The mask fills the grid up to its left and top borders, so those edges move out by the
    // fitted radius, which puts their rounded corners outside the frame.
    EXPECT_DOUBLE_EQ(fitted->rect.minX(), -r / kSide);
    EXPECT_DOUBLE_EQ(fitted->rect.minY(), -r / kSide);
    // The right edge stays at cell 100, so the width counts from −r to 100: with r = 20 that is
    // 120, the width drawn.
    EXPECT_DOUBLE_EQ(fitted->rect.width(), (100 + r) / kSide);
    EXPECT_DOUBLE_EQ(fitted->rect.height(), (80 + r) / kSide);
}

TEST(SmartMaskOutline, CornersThatDisagreeAreSquare) {
    Grid grid;
    grid.roundedRect(50, 50, 100, 100, 0);
    // Three corners lose a single cell each, against 78 (12 + 11 + … + 1) for the fourth, so no
    // one radius suits all four.
    grid.set(50, 50, 0);
    grid.set(149, 50, 0);
    grid.set(50, 149, 0);
    // A bottom-right notch six diagonal steps deep.
    for (int dr = 0; dr < 12; ++dr) {
        for (int dc = 0; dc + dr < 12; ++dc)
            grid.set(149 - dc, 149 - dr, 0);
    }
    const auto fitted = grid.fit();
    ASSERT_TRUE(fitted);
    // Only 81 of 10000 cells are missing, so the square outline still covers the mask well enough
    // to be accepted.
    EXPECT_EQ(fitted->radius, 0);
}

TEST(SmartMaskOutline, TrimmedBoundsIgnoreThinStrays) {
    Grid grid;
    grid.roundedRect(100, 100, 50, 40, 0);
    grid.set(110, 90);  // one stray cell in a row above: below the row threshold
    grid.set(111, 90);
    grid.set(160, 120);  // and beside it
    grid.set(160, 121);
    // The box's upper limits are exclusive: the last column and row on are 149 and 139. A plain
    // bounding box of all cells would be {100, 90, 161, 140}.
    EXPECT_EQ(SmartMaskOutline::trimmedBounds(grid.cells, kSide, kSide), (PixelBox{100, 100, 150, 140}));

    Grid thin;
    thin.roundedRect(10, 10, 80, 2, 0);
    // Two rows are too few to give bounds, however long they are, and without bounds there is no
    // fit even when lenient.
    EXPECT_FALSE(SmartMaskOutline::trimmedBounds(thin.cells, kSide, kSide));
    EXPECT_FALSE(thin.fit(true));
    EXPECT_FALSE(Grid{}.fit(true));
}

TEST(SmartMaskOutline, AcceptanceDependsOnLeniency) {
    // A full grid with evenly spread holes: the fit is the whole frame with square corners,
    // and the score is the share of cells that are on.
    struct Case {
        int holeEvery;
        bool strict;
        bool lenient;
    };
    // The shares of cells on are about 0.95, 0.97 and 0.875. The first two bracket the strict
    // limit from both sides, and the first and last bracket the lenient one.
    for (const Case& c : {Case{20, false, true}, Case{34, true, true}, Case{8, false, false}}) {
        Grid grid;
        for (size_t i = 0; i < grid.cells.size(); ++i)
            grid.cells[i] = i % c.holeEvery == 0 ? 0 : 255;
        EXPECT_EQ(grid.fit(false).has_value(), c.strict) << c.holeEvery;
        EXPECT_EQ(grid.fit(true).has_value(), c.lenient) << c.holeEvery;
    }
}

TEST(SmartMaskOutline, OverlapScoreCountsCellsOutsideRoundedCorners) {
    Grid grid;
    grid.roundedRect(0, 0, 10, 10, 0);
    EXPECT_NEAR(SmartMaskOutline::overlapScore(grid.cells, kSide, kSide, outline(0, 0, 10.0 / kSide, 10.0 / kSide)),
                1, 1e-12);
    // Rounding the outline leaves the square mask's corner cells outside the shape.
    const double rounded =
        SmartMaskOutline::overlapScore(grid.cells, kSide, kSide, outline(0, 0, 10.0 / kSide, 10.0 / kSide, 5.0 / kSide));
    // A radius of 5 turns the 10 × 10 square into a disc covering about π/4 of it, near 0.79,
    // which lies between the two bounds.
    EXPECT_LT(rounded, 0.97);
    EXPECT_GT(rounded, 0.7);
    // An empty grid with side 0 has nothing to compare and scores 0.
    EXPECT_EQ(SmartMaskOutline::overlapScore({}, 0, 0, outline(0, 0, 1, 1)), 0);
}

TEST(SmartMaskOutline, EstimatesCornerRadiusInPixels) {
    Grid rounded;
    rounded.roundedRect(40, 40, 120, 80, 20);
    // This box is in pixels, unlike the outlines above, and so is the radius returned.
    const Rect box{{40, 40}, {120, 80}};
    EXPECT_NEAR(estimateCornerRadius(rounded.cells, kSide, kSide, box), 20, 4);

    Grid square;
    square.roundedRect(40, 40, 120, 80, 0);
    EXPECT_EQ(estimateCornerRadius(square.cells, kSide, kSide, box), 0);
    // A box reaching past the image, or flat, has no corners to measure.
    EXPECT_EQ(estimateCornerRadius(rounded.cells, kSide, kSide, Rect{{-1, 40}, {120, 80}}), 0);
    EXPECT_EQ(estimateCornerRadius(rounded.cells, kSide, kSide, Rect{{40, 40}, {120, 1}}), 0);
    // No cell inside: no corner to measure.
    EXPECT_EQ(estimateCornerRadius(Grid{}.cells, kSide, kSide, box), 0);
}

TEST(SmartMaskOutline, LargestInsideSkipsOutlinesPastTheFrame) {
    const SmartMaskOutline::Sequence outlines{std::nullopt, outline(0.1, 0.1, 0.2, 0.2), outline(-0.1, 0, 0.9, 0.9),
                                              outline(0.5, 0.5, 0.3, 0.3), outline(0.6, 0.6, 0.3, 0.3)};
    // The outline from −0.1 is the largest but leaves the frame. The two of 0.3 × 0.3 tie, and the
    // earlier one wins.
    EXPECT_EQ(SmartMaskOutline::largestInside(outlines), outline(0.5, 0.5, 0.3, 0.3));
    EXPECT_FALSE(SmartMaskOutline::largestInside({std::nullopt}));
}

TEST(SmartMaskOutline, MedianSmoothingNeedsBothNeighbours) {
    const SmartMaskOutline::Sequence outlines{outline(0.1, 0.1, 0.2, 0.2, 0.01), outline(0.3, 0.1, 0.2, 0.4, 0.05),
                                              outline(0.12, 0.1, 0.2, 0.2, 0.02), std::nullopt,
                                              outline(0.5, 0.5, 0.1, 0.1)};
    const auto smoothed = SmartMaskOutline::medianSmoothedAll(outlines);
    ASSERT_EQ(smoothed.size(), outlines.size());
    EXPECT_EQ(smoothed[0], outlines[0]);
    ASSERT_TRUE(smoothed[1]);
    // The median is taken for each edge and the radius separately: 0.12 is the middle of 0.1, 0.3
    // and 0.12, and the bottom edge 0.3 that of 0.3, 0.5 and 0.3.
    EXPECT_DOUBLE_EQ(smoothed[1]->rect.minX(), 0.12);
    EXPECT_DOUBLE_EQ(smoothed[1]->rect.maxY(), 0.3);
    EXPECT_DOUBLE_EQ(smoothed[1]->radius, 0.02);
    EXPECT_EQ(smoothed[2], outlines[2]);  // next to an absent outline
    EXPECT_EQ(smoothed[3], std::nullopt);
    EXPECT_EQ(smoothed[4], outlines[4]);
}

TEST(SmartMaskOutline, SizeNormalizationSnapsSmallDeviationsToTheReference) {
    const SmartMaskOutline::Sequence two{outline(0.1, 0.1, 0.2, 0.2), outline(0.1, 0.1, 0.18, 0.2)};
    // Two outlines are too few to agree on a reference size, so without an anchor they come back
    // unchanged.
    EXPECT_EQ(SmartMaskOutline::sizeNormalized(two, std::nullopt), two);

    const SmartMaskOutline::Sequence outlines{
        outline(0.1, 0.1, 0.2, 0.2, 0.01), outline(0.1, 0.1, 0.2, 0.2, 0.01), outline(0.115, 0.1, 0.18, 0.2, 0.03),
        outline(0.1, 0.1, 0.24, 0.2, 0.03), outline(0.5, 0.5, 0.6, 0.6), std::nullopt};
    const auto normalized = SmartMaskOutline::sizeNormalized(outlines, std::nullopt);
    EXPECT_EQ(normalized[0], outlines[0]);
    // 0.9 of the reference width: snapped, keeping the edge nearer the good frame's.
    ASSERT_TRUE(normalized[2]);
    // The outline spans 0.115 to 0.295 and the good ones 0.1 to 0.3. Its right edge is off by
    // 0.005 and its left by 0.015, so the right one stays and the left becomes 0.295 − 0.2.
    EXPECT_NEAR(normalized[2]->rect.minX(), 0.095, 1e-12);
    EXPECT_DOUBLE_EQ(normalized[2]->rect.width(), 0.2);
    EXPECT_DOUBLE_EQ(normalized[2]->radius, 0.01);
    EXPECT_EQ(normalized[3], outlines[3]);  // 1.2 times the width: left alone
    EXPECT_EQ(normalized[4], outlines[4]);  // past the frame
    EXPECT_EQ(normalized[5], std::nullopt);

    // An anchor sets the reference even with few outlines.
    const auto anchored = SmartMaskOutline::sizeNormalized(two, 0);
    ASSERT_TRUE(anchored[1]);
    EXPECT_DOUBLE_EQ(anchored[1]->rect.width(), 0.2);
    // Here the left edges agree at 0.1, so that edge is kept and the right one moves from 0.28 to
    // 0.3.
    EXPECT_DOUBLE_EQ(anchored[1]->rect.minX(), 0.1);
}

}  // namespace
}  // namespace mirovan
