#include <gtest/gtest.h>

#include <algorithm>

#include "media/scene/paint/MaskMorphology.h"
#include "media/scene/paint/MaskPainter.h"

namespace mirovan {
namespace {

// A picture of one-pixel columns alternating black and white.
QImage stripes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x % 2 ? 0xffffffff : 0xff000000);
    return image;
}

MaskRegion region(MaskStyle style, Rect rect, double strength = 1) {
    MaskRegion r;
    r.start = 0;
    r.end = 10;
    r.style = style;
    r.rect = rect;
    r.strength = strength;
    r.roundness = 0;
    r.softEdge = false;
    return r;
}

QImage painted(const QImage& video, const MaskRegion& r, double presence = 1) {
    return paintMasks(video, {ScheduledMask{r, r.rect, presence}});
}

int grey(QRgb pixel) { return qGreen(pixel); }

// A followed shape drawn as it is: its hard and soft masks are the shape itself.
SmartMaskImages followedBy(const QImage& shape, bool isOutline = false) {
    return {shape, maskToAlpha(shape), maskToAlpha(shape), isOutline, shape.rect()};
}

TEST(MaskPainterTest, RedactFillsItsRegionOnly) {
    QImage video(200, 100, QImage::Format_ARGB32_Premultiplied);
    video.fill(qRgb(200, 180, 160));
    const MaskRegion redact = region(MaskStyle::redact, {{0.25, 0.25}, {0.5, 0.5}});
    const QImage out = painted(video, redact);
    EXPECT_NEAR(qRed(out.pixel(100, 50)), 15, 2);
    EXPECT_NEAR(qBlue(out.pixel(100, 50)), 18, 2);
    EXPECT_EQ(out.pixel(40, 50), video.pixel(40, 50));
    EXPECT_EQ(out.pixel(100, 20), video.pixel(100, 20));
    // Half faded in: halfway between the picture and the fill.
    const QImage half = painted(video, redact, 0.5);
    EXPECT_NEAR(qRed(half.pixel(100, 50)), (200 + 15) / 2, 2);
}

TEST(MaskPainterTest, BlurAveragesInsideAndLeavesTheRestAlone) {
    const QImage video = stripes(1000, 200);
    MaskRegion blur = region(MaskStyle::blur, {{0.3, 0.25}, {0.4, 0.5}});
    EXPECT_DOUBLE_EQ(maskBlurSigma(1, 1000), 60);
    blur.softEdge = true;
    const QImage out = painted(video, blur);
    EXPECT_NEAR(grey(out.pixel(500, 100)), 128, 3);
    EXPECT_NEAR(grey(out.pixel(501, 100)), 128, 3);
    // The soft edge reaches 0.3 × 60 = 18 pixels beyond the region, doubled by the grow.
    EXPECT_EQ(out.pixel(250, 100), video.pixel(250, 100));
    EXPECT_EQ(out.pixel(500, 2), video.pixel(500, 2));
    EXPECT_NE(out.pixel(295, 100), video.pixel(295, 100));
}

TEST(MaskPainterTest, PixelateFillsCellsLaidFromTheCentre) {
    EXPECT_DOUBLE_EQ(maskPixelCell(0, 1000), 20);
    EXPECT_DOUBLE_EQ(maskPixelCell(1, 1000), 90);
    QImage video(1000, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 1000; ++x)
            video.setPixel(x, y, qRgb(x % 256, 0, 0));
    const QImage out = painted(video, region(MaskStyle::pixelate, {{0, 0}, {1, 1}}, 0));
    // The cell from x 500 to 520 holds the mean of 244 … 255 and 0 … 7: 151.1.
    EXPECT_NEAR(qRed(out.pixel(505, 100)), 151, 1);
    EXPECT_EQ(out.pixel(501, 100), out.pixel(518, 100));
    EXPECT_EQ(out.pixel(501, 95), out.pixel(518, 108));
    EXPECT_NE(out.pixel(519, 100), out.pixel(521, 100));
}

TEST(MaskPainterTest, HighlightDimsEverythingElse) {
    QImage video(200, 100, QImage::Format_ARGB32_Premultiplied);
    video.fill(Qt::white);
    const QImage out = painted(video, region(MaskStyle::highlight, {{0.25, 0.25}, {0.5, 0.5}}));
    EXPECT_EQ(out.pixel(100, 50), video.pixel(100, 50));
    // White loses 0.45 + 0.12 of brightness; desaturation leaves grey alone.
    EXPECT_NEAR(grey(out.pixel(10, 10)), int(0.43 * 255 + 0.5), 2);
}

TEST(MaskPainterTest, HighlightDimsABlurDrawnBeforeIt) {
    QImage video = stripes(400, 100);
    MaskRegion highlight = region(MaskStyle::highlight, {{0.5, 0}, {0.5, 1}});
    MaskRegion blur = region(MaskStyle::blur, {{0, 0}, {0.5, 1}}, 0);
    const auto order = scheduledMasks({highlight, blur}, 1, 1, std::nullopt);
    const QImage out = paintMasks(video, order);
    // Blurred to grey (0.5), then dimmed by 0.57.
    EXPECT_LT(grey(out.pixel(100, 50)), 5);
    EXPECT_EQ(out.pixel(300, 50), video.pixel(300, 50));
}

TEST(MaskPainterTest, TheSelectedFollowedShapeGetsARingJustOutsideIt) {
    // 720 pixels wide: the ring is max(2, 720 / 360) = 2 pixels wide.
    QImage video(720, 400, QImage::Format_ARGB32_Premultiplied);
    video.fill(qRgb(40, 40, 40));
    QImage shape(video.size(), QImage::Format_Grayscale8);
    shape.fill(0);
    for (int y = 100; y < 200; ++y)
        std::fill_n(shape.scanLine(y) + 300, 100, uint8_t(255));
    const MaskRegion followed = region(MaskStyle::redact, {{300.0 / 720, 0.25}, {100.0 / 720, 0.25}});
    const auto drawn = [&](std::optional<Uuid> selected, bool isOutline, bool shaped = true) {
        ScheduledMask scheduled{followed, followed.rect, 1};
        if (shaped)
            scheduled.followed = followedBy(shape, isOutline);
        return paintMasks(video, {scheduled}, selected);
    };
    const QImage cells = drawn(followed.id, false);
    EXPECT_EQ(cells.pixel(401, 150), qRgb(255, 140, 0)) << "orange beside refined cells";
    EXPECT_EQ(cells.pixel(350, 98), qRgb(255, 140, 0)) << "above";
    EXPECT_EQ(cells.pixel(402, 150), video.pixel(402, 150)) << "no wider than two pixels";
    EXPECT_NEAR(qRed(cells.pixel(350, 150)), 15, 2) << "the shape keeps its effect";
    EXPECT_EQ(drawn(followed.id, true).pixel(401, 150), qRgb(255, 26, 217)) << "magenta beside an outline";
    EXPECT_EQ(drawn(Uuid::random(), false).pixel(401, 150), video.pixel(401, 150)) << "another region is selected";
    EXPECT_EQ(drawn(std::nullopt, false).pixel(401, 150), video.pixel(401, 150)) << "nothing is selected";
    EXPECT_EQ(drawn(followed.id, false, false).pixel(401, 150), video.pixel(401, 150)) << "a rectangle gets no ring";
}

}  // namespace
}  // namespace mirovan
