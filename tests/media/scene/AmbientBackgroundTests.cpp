/*
 * Checks how sampled colours become the blurred background pictures, first in the painting
 * functions alone and then in the object that samples, tracks and renders over time. The painter
 * tests compare sizes and pixels with values worked out by hand. The fixture tests publish a frame
 * or hand over a palette, move a manual clock, and wait until the change signal has fired and no
 * render is under way. A palette has 16 colours for the fill and 72 for the glow, and both are
 * tracked even when just one is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "media/scene/AmbientBackground.h"
#include "media/scene/paint/AmbientPainter.h"
#include "platform/core/ManualExecutor.h"
#include "video/VideoFrameHub.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

// Bytes go in as blue, green, red and an opaque alpha, which is also the order of the parameters.
// Widening before the multiplication keeps the size out of int arithmetic.
VideoFrameRef solidFrame(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
        pixels[i + 3] = 255;
    }
    return std::make_shared<VideoFrame>(width, height, width * 4, std::move(pixels));
}

TEST(AmbientPainter, GridNeedsExactlyTheColoursOfItsCells) {
    // A 4 x 4 grid needs 16 colours; with 15 there is no image at all, not a partly filled one.
    EXPECT_FALSE(ambient::gridImage(std::vector<RGBAColor>(15), 4, 4));
    // Components are scaled by 255 after clamping: 0.5 gives 127.5 and so 128, while 1.5 is held
    // at 255.
    const auto grid = ambient::gridImage({{1, 0.5, 0, 1}, {0, 0, 1.5, 1}}, 2, 1);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->pixel(0, 0), qRgb(255, 128, 0));  // halves round away from zero
    EXPECT_EQ(grid->pixel(1, 0), qRgb(0, 0, 255));
}

TEST(AmbientPainter, FillIsASixtyFourSquareBlurOfThePalette) {
    // The 16 colours form a 4 x 4 grid stored row by row, so indices 0 to 7 are its upper two
    // rows. Rows 2 and 61 of the picture lie far enough from the seam to stay nearly pure.
    std::vector<RGBAColor> colours(16, RGBAColor{0, 0, 1, 1});
    for (int i = 0; i < 8; ++i)
        colours[i] = {1, 0, 0, 1};  // top half red
    const auto fill = ambient::blurredImage(colours);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->size(), QSize(64, 64));
    EXPECT_GT(qRed(fill->pixel(32, 2)), 240);
    EXPECT_GT(qBlue(fill->pixel(32, 61)), 240);
    // Soft in the middle.
    EXPECT_GT(qRed(fill->pixel(32, 32)), 60);
    EXPECT_GT(qBlue(fill->pixel(32, 32)), 60);
}

TEST(AmbientPainter, GlowSurroundsThePhoneWithTheMarginOfItsStrength) {
    const std::vector<RGBAColor> colours(72, RGBAColor{0.2, 0.6, 1, 1});
    // The outset grows linearly, 0.83 + 1.19 * strength: at 0.5 that is 0.83 + 0.595 = 1.425.
    for (auto [s, outset] : {std::pair{0.0, 0.83}, {0.5, 1.425}, {1.0, 2.02}})
        EXPECT_NEAR(ambient::glowOutset(s), outset, 1e-9) << s;
    const auto glow = ambient::ambientImage(colours, 1, 0.5);
    ASSERT_TRUE(glow);
    // The phone is 48 units wide and the margin is 48 times the outset: 48 * 2.02 = 96.96 at
    // strength 1. An aspect of 0.5 makes the phone 48 / 0.5 = 96 high, so the image is 242 x 290
    // after rounding up.
    const double margin = 96.96;
    EXPECT_EQ(glow->width(), static_cast<int>(std::ceil(48 + 2 * margin)));
    EXPECT_EQ(glow->height(), static_cast<int>(std::ceil(96 + 2 * margin)));
    EXPECT_GT(qAlpha(glow->pixel(glow->width() / 2, glow->height() / 2)), 200);
    EXPECT_LT(qAlpha(glow->pixel(0, 0)), 20);
    // A non-positive aspect counts as 0.1: a phone 480 units high.
    EXPECT_EQ(ambient::ambientImage(colours, 0, 0)->height(), static_cast<int>(std::ceil(480 + 2 * 39.84)));
}

// The hub's clock stands still at 0, while the background's time moves only as a test drives the
// executor. The background takes both in its constructor, so they must be declared before it and
// outlive it.
struct AmbientFixture : ::testing::Test {
    ManualExecutor executor;
    VideoFrameHub hub{[] { return 0.0; }};
    AmbientBackground ambientBackground{hub, executor};

    // Waits for the signal count and for the end of rendering, since either alone could hold too
    // early. The count is taken by reference because the caller's signal handler raises it during
    // the wait. A failed ASSERT leaves only this helper; the calling test goes on.
    void waitForPictures(int expectedChanges, int& changes) {
        ASSERT_TRUE(executor.runUntil([&] { return changes >= expectedChanges && !ambientBackground.isBusy(); }));
    }
};

TEST_F(AmbientFixture, FirstSampleAdoptsThePaletteAndShowsItWithoutAFade) {
    int changes = 0;
    auto watch = ambientBackground.changed.connect([&] { ++changes; });
    ambientBackground.tick();  // inactive: nothing
    EXPECT_FALSE(ambientBackground.isBusy());
    hub.publish(solidFrame(120, 240, 0, 0, 255), 0);
    ambientBackground.setStyle(AmbientStyle::fill);
    executor.advance(1s);  // past the style change's window, where both roles render
    // Signals from the style change must not count, or the wait below could end before the first
    // sample is drawn.
    changes = 0;
    ambientBackground.setIntensity(1);
    ambientBackground.setActive(true);
    executor.advance(Seconds(1.0 / 15));
    waitForPictures(1, changes);
    ASSERT_TRUE(ambientBackground.fillImage());
    EXPECT_EQ(ambientBackground.fillImage()->fade, 0);
    EXPECT_FALSE(ambientBackground.fillImage()->previous);
    // The first palette is adopted whole, so current and target already agree and there is nothing
    // to fade from.
    EXPECT_EQ(ambientBackground.fill().current, ambientBackground.fill().target);
    EXPECT_EQ(ambientBackground.fill().current.size(), 16u);
    EXPECT_EQ(ambientBackground.glow().current.size(), 72u);
    EXPECT_GT(qRed(ambientBackground.fillImage()->image.pixel(32, 32)), 200);
    EXPECT_FALSE(ambientBackground.glowImage());  // only the role on show is rendered
}

TEST_F(AmbientFixture, ASteadyPictureStopsRenderingAndSmallAspectChangesRenderNothing) {
    int changes = 0;
    auto watch = ambientBackground.changed.connect([&] { ++changes; });
    hub.publish(solidFrame(60, 120, 40, 160, 90), 0);
    ambientBackground.setActive(true);
    executor.advance(Seconds(1.0 / 15));
    waitForPictures(1, changes);
    const int afterFirst = changes;
    for (int i = 0; i < 5; ++i) {
        executor.advance(Seconds(1.0 / 15));
        // Lets a render that a tick may have started finish, so that its signal would be counted
        // before the comparison.
        ASSERT_TRUE(executor.runUntil([&] { return !ambientBackground.isBusy(); }));
    }
    EXPECT_EQ(changes, afterFirst);
    // A change of 0.0005 is too small to draw again and one of 0.003 is enough, so the threshold
    // lies between them.
    ambientBackground.setPhoneAspect(0.46 + 0.0005);
    executor.runUntilIdle();
    EXPECT_EQ(changes, afterFirst);
    ambientBackground.setPhoneAspect(0.46 + 0.003);
    waitForPictures(afterFirst + 1, changes);
}

TEST_F(AmbientFixture, IntensityResetsTheTracksOnlyWhenItChanges) {
    hub.publish(solidFrame(60, 120, 40, 160, 90), 0);
    // Handing the palettes over directly fills both tracks without activating the background or
    // waiting for a tick.
    ambientBackground.takeSample(std::vector<RGBAColor>(16, RGBAColor{0.5, 0.5, 0.5, 1}),
                                 std::vector<RGBAColor>(72, RGBAColor{0.5, 0.5, 0.5, 1}));
    ambientBackground.setIntensity(ambientBackground.intensity());
    EXPECT_FALSE(ambientBackground.fill().current.empty());
    // A real change empties the fill and the glow alike, whichever of them is on show.
    ambientBackground.setIntensity(0.1);
    EXPECT_TRUE(ambientBackground.fill().current.empty());
    EXPECT_TRUE(ambientBackground.glow().target.empty());
}

TEST_F(AmbientFixture, AStyleChangeCrossfadesTheRolesAndRendersBoth) {
    int changes = 0;
    auto watch = ambientBackground.changed.connect([&] { ++changes; });
    ambientBackground.setStyle(AmbientStyle::glow);
    // Counted after setStyle(), so that a signal from the style change itself is not mistaken for
    // the rendered sample.
    const int start = changes;
    ambientBackground.takeSample(std::vector<RGBAColor>(16, RGBAColor{0.5, 0.2, 0.2, 1}),
                                 std::vector<RGBAColor>(72, RGBAColor{0.5, 0.2, 0.2, 1}));
    waitForPictures(start + 1, changes);
    const int before = changes;
    ambientBackground.setStyle(AmbientStyle::fill);
    // Read before the wait, so it marks the moment the crossfade began.
    const double at = ambientBackground.now();
    // Two more changes are awaited, one for each role, since both are visible during the
    // crossfade.
    waitForPictures(before + 2, changes);
    EXPECT_TRUE(ambientBackground.fillImage());
    EXPECT_TRUE(ambientBackground.glowImage());
    // The crossfade takes half a second: after 0.25 s the incoming role stands at exactly one
    // half, and after 0.5 s the outgoing one is gone.
    EXPECT_DOUBLE_EQ(ambientBackground.roleOpacity(AmbientStyle::fill, at + 0.25), 0.5);
    EXPECT_EQ(ambientBackground.roleOpacity(AmbientStyle::glow, at + 0.5), 0);
}

}  // namespace
}  // namespace mirovan
