#include <gtest/gtest.h>

#include <cmath>

#include "media/scene/paint/MaskMorphology.h"

namespace mirovan {
namespace {

// An irregular mask: a disc, a thin diagonal line and a lone pixel, with soft edges.
QImage irregularMask() {
    QImage mask(120, 90, QImage::Format_Alpha8);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const double disc = 20 - std::hypot(x - 40, y - 45);
            const bool line = std::abs((x - 70) - (y - 20)) <= 1 && x >= 70 && x < 110;
            mask.scanLine(y)[x] = disc > 1                        ? 255
                                  : disc > 0                      ? uint8_t(200 * disc)
                                  : line || (x == 100 && y == 80) ? 255
                                                                  : 0;
        }
    return mask;
}

TEST(MaskMorphologyTest, BothWaysOfGrowingAMaskGiveTheSamePixels) {
    const QImage mask = irregularMask();
    for (const double radius : {0.5, 1.0, 1.5, 2.1, 3.0, 4.0}) {
        SCOPED_TRACE(radius);
        QRect byDistance(10, 10, 101, 71), byDisc = byDistance;
        const QImage a = dilatedMaskByDistance(mask, radius, byDistance);
        const QImage b = dilatedMaskByDisc(mask, radius, byDisc);
        EXPECT_EQ(byDistance, byDisc);
        EXPECT_EQ(a, b);
        // A pixel straight across from the lone one at the radius is reached, one beyond not.
        const int reach = int(std::floor(radius));
        EXPECT_EQ(a.constScanLine(80)[100 - reach], 255);
        EXPECT_EQ(a.constScanLine(80)[100 - reach - 1], 0);
    }
}

}  // namespace
}  // namespace mirovan
