/*
 * Checks the rules that reconcile the rotation a phone reports with the shape of its picture, and
 * the mapping of panel touches onto that picture. The functions are called directly with plain
 * values, so no phone or executor is involved. Quarter and threeQuarters belong to landscape
 * pictures, natural and half to portrait ones.
 */
#include <gtest/gtest.h>

#include "device/viewer/OrientationRules.h"

using namespace mirovan;

namespace {

constexpr auto natural = ScreenRotation::natural;
constexpr auto quarter = ScreenRotation::quarter;
constexpr auto half = ScreenRotation::half;
constexpr auto threeQuarters = ScreenRotation::threeQuarters;

TEST(OrientationRules, TheConnectionTrustsAReadingOnlyWhenThePictureAgrees) {
    struct Case {
        std::optional<ScreenRotation> parsed;
        double width, height;
        ScreenRotation expected;
    };
    // A reading that contradicts the shape is replaced by natural for portrait or quarter for
    // landscape: half with 2400x1080 gives quarter. Square and zero sizes contradict nothing, so
    // the reading stays.
    for (const auto& [parsed, width, height, expected] : std::vector<Case>{
             {quarter, 1080, 2400, natural},           // sideways reading, portrait picture
             {std::nullopt, 2400, 1080, quarter},      // no reading: the shape decides
             {std::nullopt, 1080, 2400, natural},
             {half, 2400, 1080, quarter},              // upright reading, landscape picture
             {half, 1080, 2400, half},
             {threeQuarters, 2400, 1080, threeQuarters},
             {threeQuarters, 1000, 1000, threeQuarters},  // a square says nothing
             {quarter, 0, 0, quarter},
         })
        EXPECT_EQ(chooseConnectionRotation(parsed, width, height), expected)
            << (parsed ? int(*parsed) : -1) << " " << width << "x" << height;
}

TEST(OrientationRules, ReadingsFitPicturesOfTheirShape) {
    EXPECT_TRUE(rotationFitsPicture(quarter, 2400, 1080));
    EXPECT_FALSE(rotationFitsPicture(quarter, 1080, 2400));
    EXPECT_TRUE(rotationFitsPicture(threeQuarters, 2400, 1080));
    EXPECT_TRUE(rotationFitsPicture(natural, 1080, 2400));
    EXPECT_FALSE(rotationFitsPicture(half, 2400, 1080));
    EXPECT_TRUE(rotationFitsPicture(half, 10, 10));
    // By its numbers -1x5 would be portrait and refuse quarter; a size that is not positive counts
    // as no shape.
    EXPECT_TRUE(rotationFitsPicture(quarter, -1, 5));
}

TEST(OrientationRules, PanelTouchesTurnWithThePicture) {
    // The top-left corner of the panel and a point just right of it, in each rotation.
    const Point corner{0, 0};
    // The second point tells a turn from a mirror image. A quarter maps (x, y) to (y, 1 - x), so
    // (0.25, 0) becomes (0, 0.75).
    const Point right{0.25, 0};
    EXPECT_EQ(panelPointOnPicture(right, natural), right);
    EXPECT_EQ(panelPointOnPicture(corner, quarter), (Point{0, 1}));
    EXPECT_EQ(panelPointOnPicture(right, quarter), (Point{0, 0.75}));
    EXPECT_EQ(panelPointOnPicture(right, half), (Point{0.75, 1}));
    EXPECT_EQ(panelPointOnPicture(corner, threeQuarters), (Point{1, 0}));
    EXPECT_EQ(panelPointOnPicture(right, threeQuarters), (Point{1, 0.25}));
}

}  // namespace
