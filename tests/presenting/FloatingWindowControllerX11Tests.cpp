/*
 * Drives the floating phone's window through an X server: xdotool sends pointer and key input, and
 * the tests read back geometry, screen pixels, the presentation mode and the stored length. Both
 * tests float the phone and wait until its window is exposed before sending anything. Input comes
 * back as events through the server, so its effects are awaited with pumpUntil rather than read
 * straight after the call. The first test is one chain, in which later steps start from the
 * position and length that earlier ones left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

#include "fakes/X11TestInput.h"
#include "presenting/FloatingControlPanel.h"
#include "presenting/FloatingPhoneGeometry.h"
#include "presenting/FloatingPhoneView.h"
#include "presenting/FloatingSurface.h"
#include "presenting/FloatingWindowOutline.h"
#include "presenting/PhoneWindow.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "presenting/PresentingX11Fixture.h"
#include "ui/GlassControlBar.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;
using x11test::xdotool;

using presentingtest::at;
using presentingtest::PressCounter;

// Multiplies before dividing, so the last step lands exactly on the target: a drag by (-80, 40)
// passes (-20, 10), (-40, 20) and (-60, 30) first. It returns once the input is sent, so the
// caller has to wait for the window to follow.
void dragBy(QPoint from, QPoint by) {
    xdotool(at(from));
    xdotool({"mousedown", "1"});
    // In steps, as a hand moves.
    for (int step = 1; step <= 4; ++step)
        xdotool(at(from + by * step / 4));
    xdotool({"mouseup", "1"});
}

// The window named below fills the primary screen and is exposed before any test floats the phone,
// so whatever the floating window leaves clear shows it and whatever it lets through is counted in
// its presses.
class FloatingWindowControllerX11Test : public presentingtest::PresentationFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        below.setGeometry(QGuiApplication::primaryScreen()->geometry());
        below.show();
        ASSERT_TRUE(pumpUntil([&] { return below.isVisible() && below.windowHandle()->isExposed(); }));
    }

    // Window 0 means the whole screen, so this reads what is really displayed at the point,
    // whichever window drew it.
    static QColor screenPixel(QPoint point) {
        return QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
    }

    // 0 stands for no stored length; it cannot be mistaken for a real one, as clamped lengths
    // start at 320.
    double storedLength() const { return appearance.value().floatingScreenLength.value_or(0); }

    StageModel stage{services()};
    PresentationController presentation{stage};
    PressCounter below;
};

TEST_F(FloatingWindowControllerX11Test, TheBorderlessPhoneMovesResizesAndLetsClicksThroughItsMargin) {
    stage.floatPhone();
    ASSERT_EQ(stage.mode.get(), PresentationMode::floating);
    FloatingWindowController& floating = *presentation.floatingController();
    PhoneWindow& window = floating.window();
    ASSERT_TRUE(pumpUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    // With this variable set, a run that finds no compositor fails here instead of quietly taking
    // the shaped branch.
    if (qEnvironmentVariableIsSet("MIROVAN_TEST_COMPOSITED")) {
        ASSERT_TRUE(hasCompositingManager());
    }
    if (hasCompositingManager())
        EXPECT_TRUE(window.mask().isEmpty()) << "with a compositor the clear margin is drawn, not cut";
    else
        EXPECT_FALSE(window.mask().isEmpty()) << "without a compositor the window is cut to its surface";

    // Centred in the visible frame at the default length (0.84 × height − 13), clamped.
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    const double aspect = floating::phoneAspect(device.videoSize.get(), ResolvedFrame{});
    // On a visible frame 900 high the default is 0.84 × 900 − 13 = 743, below the 876 left after
    // taking off 24. With a 90-point margin at both ends the window is then at least 923 high,
    // more than the screen.
    const double length = floating::clampedLength(floating::defaultLength(visible.height()),
                                                  {visible.width() - 24.0, visible.height() - 24.0},
                                                  floating.metrics(), aspect);
    EXPECT_DOUBLE_EQ(floating.screenLength(), length);
    const Size size = floating::windowSize(floating.metrics(), length, aspect);
    EXPECT_EQ(window.size(), QSize(int(size.width), int(size.height)));
    // One point of slack, because centring rounds to whole points and QRect's centre is a whole
    // point too.
    EXPECT_LE(std::abs(window.geometry().center().x() - visible.center().x()), 1);

    // The clear margin (taller than the screen here, so beside the phone) shows the window
    // below and lets its click through; the phone's black screen covers it.
    const QPoint margin(window.geometry().left() + 20, window.geometry().center().y());
    // Without a stream the screen shows the stage's connection status over it, never the window below.
    EXPECT_TRUE(pumpUntil([&] {
        const QColor centre = screenPixel(window.geometry().center());
        return centre != QColor(0, 0, 255) && centre.alpha() == 255;
    })) << screenPixel(window.geometry().center()).name().toStdString();
    // Read only after the phone's centre has been drawn, so blue here means a clear margin and not
    // a window still waiting for its first paint.
    EXPECT_EQ(screenPixel(margin), QColor(0, 0, 255)) << screenPixel(margin).name().toStdString();
    xdotool(at(margin));
    xdotool({"click", "1"});
    EXPECT_TRUE(pumpUntil([&] { return below.presses == 1; }));

    // The ring around the phone moves the window.
    const QRect before = window.geometry();
    const QRectF canvas = QRectF(before).adjusted(floating::kMargin, floating::kMargin, -floating::kMargin,
                                                  -floating::kMargin);
    // 8 points outside the canvas is halfway across the 16-point surface around it, clear of both
    // the screen and the click-through margin.
    dragBy(QPoint(int(canvas.left()) - 8, int(canvas.center().y())), QPoint(-80, 40));
    EXPECT_TRUE(pumpUntil([&] { return window.pos() == before.topLeft() + QPoint(-80, 40); }))
        << window.pos().x() << "," << window.pos().y();
    // Still the one press from the margin: the ring kept the drag's press for itself.
    EXPECT_EQ(below.presses, 1);

    // The bottom-right corner resizes with the top-left kept; the look learns the length
    // only once the button is up.
    EXPECT_EQ(storedLength(), 0);
    const QRect moved = window.geometry();
    // Inside the rounded surface, within reach of the canvas's corner.
    const QPoint corner(moved.right() - int(floating::kMargin) - 12, moved.bottom() - int(floating::kMargin) - 12);
    xdotool(at(corner));
    xdotool({"mousedown", "1"});
    xdotool(at(corner + QPoint(-30, -30)));
    xdotool(at(corner + QPoint(-60, -60)));
    // The length follows the mean of both axes: a 300 × 650 screen dragged by (-60, -60) comes to
    // 650 × (240/300 + 590/650) / 2 = 555. The first step of -30 already passes this threshold, so
    // the wait may end midway, and the checks below use the controller's current length instead of
    // a fixed number.
    ASSERT_TRUE(pumpUntil([&] { return floating.screenLength() < length - 20; }));
    EXPECT_EQ(storedLength(), 0);
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return storedLength() > 0; }));
    EXPECT_DOUBLE_EQ(storedLength(), floating.screenLength());
    EXPECT_TRUE(pumpUntil([&] { return window.pos() == moved.topLeft(); }));
    const Size shrunk = floating::windowSize(floating.metrics(), floating.screenLength(), aspect);
    EXPECT_TRUE(pumpUntil([&] { return window.size() == QSize(int(shrunk.width), int(shrunk.height)); }));
    // Cut to the outline of the size it came to, not of one it passed.
    if (!hasCompositingManager()) {
        EXPECT_EQ(window.mask(), floatingWindowRegion({QSizeF(window.size())}));
    }

    // The control panel's Bigger steps the length by 1.1 and keeps it.
    FloatingControlPanel& panel = floating.controlPanel();
    ASSERT_TRUE(pumpUntil([&] { return panel.isVisible(); }));
    const double beforeBigger = floating.screenLength();
    ControlBarButton& bigger = panel.biggerButton();
    xdotool(at(bigger.mapToGlobal(bigger.rect().center())));
    xdotool({"click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return floating.screenLength() > beforeBigger; }));
    EXPECT_NEAR(floating.screenLength(), beforeBigger * 1.1, 1e-6);
    // No button release to wait for here: a step from the panel is expected in the look as soon as
    // the length has changed.
    EXPECT_DOUBLE_EQ(storedLength(), floating.screenLength());
}

TEST_F(FloatingWindowControllerX11Test, TheMenuNamesTheControlsStateAndCtrlWEndsFloating) {
    stage.floatPhone();
    PhoneWindow& window = presentation.floatingController()->window();
    ASSERT_TRUE(pumpUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    const QRectF canvas = QRectF(window.geometry())
                              .adjusted(floating::kMargin, floating::kMargin, -floating::kMargin, -floating::kMargin);
    xdotool(at(QPoint(int(canvas.left()) - 8, int(canvas.center().y()))));
    xdotool({"click", "3"});
    QMenu* menu = nullptr;
    // The popup is found through the application, and only once the right click has made its way
    // through the server.
    ASSERT_TRUE(pumpUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    QStringList titles;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Stop Presenting", "Always on Top", "Hide Controls", "Quit Mirovan"}));
    menu->close();
    // An open popup takes the keyboard, so it has to be gone before the shortcuts are sent.
    // Closing it without a choice must leave the phone floating.
    ASSERT_TRUE(pumpUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(stage.mode.get(), PresentationMode::floating);

    window.activateWindow();
    // Activation is a request that a window manager may refuse or, where none runs, never answer;
    // after 2 s the X focus is set directly, since xdotool's keys go to the focused window.
    if (!pumpUntil([&] { return window.isActiveWindow(); }, 2s))
        xdotool({"windowfocus", "--sync", QString::number(window.winId())});
    ASSERT_TRUE(pumpUntil([&] { return window.isActiveWindow(); }));
    xdotool({"key", "ctrl+shift+w"});
    // The condition never holds, so this just handles events for 200 ms, giving a wrongly accepted
    // shortcut time to act before the mode is checked.
    pumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(stage.mode.get(), PresentationMode::floating);
    xdotool({"key", "ctrl+w"});
    EXPECT_TRUE(pumpUntil([&] { return stage.mode.get() == PresentationMode::stage; }));
    // The controller that window came from is no longer there, so the reference must not be used
    // past this point.
    EXPECT_EQ(presentation.floatingController(), nullptr);
}

}  // namespace
}  // namespace mirovan
