/*
 * Checks the keyboard art both through its geometry functions and through rendered pixels. Key
 * events change the playground, the art reads it when painting, and pointer moves travel the other
 * way, from the art into the playground's hover point. Pictures are taken through a helper that
 * paints twice, so that animated parts have reached their targets before a pixel is read.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/core/ManualExecutor.h"
#include "welcome/art/ArtPictures.h"
#include "welcome/art/WelcomeKeyboardPlayground.h"
#include "welcome/art/WelcomeKeysArt.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

using namespace arttest;

class WelcomeKeysArtTest : public ::testing::Test {
protected:
    // Declaration order matters: the playground is built on the clock and the art on the
    // playground.
    ManualExecutor clock;
    WelcomeKeyboardPlayground playground{clock};
    WelcomeKeysArt art{playground};

    // The art at `t`, its springs settled.
    QImage settled(double t) {
        // This picture is thrown away; it is painted five seconds early only so that the art's
        // springs see the current state and have time to settle.
        render(QSize(746, 310), [&](QPainter& painter) { art.paint(painter, WelcomeTheme::light(), t - 5); });
        return render(QSize(746, 310), [&](QPainter& painter) { art.paint(painter, WelcomeTheme::light(), t); });
    }
};

TEST_F(WelcomeKeysArtTest, TheZoomScalesThePhoneAboutTheAnchorInItsOwnBox) {
    // The numbers fit a 104 by 226 phone whose corner rests at (128, 14), with that offset scaled
    // too: 128 * 1.8 - 104 * 0.5 * 0.8 = 188.8 across, and 14 * 1.8 - 226 * 0.42 * 0.8 = -50.736
    // down.
    const QRectF zoomed = WelcomeKeysArt::phoneRect({0.5, 0.42}, 1.8, 0);
    EXPECT_NEAR(zoomed.x(), 188.8, 1e-9);
    EXPECT_NEAR(zoomed.y(), -50.736, 1e-9);
    EXPECT_NEAR(zoomed.width(), 187.2, 1e-9);
    EXPECT_NEAR(zoomed.height(), 406.8, 1e-9);
    // At scale 1 the anchor has no effect, so only the hiding moves the corner, from 14 to 40.
    EXPECT_EQ(WelcomeKeysArt::phoneRect({0.3, 0.9}, 1, 1).topLeft(), QPointF(128, 40)) << "hidden: 26 points down";

    // Still mode anchors at (0.5, 0.4): the zoomed phone's left edge lands at 188.8, so
    // its dark body shows where the plain phone showed its screen.
    const QPointF stage = WelcomeKeysArt::kMiniStage.topLeft();
    // Must be read before the key press below. The unzoomed phone spans 128 to 232, so 192.5 is
    // well inside it; zoomed, the same point is only 3.7 from the left edge.
    const QColor screenSide = pixelAt(settled(0), stage + QPointF(192.5, 127));
    playground.keyDown("z", true);
    const QImage still = settled(0);
    expectNear(pixelAt(still, stage + QPointF(192.5, 127)), QColor(11, 11, 12), 3, "the zoomed phone's body");
    EXPECT_GT(screenSide.red(), 150) << "unzoomed, the phone's warm screen is there";
    expectNear(pixelAt(still, stage + QPointF(150, 127)), pixelAt(settled(0), stage + QPointF(150, 127)), 0,
               "left of the phone, the backdrop");
}

TEST_F(WelcomeKeysArtTest, ThePointerDrivesTheFocusAndTheIdleDotDriftsWithinItsRange) {
    // The miniature starts at (40, 30) and the focus is a fraction of its size: 90 of 360 across
    // and 127 of 254 down.
    art.pointerMoved(QPointF(40 + 90, 30 + 127));
    ASSERT_TRUE(playground.hover.get());
    EXPECT_DOUBLE_EQ(playground.hover.get()->x, 0.25);
    EXPECT_DOUBLE_EQ(playground.hover.get()->y, 0.5);
    // A hover point is returned unchanged whatever the time; without one the focus follows the
    // idle drift.
    EXPECT_EQ(WelcomeKeysArt::focus(QPointF(0.25, 0.5), 3), QPointF(0.25, 0.5));
    art.pointerMoved(QPointF(420, 127));
    EXPECT_FALSE(playground.hover.get()) << "outside the miniature";
    double minX = 1, maxX = 0, minY = 1, maxY = 0;
    // The sweep is long and fine enough for both axes to come within 0.001 of their extremes: 0.5
    // ± 0.09 across and 0.42 ± 0.22 down.
    for (double t = 0; t < 200; t += 0.05) {
        const QPointF drift = WelcomeKeysArt::focus(std::nullopt, t);
        minX = std::min(minX, drift.x()), maxX = std::max(maxX, drift.x());
        minY = std::min(minY, drift.y()), maxY = std::max(maxY, drift.y());
    }
    EXPECT_NEAR(minX, 0.41, 1e-3);
    EXPECT_NEAR(maxX, 0.59, 1e-3);
    EXPECT_NEAR(minY, 0.20, 1e-3);
    EXPECT_NEAR(maxY, 0.64, 1e-3);
}

TEST_F(WelcomeKeysArtTest, OnlyTheRowWhoseKeysAreHeldLights) {
    // Samples the left border of a cap at the mid-height of its pressed face, which sits 1.5
    // lower. Indices count from 0, so row 1, cap 1 is read at (468.7, 111.5).
    const auto capBorder = [](const QImage& image, int row, int cap) {
        return pixelAt(image, QPointF(436 + 32 * cap + 0.7, 52 + 44 * row + 14 + 1.5));
    };
    playground.keyDown("z", true);  // ⇧Z
    const QImage shifted = settled(0);
    expectNear(capBorder(shifted, 1, 0), WelcomeTheme::accent(), 4, "row 2, the Shift cap");
    expectNear(capBorder(shifted, 1, 1), WelcomeTheme::accent(), 4, "row 2, the Z cap");
    EXPECT_GT(capBorder(shifted, 0, 0).green(), 200) << "row 1 stays dark for ⇧Z";
    // The release clears the lit caps but leaves the zoom on, so the dark second row below shows
    // that caps follow held keys and not the mode.
    playground.keyUp("z");
    playground.keyDown("h", false);
    const QImage hidden = settled(0);
    expectNear(capBorder(hidden, 2, 0), WelcomeTheme::accent(), 4, "row 3");
    EXPECT_GT(capBorder(hidden, 1, 0).green(), 200);
}

}  // namespace
}  // namespace mirovan
