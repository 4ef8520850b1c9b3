#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "fakes/SolidFrame.h"
#include "fakes/X11TestInput.h"
#include "presenting/FloatingPhoneView.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/PhoneWindow.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "stage/canvas/HoverTracker.h"
#include "stage/canvas/TouchIndicatorOverlay.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;
using x11test::xdotool;

// The floating phone draws the pointer itself: over a streaming phone the mouse becomes
// the hover circle, a tap leaves a ripple, and the cursor hides while it is over the phone.
class FloatingPhoneViewX11Test : public presentingtest::PresentationFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        Appearance look = appearance.value();
        look.touchStyle = TouchStyle::ring;
        look.touchColor = {1, 1, 1, 1};
        look.adaptsTouchColor = true;
        appearance.setValue(look);
        device.videoSize = Size{64, 36 * 4};
        device.frameHub().publish(test::solidFrame(255, 255, 255), 0);
        device.state = DeviceViewerModel::State::streaming("Pixel");
        stage.floatPhone();
        ASSERT_EQ(stage.mode.get(), PresentationMode::floating);
        window = &presentation.floatingController()->window();
        view = &presentation.floatingController()->view();
        ASSERT_TRUE(pumpUntil([&] { return window->isVisible() && window->windowHandle()->isExposed(); }));
    }

    static QColor screenPixel(QPoint point) {
        return QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
    }
    static void moveTo(QPoint global) {
        xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    }

    StageModel stage{services()};
    PresentationController presentation{stage};
    PhoneWindow* window = nullptr;
    FloatingPhoneView* view = nullptr;
};

TEST_F(FloatingPhoneViewX11Test, TheMouseOverThePhoneIsDrawnAsTheHoverCircleInPlaceOfTheCursor) {
    const QPoint centre = view->mapToGlobal(view->rect().center());
    moveTo(centre);
    ASSERT_TRUE(pumpUntil([&] { return view->touchLayer().touches().hover.get().has_value(); }));
    EXPECT_NEAR(view->touchLayer().touches().hover.get()->x, 0.5, 0.02);
    EXPECT_NEAR(view->touchLayer().touches().hover.get()->y, 0.5, 0.02);
    EXPECT_TRUE(view->touchLayer().hoverTracker()->isCursorHidden());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

    // White on a white picture would not show: the hover circle turns black within
    // 0.25 s, filled at 0.75.
    executor.advance(300ms);
    EXPECT_TRUE(pumpUntil([&] { return screenPixel(centre).red() < 90; })) << screenPixel(centre).name().toStdString();
    EXPECT_NEAR(screenPixel(centre).red(), 255 * 0.25, 6);

    // A tap leaves one ripple, gone 0.65 s later.
    xdotool({"click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return view->touchLayer().touches().ripples.get().size() == 1; }));
    executor.advance(650ms);
    EXPECT_TRUE(view->touchLayer().touches().ripples.get().empty());

    // A finger on the phone's own screen moves the indicators as well.
    device.physicalTouches.notify({PointerEvent::Kind::down, Point{0.2, 0.8}});
    EXPECT_EQ(view->touchLayer().touches().finger.get(), (Point{0.2, 0.8}));
    device.physicalTouches.notify({PointerEvent::Kind::up, Point{0.2, 0.8}});
    EXPECT_EQ(view->touchLayer().touches().ripples.get().size(), 1u);

    // Off the window the circle goes and the cursor comes back.
    moveTo(window->geometry().bottomRight() + QPoint(60, 60));
    EXPECT_TRUE(pumpUntil([&] { return !view->touchLayer().touches().hover.get(); }));
    EXPECT_FALSE(view->touchLayer().hoverTracker()->isCursorHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace mirovan
