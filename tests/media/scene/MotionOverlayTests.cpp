#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mirovan
