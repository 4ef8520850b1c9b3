#include "editor/preview/IntelligenceGlow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

#include "editor/preview/ScreenClipped.h"
#include "fakes/TestApplication.h"
#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {
namespace {

TEST(IntelligenceGlowTests, MeasuresScaleWithTheRegion) {
    const auto small = IntelligenceGlow::measures({100, 40});
    EXPECT_DOUBLE_EQ(small.scale, 0.4);
    EXPECT_DOUBLE_EQ(small.margin, 18);
    const auto large = IntelligenceGlow::measures({400, 300});
    EXPECT_DOUBLE_EQ(large.scale, 1);
    EXPECT_DOUBLE_EQ(large.margin, 45);
}

TEST(IntelligenceGlowTests, StopsCloseTheRingWithoutASeam) {
    const double draws[] = {0.9, 0.1, 0.5, 0.0, 1.0, 0.3};
    std::size_t next = 0;
    const auto stops = IntelligenceGlow::randomStops([&] { return draws[next++ % 6]; });
    ASSERT_EQ(stops.size(), 8u);
    EXPECT_EQ(stops.front().location, 0);
    EXPECT_EQ(stops.back().location, 1);
    EXPECT_EQ(stops.front().color, stops.back().color);
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) {
        EXPECT_GE(stops[i].location, 0.02);
        EXPECT_LE(stops[i].location, 0.98);
        if (i > 1) {
            EXPECT_LE(stops[i - 1].location, stops[i].location);
        }
    }
    // The seam lies between the last colour (at 0.98) and the first (at 0.02): halfway.
    const QColor last = IntelligenceGlow::kPalette[4];
    const QColor first = IntelligenceGlow::kPalette[3];
    EXPECT_NEAR(stops.front().color.redF(), (last.redF() + first.redF()) / 2, 0.01);
}

TEST(IntelligenceGlowTests, TheGlowLiesOutsideTheRegionAndTheEdgeJustInside) {
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    IntelligenceGlowPainter glow;
    glow.setRegion(QRectF(100, 60, 100, 80), std::nullopt, 0);
    {
        QPainter painter(&canvas);
        glow.paint(painter, IntelligenceGlow::randomStops([] { return 0.5; }), 0);
    }
    EXPECT_GT(qAlpha(canvas.pixel(95, 100)), 0) << "glow beside the region";
    EXPECT_GT(qAlpha(canvas.pixel(100, 100)), 0) << "the edge";
    EXPECT_EQ(qAlpha(canvas.pixel(150, 100)), 0) << "the middle stays clear";
    EXPECT_EQ(qAlpha(canvas.pixel(10, 10)), 0) << "far away stays clear";
}

// The sweep's rim shows where the wedge passes: the shape filled in the wedge's light
// and blurred by two thirds of the rim's blur, so the wedge softens towards the edge.
// Inside the region, past the edge line, the rim is all that is drawn.
TEST(IntelligenceGlowTests, TheSweepLightsTheRimThroughTheBlurredWedge) {
    constexpr double kMargin = 45, kRimBlur = 12;
    const QRectF region(kMargin, kMargin, 400, 300);  // full scale: margin 45
    const QSize size(490, 390);
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    IntelligenceGlowPainter glow;
    glow.setRegion(region, std::nullopt, 0);
    {
        QPainter painter(&canvas);
        glow.paint(painter, IntelligenceGlow::randomStops([] { return 0.5; }), 0);
    }

    // The reference at full size: rim = shape less its blur; wedge = the shape's fill
    // times the wedge (clear at 220 degrees, white at 280, clear at 340; clockwise from
    // the right), blurred by 12 / 1.5.
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter(&shape).fillRect(region, Qt::white);
    QImage blurredShape = shape.copy();
    gaussianBlur(blurredShape, kRimBlur);
    QImage wedge = shape.copy();
    const QPointF centre = region.center();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const double degrees = std::atan2(y + 0.5 - centre.y(), x + 0.5 - centre.x()) * 180 / M_PI;
            const double into = std::fmod(degrees - 220 + 720, 360);
            const double light = into <= 60 ? into / 60 : into <= 120 ? (120 - into) / 60 : 0;
            const int alpha = int(std::lround(qAlpha(shape.pixel(x, y)) * light));
            wedge.setPixel(x, y, qRgba(alpha, alpha, alpha, alpha));
        }
    gaussianBlur(wedge, kRimBlur / 1.5);

    int lit = 0;
    for (const double depth : {3.0, 8.0})
        for (double along = -80; along <= 140; along += 20) {
            const QPoint at(int(centre.x() + along), int(region.top() + depth));
            const double rim = (1 - qAlpha(blurredShape.pixel(at)) / 255.0);
            const double expected = 0.7 * rim * qAlpha(wedge.pixel(at)) / 255.0;
            EXPECT_NEAR(qAlpha(canvas.pixel(at)) / 255.0, expected, 0.025) << along << " at depth " << depth;
            lit += expected > 0.05 ? 1 : 0;
        }
    EXPECT_GT(lit, 6) << "the wedge passes along the top";
    EXPECT_EQ(qAlpha(canvas.pixel(QPoint(int(region.left() + 8), int(centre.y())))), 0) << "not on the left";
}

// The glow drawn by its view stays inside the phone screen's clip.
TEST(IntelligenceGlowTests, TheFrameDrawsOnlyInsideItsScreenClip) {
    apptest::ensureApplication();
    QWidget host;
    host.resize(300, 200);
    auto* glow = new IntelligenceGlowFrame(&host);
    glow->setGeometry(host.rect());
    glow->setReducesMotion(true);
    glow->setRegion(QRectF(100, 60, 100, 80), std::nullopt, 0);
    // The screen ends 10 points left of the region; the glow beside its left edge is cut.
    glow->setScreenClip(ScreenClipped(ScreenClipped::Clip{QRectF(90, 0, 210, 200), 0}, QSizeF(300, 200)));
    glow->show();
    // Only what the glow draws, over nothing.
    const auto drawn = [glow] {
        QImage image(glow->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        glow->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    QImage shot = drawn();
    EXPECT_EQ(qAlpha(shot.pixel(85, 100)), 0) << "outside the screen";
    EXPECT_GT(qAlpha(shot.pixel(95, 100)), 0) << "inside the screen, beside the region";
    EXPECT_GT(qAlpha(shot.pixel(205, 100)), 0) << "the other side";

    glow->setScreenClip(ScreenClipped(std::nullopt, QSizeF(300, 200)));
    shot = drawn();
    EXPECT_GT(qAlpha(shot.pixel(85, 100)), 0) << "no clip leaves the glow whole";
}

// New colours flow into each layer over its own time; with less motion they step and the
// sweep stands at its start.
TEST(IntelligenceGlowTests, ColoursEaseInPerLayerAndStandStillWithLessMotion) {
    apptest::ensureApplication();
    const auto from = IntelligenceGlow::randomStops([] { return 0.1; });
    const auto to = IntelligenceGlow::randomStops([] { return 0.9; });
    const auto half = blendedStops(from, to, 0.5);
    ASSERT_EQ(half.size(), to.size());
    for (std::size_t i = 0; i < half.size(); ++i) {
        EXPECT_NEAR(half[i].location, (from[i].location + to[i].location) / 2, 1e-9);
        EXPECT_NEAR(half[i].color.redF(), (from[i].color.redF() + to[i].color.redF()) / 2, 0.01);
    }
    EXPECT_EQ(blendedStops(from, to, 1)[3].location, to[3].location);
    EXPECT_EQ((std::array{0.5, 0.6, 0.8, 1.0, 0.5}), IntelligenceGlow::kFlowSeconds);

    IntelligenceGlowFrame glow;
    glow.setRegion(QRectF(10, 10, 50, 50), std::nullopt, 0.5);
    glow.setReducesMotion(true);
    glow.show();
    QThread::msleep(120);
    EXPECT_EQ(glow.sweepDegrees(), 0);
    glow.setReducesMotion(false);
    QThread::msleep(120);
    EXPECT_GT(glow.sweepDegrees(), 0) << "the sweep moves once motion is welcome";
}

// The glow round a followed mask comes a moment after the follow starts, then fades in.
TEST(IntelligenceGlowTests, FadingInWaitsItsDelayFirst) {
    apptest::ensureApplication();
    IntelligenceGlowFrame glow;
    glow.setRegion(QRectF(10, 10, 50, 50), std::nullopt, 0);
    glow.fadeIn(350, 200);
    EXPECT_TRUE(glow.isVisible());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 250)
        QApplication::processEvents();
    EXPECT_EQ(glow.opacity(), 0) << "still waiting";
    while (clock.elapsed() < 700)
        QApplication::processEvents();
    EXPECT_EQ(glow.opacity(), 1);
}

}  // namespace
}  // namespace mirovan
