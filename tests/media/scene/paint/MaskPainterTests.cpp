#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// A white square (pixels 100 to 199 both ways) on red, 400 pixels wide: a blur of
// strength 1 there has a sigma of 0.06 x 400 = 24 pixels.
struct WhiteSquareOnRed {
    static constexpr int kFirst = 100, kLast = 199;
    QImage video{400, 400, QImage::Format_ARGB32_Premultiplied};
    QImage shape{400, 400, QImage::Format_Grayscale8};
    WhiteSquareOnRed() {
        video.fill(qRgb(255, 0, 0));
        shape.fill(0);
        for (int y = kFirst; y <= kLast; ++y) {
            std::fill_n(reinterpret_cast<QRgb*>(video.scanLine(y)) + kFirst, kLast - kFirst + 1, qRgb(255, 255, 255));
            std::fill_n(shape.scanLine(y) + kFirst, kLast - kFirst + 1, uint8_t(255));
        }
    }
    // How far a pixel lies from the square, centre to centre.
    static double distance(int x, int y) {
        const double dx = std::max({0, kFirst - x, x - kLast}), dy = std::max({0, kFirst - y, y - kLast});
        return std::hypot(dx, dy);
    }
    // The green of the picture cut to the square grown by `grow`, blurred by `sigma` and
    // divided by the blurred cut, at (x, y): white counts 255, red 0.
    static double cutBlurGreen(int x, int y, double sigma, double grow) {
        double weighted = 0, weights = 0;
        for (int qy = 0; qy < 400; ++qy)
            for (int qx = 0; qx < 400; ++qx) {
                if (distance(qx, qy) > grow)
                    continue;
                const double g = std::exp(-((qx - x) * (qx - x) + (qy - y) * (qy - y)) / (2 * sigma * sigma));
                weights += g;
                weighted += g * (distance(qx, qy) == 0 ? 255 : 0);
            }
        return weighted / weights;
    }
};

// Through a followed shape the blur takes its colours from the shape alone (grown by
// twice the soft edge when there is one), so the background never bleeds into the object;
// the soft edge feathers the shape's own edge: the shape grown by 0.3 sigma and blurred by
// half of that.
TEST(MaskPainterTest, ABlurThroughAFollowedShapeKeepsTheObjectsColours) {
    const WhiteSquareOnRed square;
    const auto drawn = [&](bool softEdge) {
        MaskRegion blur = region(MaskStyle::blur, {{0, 0}, {1, 1}});
        blur.softEdge = softEdge;
        ScheduledMask scheduled{blur, blur.rect, 1};
        scheduled.followed = followedBy(square.shape);
        return paintMasks(square.video, {scheduled});
    };
    const QImage hard = drawn(false);
    for (const int x : {150, 102}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(hard.pixel(x, 150), qRgb(255, 255, 255)) << "white stays white";
    }
    EXPECT_EQ(hard.pixel(97, 150), qRgb(255, 0, 0)) << "nothing outside the shape";

    const double feather = 0.3 * 24;
    const QImage soft = drawn(true);
    // The feathered mask three pixels out: the grown edge lies 7.2 - 2.5 pixels further
    // out, and the feather's blur has a sigma of 3.6 pixels.
    const double edge = 0.5 * std::erfc(-(feather - 2.5) / (3.6 * std::sqrt(2.0)));
    struct Case {
        int x;
        double mask;
    };
    for (const Case c : {Case{150, 1}, Case{102, 1}, Case{97, edge}}) {
        SCOPED_TRACE(c.x);
        const double before = WhiteSquareOnRed::distance(c.x, 150) == 0 ? 255 : 0;
        const double green = WhiteSquareOnRed::cutBlurGreen(c.x, 150, 24, 2 * feather);
        EXPECT_EQ(qRed(soft.pixel(c.x, 150)), 255);
        EXPECT_NEAR(qGreen(soft.pixel(c.x, 150)), before + c.mask * (green - before), 6);
    }
    EXPECT_EQ(soft.pixel(60, 150), qRgb(255, 0, 0)) << "beyond the feather";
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
