/*
 * Shows the presenter pill on a real X server, clicks it with real input and reads back what is
 * drawn on screen. Two clocks are at work: advancing the executor moves the pill's animation,
 * while pumpUntil() runs Qt's events until the X server has caught up. A check of geometry or
 * pixels therefore needs both steps, in that order.
 */
#include "presenting/PresenterPill.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "model/look/CameraSpring.h"
#include "presenting/PresenterPillController.h"
#include "presenting/PresenterPillPanel.h"
#include "presenting/PresenterShotsMenu.h"
#include "presenting/PresentingX11Fixture.h"
#include "ui/ChildrenOfType.h"
#include "ui/GlassControlBar.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using namespace presentingtest;
using x11test::pumpUntil;
using x11test::xdotool;

class PresenterPillX11Test : public PresentingX11Fixture {};

TEST_F(PresenterPillX11Test, ThePillReadsLightOnItsDarkCapsuleAndEveryButtonDrawsItsSymbol) {
    appearance.update([](Appearance& look) { look.shots[0] = Shot{1.5, {0.5, 0.5}, {}, 0.8}; });
    stage.presentInWindow();
    ASSERT_NE(presentation.presenterPill(), nullptr);
    PresenterPillPanel& panel = presentation.presenterPill()->panel();
    PresenterPill* pill = &presentation.presenterPill()->pill();
    // Pixels can be read from the screen only after the server has exposed the panel.
    ASSERT_TRUE(pumpUntil([&] { return exposed(panel); }));
    panel.raise();
    // The condition is never true, so this simply pumps events for the full 300 ms, giving the
    // raised panel time to be painted.
    pumpUntil([] { return false; }, 300ms);

    // "Presenting": light glyphs on the dark capsule.
    const QImage word = onScreen(pill->wordLabel());
    // The extremes start reversed, so the first pixel replaces both. The lightest must come from
    // the glyphs and the darkest from the capsule, which shows contrast without depending on the
    // exact font.
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < word.height(); ++y)
        for (int x = 0; x < word.width(); ++x) {
            lightest = std::max(lightest, luminance(word.pixelColor(x, y)));
            darkest = std::min(darkest, luminance(word.pixelColor(x, y)));
        }
    EXPECT_GT(lightest, 200);
    EXPECT_LT(darkest, 60);
    EXPECT_LT(luminance(word.pixelColor(0, 0)), 60) << "the capsule behind the text is dark";

    // The corner of the label holds no glyph, so it serves as the background colour that the
    // symbols below have to stand out from.
    const QColor capsule = word.pixelColor(0, 0);
    for (const ControlBarButton* button : {&pill->zoomButton(), &pill->phoneButton(), &pill->collapseButton()})
        EXPECT_GT(pixelsStandingOut(onScreen(*button), capsule, 100), 10) << button->toolTip().toStdString();
    EXPECT_GT(pixelsStandingOut(onScreen(pill->shotsMenu()), capsule, 100), 10) << "the shots menu's symbol";
    // The stop square is red.
    const QImage stop = onScreen(pill->stopButton());
    int red = 0;
    for (int y = 0; y < stop.height(); ++y)
        for (int x = 0; x < stop.width(); ++x) {
            const QColor pixel = stop.pixelColor(x, y);
            // Smoothed edges blend with the capsule, so a pixel counts as red within wide limits,
            // and more than 20 of them are needed for the square to count as drawn.
            if (pixel.red() > 180 && pixel.green() < 110 && pixel.blue() < 110)
                ++red;
        }
    EXPECT_GT(red, 20);

    // Real clicks: collapse leaves the dot and the time, the status brings the rest back,
    // and stop ends presenting.
    const int expandedWidth = panel.width();
    clickOn(pill->collapseButton());
    ASSERT_TRUE(pumpUntil([&] { return pill->isCollapsed(); }));
    // The collapse runs on the executor's clock, so it is advanced first; the panel's new width is
    // then awaited through the server.
    executor.advance(Seconds(1));
    EXPECT_TRUE(pumpUntil([&] { return panel.width() < expandedWidth; }));
    EXPECT_TRUE(pill->timeLabel().isVisible());
    EXPECT_FALSE(pill->wordLabel().isVisible());
    // Lets the panel's new position reach the server, so that the next click lands on the button
    // where it now is.
    pumpUntil([] { return false; }, 200ms);
    clickOn(pill->statusButton());
    ASSERT_TRUE(pumpUntil([&] { return !pill->isCollapsed(); }));
    executor.advance(Seconds(1));
    pumpUntil([] { return false; }, 200ms);
    clickOn(pill->stopButton());
    EXPECT_TRUE(pumpUntil([&] { return !stage.isPresentingInWindow.get(); }));
}

// The spring of the collapse read on the X server: the panel's width at each time is the
// spring's, its top edge and horizontal centre stay, and the capsule drawn ends where the
// bar does.
TEST_F(PresenterPillX11Test, CollapsingThePillSpringsItsWidthAboutItsCentre) {
    stage.presentInWindow();
    ASSERT_NE(presentation.presenterPill(), nullptr);
    PresenterPillPanel& panel = presentation.presenterPill()->panel();
    PresenterPill& pill = presentation.presenterPill()->pill();
    ASSERT_TRUE(pumpUntil([&] { return exposed(panel); }));
    panel.raise();
    pumpUntil([] { return false; }, 300ms);
    const QRect expanded = panel.geometry();
    const int from = pill.bar().width();

    clickOn(pill.collapseButton());
    ASSERT_TRUE(pumpUntil([&] { return pill.isCollapsed(); }));
    const int to = pill.restingBarWidth();
    // A shrink of more than 100 keeps the widths at the sampled frames far enough apart to tell
    // the spring's course from a jump.
    ASSERT_LT(to, from - 100);
    // Frames come every 1/60 s of the stage's clock; each check sits half a frame after one.
    double elapsed = 0;
    for (const int frame : {3, 9, 18, 28, 40}) {
        SCOPED_TRACE(frame);
        const double t = frame / 60.0;
        // Advances by the difference from the last check: frame 3 is checked at 3.5/60 s and frame
        // 9 at 9.5/60 s, so the second step is 6/60 s. Standing half a frame past the tick keeps
        // rounding from dropping or adding a frame.
        executor.advance(Seconds(t + 0.5 / 60 - elapsed));
        elapsed = t + 0.5 / 60;
        // The spring's progress runs from 0 at the full width to 1 at the resting width, so this
        // interpolates between them and rounds to whole pixels as the panel must.
        const int barWidth = int(std::lround(from + (to - from) * springProgress(t, 0.5, 0.85)));
        ASSERT_TRUE(pumpUntil([&] { return panel.geometry().width() == barWidth + 16; }))
            << panel.geometry().width() << " for " << barWidth + 16;
        EXPECT_EQ(panel.geometry().top(), expanded.top());
        EXPECT_LE(std::abs(2 * panel.geometry().center().x() - 2 * expanded.center().x()), 2);
        // The capsule's right end on screen: dark just inside the bar's end, the desktop beyond.
        pumpUntil([] { return false; }, 50ms);
        const QImage shown = onScreen(panel);
        const int middle = shown.height() / 2;
        // The bar starts 8 pixels into the panel, so its right end is at 8 + barWidth. Looking 3
        // pixels inside and 2 beyond allows for the smoothed edge, and the middle row avoids the
        // rounded corners.
        EXPECT_LT(luminance(shown.pixelColor(8 + barWidth - 3, middle)), 60);
        EXPECT_GT(shown.pixelColor(8 + barWidth + 2, middle).green(), 120);
    }
    executor.advance(Seconds(1));
    ASSERT_TRUE(pumpUntil([&] { return panel.geometry().width() == to + 16; }));
    EXPECT_EQ(pill.bar().width(), to);
    EXPECT_TRUE(pill.timeLabel().isVisible());
    // Moves the label's frame into the bar's coordinates, since its own position is relative to
    // its direct parent; the time must not be cut off by the shorter bar.
    const QRect time(pill.timeLabel().mapTo(&pill.bar(), QPoint(0, 0)), pill.timeLabel().size());
    EXPECT_TRUE(QRect(QPoint(0, 0), pill.bar().size()).contains(time));
}

}  // namespace
}  // namespace mirovan
