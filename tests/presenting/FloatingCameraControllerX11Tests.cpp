#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

#include "fakes/SolidFrame.h"
#include "fakes/X11TestInput.h"
#include "media/recording/RecordingFakes.h"
#include "media/scene/paint/WebcamBubblePainter.h"
#include "media/scene/paint/WebcamChrome.h"
#include "presenting/FloatingCameraController.h"
#include "presenting/FloatingCameraGeometry.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "presenting/PresentingX11Fixture.h"
#include "presenting/SavedPanelFrame.h"
#include "stage/window/StageCameraPopover.h"
#include "stage/window/WebcamPreviewView.h"

namespace mirovan {
namespace {

using x11test::xdotool;

using presentingtest::at;
using presentingtest::PressCounter;

class FloatingCameraControllerX11Test : public presentingtest::PresentationFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        below.setGeometry(QGuiApplication::primaryScreen()->geometry());
        below.show();
        ASSERT_TRUE(settle([&] { return below.windowHandle()->isExposed(); }));
        appearance.update([](Appearance& look) {
            look.recordsWebcam = true;
            look.webcam.shape = WebcamShape::circle;
            look.webcam.size = 0.26;
        });
    }

    StageModel::Services withCamera() {
        StageModel::Services services = this->services(cameras);
        services.settings = &settings;
        return services;
    }

    // Runs the event loop and the main executor, which takes the camera's pictures and
    // the look's changes.
    bool settle(const std::function<bool()>& done) {
        return x11test::pumpUntil([&] {
            executor.runUntilIdle();
            return done();
        });
    }

    FloatingCameraController& floatShown() {
        stage.floatPhone();
        FloatingCameraController* camera = presentation.floatingCamera();
        EXPECT_NE(camera, nullptr);
        EXPECT_TRUE(settle([&] { return camera->panel().isVisible() && camera->panel().windowHandle()->isExposed(); }));
        return *camera;
    }

    // Lets the settle delay pass and waits for the camera to run on the preview's thread.
    void openCamera(FloatingCameraController& camera) {
        executor.advance(WebcamPreviewView::settleDelay);
        camera.view().preview().waitForQueue();
    }

    static QColor screenPixel(QPoint point) {
        return QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
    }

    test::FakeCaptureDevices cameras;
    StageModel stage{withCamera()};
    PresentationController presentation{stage};
    PressCounter below;
};

TEST_F(FloatingCameraControllerX11Test, TheBubbleShowsTheCameraCutToItsCircleInTheBottomRightAndFollowsTheLook) {
    FloatingCameraController& camera = floatShown();
    CameraPanel& panel = camera.panel();
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel.geometry(), QRect(visible.right() + 1 - 296 - 24, visible.bottom() + 1 - 296 - 24, 296, 296));

    openCamera(camera);  // the camera opens once the choice has rested
    ASSERT_TRUE(cameras.sendFrame(test::solidFrame(255, 0, 0), 0));
    ASSERT_TRUE(settle([&] { return camera.view().hasPicture(); }));
    executor.advance(WebcamPreviewView::fadeInDuration);
    // A 200-point circle centred in the panel: red within its radius, the window below
    // beyond it, also inside the bubble's square.
    const QPoint centre = panel.geometry().topLeft() + QPoint(148, 148);
    const auto diagonal = [&](double radius) {
        return centre + QPoint(int(std::lround(radius / std::sqrt(2.0))), int(std::lround(radius / std::sqrt(2.0))));
    };
    EXPECT_TRUE(settle([&] { return screenPixel(centre) == QColor(255, 0, 0); })) << screenPixel(centre).name().toStdString();
    EXPECT_EQ(screenPixel(diagonal(92)), QColor(255, 0, 0));
    EXPECT_EQ(screenPixel(diagonal(110)), QColor(0, 0, 255));
    // Once the fade is over, a circle is not redrawn over time.
    EXPECT_TRUE(settle([&] { return !camera.view().isAnimating(); }));

    // Another shape resizes the panel around its centre.
    appearance.update([](Appearance& look) { look.webcam.shape = WebcamShape::pill; });
    ASSERT_TRUE(settle([&] { return panel.width() == 452; }));
    EXPECT_EQ(panel.height(), 296);
    const QPointF middle = QRectF(panel.geometry()).center() - QPointF(centre);
    EXPECT_LE(std::abs(middle.x()), 1);
    EXPECT_LE(std::abs(middle.y()), 0.5);

    // The camera goes with the webcam and comes back at its place without the focus.
    const QRect place = panel.geometry();
    appearance.update([](Appearance& look) { look.recordsWebcam = false; });
    ASSERT_TRUE(settle([&] { return !panel.isVisible(); }));
    camera.view().preview().waitForQueue();
    EXPECT_FALSE(cameras.sendFrame(test::solidFrame(255, 0, 0), 0)) << "the camera stops with the panel";
    appearance.update([](Appearance& look) { look.recordsWebcam = true; });
    ASSERT_TRUE(settle([&] { return panel.isVisible(); }));
    EXPECT_EQ(panel.geometry(), place);
    EXPECT_NE(QApplication::activeWindow(), &panel);
    openCamera(camera);
    EXPECT_TRUE(cameras.sendFrame(test::solidFrame(0, 255, 0), 0));

    // Only the bubble shape moves over time.
    appearance.update([](Appearance& look) { look.webcam.shape = WebcamShape::bubble; });
    EXPECT_TRUE(settle([&] { return camera.view().isAnimating(); }));

    stage.stopFloating();
    EXPECT_EQ(presentation.floatingCamera(), nullptr);
    EXPECT_FALSE(cameras.sendFrame(test::solidFrame(255, 0, 0), 0));
}

TEST_F(FloatingCameraControllerX11Test,
       ADragMovesThePanelAClickOpensTheSettingsBesideItAndTheNextFloatingComesBackThere) {
    FloatingCameraController& camera = floatShown();
    CameraPanel& panel = camera.panel();
    const QRect start = panel.geometry();
    const QPoint centre = start.topLeft() + QPoint(148, 148);

    // Outside the circle the press reaches the window below.
    xdotool(at(start.topLeft() + QPoint(52, 52)));
    xdotool({"click", "1"});
    EXPECT_TRUE(settle([&] { return below.presses == 1; }));

    xdotool(at(centre));
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
        xdotool(at(centre + QPoint(-600, -100) * step / 4));
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(settle([&] { return panel.pos() == start.topLeft() + QPoint(-600, -100); }))
        << panel.pos().x() << "," << panel.pos().y();
    EXPECT_EQ(camera.view().settingsPopover(), nullptr) << "a drag is no click";

    // The pointer rests on the bubble's centre, where the drag left it.
    xdotool({"click", "1"});
    ASSERT_TRUE(settle([&] { return camera.view().settingsPopover() && camera.view().settingsPopover()->isVisible(); }));
    EXPECT_GE(camera.view().settingsPopover()->geometry().left(), panel.geometry().left() + 248)
        << "beside the bubble, after its trailing edge";
    EXPECT_EQ(below.presses, 1);
    camera.view().settingsPopover()->hideCamera();
    ASSERT_TRUE(settle([&] {
        StageCameraPopover* popover = camera.view().settingsPopover();
        return !panel.isVisible() && (!popover || !popover->isVisible());
    }));

    const QRect moved = panel.geometry();
    stage.stopFloating();
    EXPECT_EQ(floating::parsePanelFrame(settings.stringValue(FloatingCameraController::kFrameKey)),
              (Rect{{double(moved.x()), double(moved.y())}, {296, 296}}));
    appearance.update([](Appearance& look) { look.recordsWebcam = true; });
    EXPECT_EQ(floatShown().panel().geometry(), moved);
}

// The floating bubble wears the live chrome: its first picture fades in over the dark
// stand-in in a quarter second, and its soft shadows are the on-screen ones (0.14 and
// 0.22 of black), not a recording's.
TEST_F(FloatingCameraControllerX11Test, TheFirstPictureFadesInAndTheShadowIsTheLiveChromes) {
    appearance.update([](Appearance& look) { look.webcam.hasShadow = true; });
    FloatingCameraController& camera = floatShown();
    FloatingCameraView& view = camera.view();
    openCamera(camera);
    ASSERT_TRUE(cameras.sendFrame(test::solidFrame(255, 0, 0), 0));
    ASSERT_TRUE(settle([&] { return view.hasPicture(); }));
    EXPECT_TRUE(view.isAnimating()) << "the fade redraws the circle";
    const auto drawn = [&] {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QRectF bubble = view.bubbleRect();
    const QPoint middle = bubble.center().toPoint();
    const QColor first = drawn().pixelColor(middle);
    EXPECT_LT(first.red(), 140);
    executor.advance(WebcamPreviewView::fadeInDuration / 2);
    const QColor half = drawn().pixelColor(middle);
    EXPECT_GT(half.red(), first.red() + 40);
    EXPECT_LT(half.red(), 240);
    executor.advance(WebcamPreviewView::fadeInDuration / 2);
    const QImage shown = drawn();
    EXPECT_EQ(shown.pixelColor(middle), QColor(255, 0, 0));
    EXPECT_TRUE(settle([&] { return !view.isAnimating(); }));

    // The chrome's shadow under a 200-point circle: the tight one 2.4 points wide and 1.2
    // down, the wide one 18 points wide and 10 down, drawn as the painter draws them.
    const WebcamChrome chrome{appearance.value().webcam, std::min(bubble.width(), bubble.height())};
    EXPECT_DOUBLE_EQ(chrome.shadow().first().blurRadius, 2.4);
    EXPECT_DOUBLE_EQ(chrome.shadow().second().offsetY, 10);
    const auto offline = [&](WebcamShadows shadows) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        WebcamPose pose;
        pose.rect = {{bubble.x() / view.width(), bubble.y() / view.height()},
                     {bubble.width() / view.width(), bubble.height() / view.height()}};
        QImage red(4, 4, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::red);
        paintWebcamBubble(painter, red, pose, appearance.value().webcam, view.size(), 0, shadows);
        return image;
    };
    const QPoint under(middle.x(), int(bubble.bottom()) + 8);
    const QColor live = offline(chrome.shadow().strengths()).pixelColor(under);
    const QColor recorded = offline(WebcamShadows{}).pixelColor(under);
    EXPECT_LT(live.red(), 250);  // a shadow is there
    EXPECT_GE(live.red() - recorded.red(), 2);
    EXPECT_LE(std::abs(shown.pixelColor(under).red() - live.red()), 1);
}

}  // namespace
}  // namespace mirovan
