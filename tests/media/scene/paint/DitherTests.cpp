#include <gtest/gtest.h>

#include <cstdlib>

#include <QImage>

#include "media/scene/paint/Dither.h"

namespace mirovan {
namespace {

// Every opaque channel moves by at most one step, both ways about equally often, clamped
// at black and white; pixels that are not opaque are left alone. Written elsewhere, the
// row is the same and its source untouched.
TEST(DitherTest, NudgesOpaqueChannelsByOneStepAtMost) {
    QImage picture(301, 64, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgb(128, 0, 255));
    picture.setPixel(7, 3, qRgba(20, 20, 20, 128));
    picture.setPixel(299, 5, qRgba(20, 20, 20, 128));
    const QImage source = picture;
    QImage copied(picture.size(), picture.format());
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        ditherRow(row, row, picture.width(), y);
        ditherRow(reinterpret_cast<const uint32_t*>(source.constScanLine(y)),
                  reinterpret_cast<uint32_t*>(copied.scanLine(y)), picture.width(), y);
    }
    EXPECT_EQ(copied, picture);
    EXPECT_EQ(source.pixel(0, 0), qRgb(128, 0, 255));
    int raised = 0;
    int lowered = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if ((x == 7 && y == 3) || (x == 299 && y == 5)) {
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
    // A quarter each of 19 262 pixels.
    EXPECT_NEAR(raised, 4816, 400);
    EXPECT_NEAR(lowered, 4816, 400);
}

}  // namespace
}  // namespace mirovan
