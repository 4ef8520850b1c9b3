/*
 * Checks the drifting blobs in two ways: `layout` is asked for their rectangles and opacities at
 * chosen times, and `paint` is run into a transparent image whose alpha shows where the picture
 * ends. Both work from the time given, so no clock is involved.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "welcome/art/ArtPictures.h"
#include "welcome/art/DriftingScreen.h"

namespace mirovan {
namespace {

using namespace arttest;

TEST(DriftingScreenTest, BlobsGlideBetweenTheirPosesAndOnlyThreeAreDrawn) {
    const QSizeF screen(100, 200);
    const QColor colour(Qt::red);
    // The times cover the rest before 0, the midpoint, the far pose and the return at 18.
    const struct {
        double time;
        QPointF blobOne;
    } cases[] = {
        {0, {-40, -24}}, {-3, {-40, -24}}, {9, {-40 + 21.6, -24 + 12}}, {18, {-40, -24}}, {4.5, {-40 + 10.8, -24 + 6}}};
    for (const auto& [time, expected] : cases) {
        const auto blobs = DriftingScreen{Qt::white, {colour, colour}, time, 16}.layout(screen);
        ASSERT_EQ(blobs.size(), 2u);
        EXPECT_NEAR(blobs[0].rect.x(), expected.x(), 1e-9) << time;
        EXPECT_NEAR(blobs[0].rect.y(), expected.y(), 1e-9) << time;
        EXPECT_EQ(blobs[0].rect.size(), QSizeF(120, 120));
    }
    const auto three = DriftingScreen{Qt::white, {colour, colour, colour, colour}, 0, 16}.layout(screen);
    // The size check is fatal because the lines below index up to the third blob.
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].rect.topLeft(), QPointF(-20, 132));
    EXPECT_DOUBLE_EQ(three[1].opacity, 0.9);
}

TEST(DriftingScreenTest, TheBlurredPictureStaysInsideTheScreen) {
    const QImage image = render(QSize(100, 100), [](QPainter& painter) {
        DriftingScreen{QColor(0, 0, 255), {QColor(255, 0, 0), QColor(0, 255, 0)}, 3, 4}.paint(painter,
                                                                                              QRectF(20, 20, 60, 60));
    });
    EXPECT_EQ(pixelAt(image, {19, 50}).alpha(), 0) << "nothing spills past the clip";
    EXPECT_EQ(pixelAt(image, {81, 50}).alpha(), 0);
    // The centre must be fully opaque, which shows that the fade is confined to the borders.
    EXPECT_EQ(pixelAt(image, {50, 50}).alpha(), 255);
    EXPECT_LT(pixelAt(image, {20.5, 50}).alpha(), 200) << "the edges fade";
}

}  // namespace
}  // namespace mirovan
