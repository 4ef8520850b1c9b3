#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "fakes/TestApplication.h"
#include "ui/OnScreen.h"
#include "ui/Popover.h"

namespace mirovan {
namespace {

TEST(OnScreen, ARectangleIsMovedInsideWithoutBeingResized) {
    const QRect area(0, 0, 1920, 1040);
    struct Case {
        QRect wanted;
        QPoint topLeft;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100}},  // already inside
        {{1800, 100, 300, 200}, {1620, 100}},  // past the right edge
        {{-50, 900, 300, 200}, {0, 840}},  // past the left and bottom edges
        {{100, 100, 400, 1400}, {100, 0}},  // taller than the area: its top stays on it
        {{1700, -30, 2100, 100}, {0, 0}},  // wider than the area
    };
    for (const Case& test : cases) {
        const QRect kept = keptInside(test.wanted, area);
        EXPECT_EQ(kept.topLeft(), test.topLeft) << test.wanted.x() << "," << test.wanted.y();
        EXPECT_EQ(kept.size(), test.wanted.size());
    }
}

// A popover whose anchor sits at the bottom of the screen opens above it, whole.
// On a real display: the offscreen platform shifts popups by a frame it makes up.
TEST(OnScreenX11, APopoverBelowAnAnchorAtTheScreensFootStaysOnTheScreen) {
    apptest::ensureApplication();
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server (runs in OnScreenX11)";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(area.right() - 60, area.bottom() - 30, 60, 30);
    window.show();
    Popover popover;
    popover.setFixedSize(240, 180);
    popover.showBelow(&window);
    const QRect shown = popover.frameGeometry();
    EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_LT(shown.bottom(), window.geometry().top());
}

}  // namespace
}  // namespace mirovan
