#include <gtest/gtest.h>

#include <cstdlib>

#include "media/scene/paint/Dither.h"

namespace mirovan {
namespace {

// Every opaque channel moves by at most one step, both ways about equally often, clamped
// at black and white; pixels that are not opaque are left alone.
TEST(DitherTest, NudgesOpaqueChannelsByOneStepAtMost) {
    QImage picture(301, 64, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgb(128, 0, 255));
    picture.setPixel(7, 3, qRgba(20, 20, 20, 128));
    addDither(picture);
    int raised = 0;
    int lowered = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (x == 7 && y == 3) {
                EXPECT_EQ(pixel, qRgba(20, 20, 20, 128));
                continue;
            }
            ASSERT_EQ(qAlpha(pixel), 255);
            ASSERT_LE(std::abs(qRed(pixel) - 128), 1);
            ASSERT_LE(qGreen(pixel), 1);
            ASSERT_GE(qBlue(pixel), 254);
            raised += qRed(pixel) > 128;
            lowered += qRed(pixel) < 128;
        }
    }
    // A quarter each of 19 263 pixels.
    EXPECT_NEAR(raised, 4816, 400);
    EXPECT_NEAR(lowered, 4816, 400);
}

}  // namespace
}  // namespace mirovan
