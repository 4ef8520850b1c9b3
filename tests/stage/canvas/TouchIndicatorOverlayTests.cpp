#include <gtest/gtest.h>

#include <QImage>

#include "fakes/TestApplication.h"
#include "platform/core/ManualExecutor.h"
#include "stage/canvas/TouchIndicatorOverlay.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using Kind = PointerEvent::Kind;

TEST(TouchIndicatorOverlayColorTest, AdaptsToBlackOrWhiteOnlyWhenTheColourWouldNotStandOut) {
    const RGBAColor white{1, 1, 1, 1}, black{0, 0, 0, 1}, grey{0.5, 0.5, 0.5, 1};
    const RGBAColor faintRed{1, 0, 0, 0.4};  // luma 0.2126
    const struct {
        RGBAColor color;
        bool adapts;
        std::optional<double> luminance;
        RGBAColor expected;
    } cases[] = {
        {white, true, 0.8, black},  // too close
        {white, true, 0.4, white},  // far enough apart
        {grey, true, 0.5, white},  // exactly 0.5 is not above it
        {grey, true, 0.79, black},  // 0.29 apart
        {grey, true, 0.81, grey},  // 0.31 apart
        {faintRed, true, 0.6, faintRed},  // 0.39 apart: kept, with its own opacity
        {faintRed, true, 0.4, white},  // 0.19 apart
        {white, false, 0.95, white},  // not adapting
        {white, true, std::nullopt, white},  // nothing measured yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(TouchIndicatorOverlay::resolvedColor(c.color, c.adapts, c.luminance), c.expected)
            << c.color.red << " over " << c.luminance.value_or(-1);
}

// The overlay drawn into a picture, over a 300-point-wide video rectangle.
struct TouchIndicatorOverlayTest : ::testing::Test {
    void place(TouchStyle style, bool drawsPointer) {
        overlay.resize(400, 400);
        overlay.setInput({.videoRect = QRectF(50, 50, 300, 300),
                          .style = style,
                          .color = {1, 1, 1, 1},
                          .adaptsColor = false,
                          .smoothsMotion = true,
                          .drawsPointer = drawsPointer,
                          .otherFingers = {}});
    }
    QImage picture() {
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        overlay.render(&image);
        return image;
    }
    // How wide the drawn shape is across the centre row, counting pixels at least half
    // as opaque as its middle.
    static double widthAcross(const QImage& image, int y = 200) {
        const double middle = qAlpha(image.pixel(200, y));
        int count = 0;
        double edges = 0;
        for (int x = 0; x < image.width(); ++x) {
            const double a = qAlpha(image.pixel(x, y));
            if (a >= middle * 0.999)
                ++count;
            else if (a > 0)
                edges += a / middle;
        }
        return count + edges;
    }

    bool hasApplication = (apptest::ensureApplication(), true);  // before any widget
    ManualExecutor executor;
    TouchIndicatorState state{executor};
    TouchIndicatorOverlay overlay{state, executor, nullptr};
};

TEST_F(TouchIndicatorOverlayTest, ARingIsNineAndAQuarterPointsWideHoveringAndThirtyThreePressed) {
    place(TouchStyle::ring, true);
    EXPECT_DOUBLE_EQ(overlay.diameter(), 33);
    state.update({Kind::hover, Point{0.5, 0.5}});
    const QImage hovering = picture();
    EXPECT_NEAR(widthAcross(hovering), 0.28 * 33, 1.0);
    EXPECT_NEAR(qAlpha(hovering.pixel(200, 200)), 0.75 * 255, 2);

    state.update({Kind::down, Point{0.5, 0.5}});
    executor.advance(2s);  // past the press spring
    const QImage pressed = picture();
    // Filled at 0.25 with a 2-point ring at 0.85 inside its 16.5-point radius.
    EXPECT_NEAR(qAlpha(pressed.pixel(200, 200)), 0.25 * 255, 2);
    EXPECT_NEAR(qAlpha(pressed.pixel(200 + 15, 200)), 0.85 * 255, 12);
    EXPECT_EQ(qAlpha(pressed.pixel(200 + 18, 200)), 0);
}

TEST_F(TouchIndicatorOverlayTest, OnlyTheRingStyleDrawsARingAndTheGlowIsBlurredAndLarger) {
    for (const TouchStyle style : {TouchStyle::soft, TouchStyle::glow, TouchStyle::dot}) {
        TouchIndicatorState fresh{executor};
        TouchIndicatorOverlay view{fresh, executor, nullptr};
        view.resize(400, 400);
        view.setInput({.videoRect = QRectF(50, 50, 300, 300),
                       .style = style,
                       .color = {1, 1, 1, 1},
                       .adaptsColor = false,
                       .smoothsMotion = true,
                       .drawsPointer = true,
                       .otherFingers = {}});
        fresh.update({Kind::down, Point{0.5, 0.5}});
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image);
        const TouchStyleMetrics m = TouchStyleMetrics::of(style);
        const double radius = 33 * m.pressedScale / 2;
        const int centre = qAlpha(image.pixel(200, 200));
        EXPECT_NEAR(centre, m.pressedFill * 255, 3) << int(style);
        // No brighter ring just inside the edge.
        EXPECT_LE(qAlpha(image.pixel(200 + int(radius) - 2, 200)), centre + 1) << int(style);
        if (style == TouchStyle::glow) {
            // 1.3 times the diameter, its edge softened by the 6-point blur.
            const int atEdge = qAlpha(image.pixel(200 + int(std::lround(radius)), 200));
            EXPECT_GT(atEdge, 0.2 * centre);
            EXPECT_LT(atEdge, 0.8 * centre);
            EXPECT_GT(qAlpha(image.pixel(200 + int(radius) + 4, 200)), 0);
        }
    }
}

TEST_F(TouchIndicatorOverlayTest, WithoutThePointerATapStillDrawsItsRippleAndNothingElse) {
    place(TouchStyle::ring, false);
    state.update({Kind::down, Point{0.5, 0.5}});
    EXPECT_EQ(qAlpha(picture().pixel(200, 200)), 0);
    state.update({Kind::up, Point{0.5, 0.5}});
    ASSERT_EQ(state.ripples.get().size(), 1u);
    // The ripple alone, at 0.35, though the hover circle is back in the model.
    ASSERT_TRUE(state.hover.get());
    EXPECT_NEAR(qAlpha(picture().pixel(200, 200)), 0.35 * 255, 2);

    // With the pointer drawn, the circle lies over it.
    place(TouchStyle::ring, true);
    EXPECT_GT(qAlpha(picture().pixel(200, 200)), 0.35 * 255 + 20);
}

}  // namespace
}  // namespace mirovan
