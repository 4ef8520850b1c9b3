#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "StageCanvasFixture.h"
#include "fakes/X11TestInput.h"
#include "model/stage/TimingCurve.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;
using x11test::xdotool;

// The ripples a real tap on the stage leaves over the phone picture, read back from the
// screen. Runs under Xvfb with the xcb platform (its own CTest entry).
struct TouchIndicatorOverlayX11Test : ::testing::Test, test::StageCanvasFixture {
    // The 12-point bezel's screen on a 1000 × 700 stage: 244.886 × 544.190 points, centred.
    static constexpr double screenWidth = 244.886, screenHeight = 544.190;
    // The indicator's diameter: 0.11 of the picture's width.
    static constexpr double diameter = 0.11 * screenWidth;

    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        makeCanvas({1000, 700});
        canvas->move(0, 0);
        ASSERT_TRUE(pumpUntil([&] { return canvas->windowHandle() && canvas->windowHandle()->isExposed(); }));
    }

    void setLook(bool adaptsColor) {
        Appearance look = appearance.value();
        look.touchStyle = TouchStyle::ring;
        look.touchColor = {1, 1, 1, 1};
        look.adaptsTouchColor = adaptsColor;
        appearance.setValue(look);
    }

    static QPointF onScreen(double x, double y) {
        return {500 - screenWidth / 2 + x * screenWidth, 350 - screenHeight / 2 + y * screenHeight};
    }

    // Taps the picture with the real mouse, then takes the mouse off the stage so that
    // the stage's own pointer leaves the picture to the ripple. Returns where it tapped.
    QPoint tapAt(QPointF local) {
        const QPoint at = local.toPoint();
        const QPoint global = canvas->mapToGlobal(at);
        const std::size_t before = canvas->touches().ripples.get().size();
        xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1", "mousemove",
                 "1270", "790"});
        EXPECT_TRUE(pumpUntil(
            [&] { return canvas->touches().ripples.get().size() > before && !canvas->pointer()->point.get(); }));
        return at;
    }

    // Waits until the stage shows `expected` at `local`, within a few levels of each
    // channel, and fails where it does not come.
    void expectShows(QPoint local, QColor expected) {
        QScreen* screen = canvas->windowHandle()->screen();
        QColor seen;
        const auto close = [&] {
            seen = screen->grabWindow(canvas->winId(), local.x(), local.y(), 1, 1).toImage().pixelColor(0, 0);
            return std::abs(seen.red() - expected.red()) <= 4 && std::abs(seen.green() - expected.green()) <= 4 &&
                   std::abs(seen.blue() - expected.blue()) <= 4;
        };
        EXPECT_TRUE(pumpUntil(close, 2s)) << seen.name().toStdString() << " where " << expected.name().toStdString()
                                          << " belongs, at " << local.x() << "," << local.y();
    }

    // A ripple of `opacity` in `colour` over `under`: its disc is filled at 0.35.
    static QColor tinted(QColor under, QColor colour, double opacity) {
        const double a = 0.35 * opacity;
        const auto mix = [a](int u, int c) { return int(std::lround(u + (c - u) * a)); };
        return QColor(mix(under.red(), colour.red()), mix(under.green(), colour.green()),
                      mix(under.blue(), colour.blue()));
    }

    // A ripple grows from the pressed size to 1.7 times it and fades out, easing out over
    // 0.55 s.
    static double progress(double seconds) { return TimingCurve::easeOut().progress(seconds / 0.55); }
};

TEST_F(TouchIndicatorOverlayX11Test, ATapLeavesARippleThatGrowsFromThePressedSizeAndFadesOut) {
    setLook(false);
    const QColor red(255, 0, 0), white(255, 255, 255);
    const QPoint tap = tapAt(onScreen(0.25, 0.25));
    // Radius 13.5 points at first; 5 points inside that is the disc, 2.5 points outside
    // is not.
    const QPoint inside = tap + QPoint(0, -int(diameter / 2 - 5));
    const QPoint beyond = tap + QPoint(0, -int(diameter / 2 + 2.5));
    expectShows(tap, tinted(red, white, 1));
    expectShows(inside, tinted(red, white, 1));
    expectShows(beyond, red);

    // Halfway through its time it has grown past that point, ring included (1.5 points
    // scaled with it), and faded.
    executor.advance(275ms);
    const double p = progress(0.275);
    const double scale = 1 + 0.7 * p;
    ASSERT_GT(diameter / 2 * scale - 1.5 * scale, diameter / 2 + 3.5);
    expectShows(tap, tinted(red, white, 1 - p));
    expectShows(beyond, tinted(red, white, 1 - p));

    // Faded out by 0.55 s, gone from the model by 0.65 s.
    executor.advance(275ms);
    expectShows(tap, red);
    EXPECT_EQ(canvas->touches().ripples.get().size(), 1u);
    executor.advance(100ms);
    EXPECT_TRUE(canvas->touches().ripples.get().empty());
    expectShows(beyond, red);
}

TEST_F(TouchIndicatorOverlayX11Test, TheRippleTurnsBlackOverALightPictureAndBackToWhiteAsTheLuminanceFollows) {
    setLook(true);
    const QColor white(255, 255, 255), blue(0, 0, 255), black(0, 0, 0);
    // Over the white quadrant a white ripple would not show: it turns black within 0.25 s.
    const QPoint light = tapAt(onScreen(0.75, 0.75));
    EXPECT_DOUBLE_EQ(*canvas->touches().backgroundLuminance.get(), 1.0);
    executor.advance(300ms);
    expectShows(light, tinted(white, black, 1 - progress(0.3)));
    executor.advance(500ms);

    // Over blue the luminance follows by 35 %: 1 + (0.0722 − 1) × 0.35 = 0.675, far
    // enough from white's luma for the chosen white.
    const QPoint dark = tapAt(onScreen(0.25, 0.75));
    EXPECT_NEAR(*canvas->touches().backgroundLuminance.get(), 1 + (0.0722 - 1) * 0.35, 0.01);
    executor.advance(300ms);
    expectShows(dark, tinted(blue, white, 1 - progress(0.3)));
}

}  // namespace
}  // namespace mirovan
