/*
 * Feeds plain-coloured video frames to the offline ambient renderer and checks the overlays it
 * returns for given render times. The renderer keeps state between calls, namely its last sample
 * and the one before, so the order of calls within a test matters, and a fresh object is made for
 * each look.
 */
#include <gtest/gtest.h>

#include "media/scene/OfflineAmbient.h"

namespace mirovan {
namespace {

// Four of these frames make up one sampling interval of 1/15 s.
constexpr double kFrame = 1.0 / 60;

RecordingScene sceneWithPhone() {
    RecordingScene scene;
    scene.stageSize = {1000, 800};
    scene.canvasRect = {{0, 0}, {1000, 800}};
    scene.phoneRect = {{400, 100}, {200, 400}};
    return scene;
}

// One flat colour makes the expected result independent of where the video is sampled.
QImage videoOf(QColor colour) {
    QImage video(90, 180, QImage::Format_ARGB32_Premultiplied);
    video.fill(colour);
    return video;
}

Appearance ambientLook(AmbientStyle style, double intensity) {
    Appearance look;
    look.backgroundKind = BackgroundKind::ambient;
    look.ambientStyle = style;
    look.ambientIntensity = intensity;
    look.ambientBase = {0.02, 0.02, 0.03, 1};
    return look;
}

// Samples at most every 1/15 s of render time; between samples the overlay cross-fades
// from the picture before; a seek back samples again; a reset forgets everything.
TEST(OfflineAmbientTest, SamplesFifteenTimesASecondAndCrossFades) {
    OfflineAmbient ambient(ambientLook(AmbientStyle::fill, 1));
    const RecordingScene scene = sceneWithPhone();
    EXPECT_TRUE(ambient.overlays(std::nullopt, scene, true, 0).empty());
    const QImage video = videoOf(Qt::red);
    auto overlays = ambient.overlays(video, scene, true, 0);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_DOUBLE_EQ(overlays[0].progress, 0);
    EXPECT_FALSE(overlays[0].previous);
    // An equal cache key means the very same picture, so it tells a kept sample from a new one.
    const qint64 first = overlays[0].image.cacheKey();
    for (const double progress : {0.25, 0.5, 0.75}) {
        // A progress of 0.25 falls at 1/60 s, a quarter of the way through the 4/60 s interval.
        overlays = ambient.overlays(video, scene, true, progress * 4 * kFrame);
        EXPECT_NEAR(overlays[0].progress, progress, 1e-9);
        EXPECT_EQ(overlays[0].image.cacheKey(), first);
    }
    // Five frames are 0.083 s, past the interval of 0.067 s, so the first picture becomes the one
    // to fade from.
    overlays = ambient.overlays(video, scene, true, 5 * kFrame);
    EXPECT_DOUBLE_EQ(overlays[0].progress, 0);
    ASSERT_TRUE(overlays[0].previous);
    EXPECT_EQ(overlays[0].previous->cacheKey(), first);
    // Backwards by a fifteenth: a new sample.
    overlays = ambient.overlays(video, scene, true, 1 * kFrame);
    EXPECT_DOUBLE_EQ(overlays[0].progress, 0);
    ambient.reset();
    // With its samples forgotten and no video given, there is nothing left to show.
    EXPECT_TRUE(ambient.overlays(std::nullopt, scene, true, 2 * kFrame).empty());
}

TEST(OfflineAmbientTest, TheFillCoversTheCanvasInColoursMixedFromTheBase) {
    const RecordingScene scene = sceneWithPhone();
    // Intensity 0 gives the base colour everywhere; 1 the video's saturated colour.
    OfflineAmbient plain(ambientLook(AmbientStyle::fill, 0));
    // The phone is hidden here, yet the fill keeps full opacity, unlike the glow.
    const auto base = plain.overlays(videoOf(QColor(200, 40, 40)), scene, false, 0);
    ASSERT_EQ(base.size(), 1u);
    EXPECT_TRUE(base[0].fills);
    EXPECT_EQ(base[0].opacity, 1);
    EXPECT_EQ(base[0].rect, scene.canvasRect);
    EXPECT_EQ(base[0].image.size(), QSize(64, 64));
    // The base of 0.02, 0.02, 0.03 times 255 is 5.1, 5.1 and 7.65, rounded to 5, 5 and 8.
    EXPECT_EQ(base[0].image.pixel(10, 50), qRgb(5, 5, 8));
    OfflineAmbient full(ambientLook(AmbientStyle::fill, 1));
    const QRgb red = full.overlays(videoOf(QColor(200, 40, 40)), scene, false, 0)[0].image.pixel(32, 32);
    // 200, 40, 40 pushed from its luma 74.0 by 1.25: 231.5, 31.5, 31.5.
    EXPECT_NEAR(qRed(red), 231, 2);
    EXPECT_NEAR(qGreen(red), 31, 2);
}

TEST(OfflineAmbientTest, TheGlowSurroundsThePhoneAndHidesWithIt) {
    const RecordingScene scene = sceneWithPhone();
    // The outset counts in phone widths and grows linearly: 0.6 lies midway between 0.2 and 1, and
    // 1.425 midway between 0.83 and 2.02. At 0.6 the glow reaches 285 beyond the phone, from x 115
    // and 970 tall.
    for (const auto& [intensity, outset] : {std::pair{0.2, 0.83}, std::pair{1.0, 2.02}, std::pair{0.6, 1.425}}) {
        OfflineAmbient ambient(ambientLook(AmbientStyle::glow, intensity));
        const auto shown = ambient.overlays(videoOf(Qt::gray), scene, true, 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_FALSE(shown[0].fills);
        EXPECT_EQ(shown[0].opacity, 1);
        EXPECT_NEAR(shown[0].rect.minX(), 400 - outset * 200, 1e-9);
        EXPECT_NEAR(shown[0].rect.height(), 400 + 2 * outset * 200, 1e-9);
        // Without a new video frame the earlier sample is still returned, but at opacity 0 because
        // the phone is hidden.
        EXPECT_EQ(ambient.overlays(std::nullopt, scene, false, kFrame)[0].opacity, 0);
    }
}

}  // namespace
}  // namespace mirovan
