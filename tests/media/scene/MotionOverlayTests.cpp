#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "media/scene/MotionOverlay.h"
#include "media/scene/paint/MotionBackgroundPainter.h"

namespace mirovan {
namespace {

TEST(MotionOverlayTest, SizedByTheScaleButNeverPast1920) {
    const MotionPreset& preset = MotionPreset::preset(0);
    EXPECT_FALSE(motionImage(preset, 0, Rect{{0, 0}, {0, 100}}, 1));
    const auto capped = motionImage(preset, 0, Rect{{0, 0}, {3840, 2160}}, 2);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->size(), QSize(1920, 1080));
    EXPECT_EQ(motionImage(preset, 0, Rect{{0, 0}, {400, 300}}, 0.5)->size(), QSize(200, 150));
}

// Every preset draws a picture that varies across the frame and moves with time.
TEST(MotionBackgroundPainterTest, EveryPresetMovesAndVaries) {
    for (const MotionPreset& preset : MotionPreset::all()) {
        SCOPED_TRACE(preset.name);
        const QImage now = motionBackgroundImage(preset, {160, 90}, 10);
        const QImage later = motionBackgroundImage(preset, {160, 90}, 13);
        ASSERT_EQ(now.size(), QSize(160, 90));
        int differsAcross = 0;
        int differsLater = 0;
        for (int y = 0; y < 90; y += 9)
            for (int x = 0; x < 160; x += 8) {
                EXPECT_EQ(qAlpha(now.pixel(x, y)), 255);
                differsAcross += std::abs(qGray(now.pixel(x, y)) - qGray(now.pixel(80, 45))) > 6;
                differsLater += std::abs(qGray(now.pixel(x, y)) - qGray(later.pixel(x, y))) > 6;
            }
        EXPECT_GT(differsAcross, 10);
        EXPECT_GT(differsLater, 10);
    }
}

// Grain moves every channel but alpha by at most its amount, evens out, and changes from
// frame to frame over a field that stands still.
TEST(MotionBackgroundPainterTest, GrainStaysWithinItsAmountAndMovesEachFrame) {
    MotionPreset preset = MotionPreset::preset(0);
    preset.speed = 0;
    preset.grain = 0;
    const QImage plain = motionBackgroundImage(preset, {203, 101}, 5);
    preset.grain = 0.2;  // ±0.05 of full scale: 13 levels
    const QImage grained = motionBackgroundImage(preset, {203, 101}, 5);
    const QImage next = motionBackgroundImage(preset, {203, 101}, 5 + 1.0 / 60);
    long sum = 0;
    int largest = 0, moved = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 203; ++x) {
            const QRgb a = plain.pixel(x, y), b = grained.pixel(x, y);
            ASSERT_EQ(qAlpha(b), 255);
            for (const int d : {qRed(b) - qRed(a), qGreen(b) - qGreen(a), qBlue(b) - qBlue(a)}) {
                sum += d;
                largest = std::max(largest, std::abs(d));
            }
            moved += next.pixel(x, y) != b;
        }
    EXPECT_LE(largest, 13);
    EXPECT_GE(largest, 10);
    EXPECT_LT(std::abs(double(sum) / (203 * 101 * 3)), 1.0);
    EXPECT_GT(moved, 203 * 101 / 2);
}

// Every preset's field, without grain, as it was drawn before the fields were worked
// out by rows and columns: wide (scaled up from fewer samples), at a tile's size at a
// late time, and tall. Each sheet stacks the sixteen presets from the top.
TEST(MotionBackgroundPainterTest, EveryPresetKeepsItsPicture) {
    const struct {
        const char* sheet;
        QSize size;
        double time;
    } cases[] = {{"wide", {160, 90}, 7.3}, {"tile", {48, 26}, 1234.5}, {"tall", {54, 120}, 61.25}};
    for (const auto& [sheet, size, time] : cases) {
        const QImage expected(QStringLiteral(MIROVAN_MEDIA_FIXTURES "/motion-fields-%1.png").arg(QLatin1String(sheet)));
        ASSERT_EQ(expected.size(), QSize(size.width(), size.height() * int(MotionPreset::all().size()))) << sheet;
        int row = 0;
        for (MotionPreset preset : MotionPreset::all()) {
            SCOPED_TRACE(preset.name + " " + sheet);
            preset.grain = 0;
            const QImage drawn = motionBackgroundImage(preset, size, time);
            const QImage before = expected.copy(0, row++ * size.height(), size.width(), size.height());
            int largest = 0, off = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb a = drawn.pixel(x, y), b = before.pixel(x, y);
                    const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b))});
                    largest = std::max(largest, d);
                    off += d > 0;
                }
            EXPECT_LE(largest, 1);
            EXPECT_LE(off, size.width() * size.height() / 100) << "pixels a level off";
        }
    }
}

}  // namespace
}  // namespace mirovan
