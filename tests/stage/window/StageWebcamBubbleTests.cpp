#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <thread>

#include "fakes/TestApplication.h"
#include "fakes/SolidFrame.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/ManualExecutor.h"
#include "stage/window/StageCameraControls.h"
#include "stage/window/StageCameraPopover.h"
#include "stage/window/StageWebcamBubble.h"
#include <QComboBox>

namespace mirovan {
namespace {

struct FakeCamera : CameraCapture {
    OnFrame onFrame;
    void start(OnFrame handler) override { onFrame = std::move(handler); }
    void stop() override { onFrame = {}; }
};

struct FakeCameras : CaptureDevices {
    FakeCamera* running = nullptr;
    std::vector<CameraDevice> cameras() override { return {{"fake", "Fake Camera"}}; }
    std::unique_ptr<MicrophoneCapture> makeMicrophone() override { return nullptr; }
    std::unique_ptr<CameraCapture> makeCamera(const std::string&) override {
        auto camera = std::make_unique<FakeCamera>();
        running = camera.get();
        return camera;
    }
};

using test::solidFrame;

// A bubble over an 800 × 600 stage at (0, 0) of its parent, the look recording the camera.
struct StageWebcamBubbleTest : ::testing::Test {
    StageWebcamBubbleTest() {
        settings.update([](Appearance& look) {
            look.recordsWebcam = true;
            look.webcam.center = {0.5, 0.5};
            look.webcam.size = 0.3;
        });
        stage.resize(800, 600);
        bubble.place(QRectF(0, 0, 800, 600), 1);
        stage.show();
    }

    void mouse(QEvent::Type type, QPointF inStage, ulong time, Qt::MouseButtons buttons = Qt::LeftButton) {
        const QPointF local = inStage - QPointF(bubble.pos());
        QMouseEvent event(type, local, inStage, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(&bubble, &event);
    }
    // Presses at `from`, moves to `to` in ten steps 10 ms apart, rests `rest` ms, lets go.
    void drag(QPointF from, QPointF to, ulong rest) {
        mouse(QEvent::MouseButtonPress, from, 1000);
        for (int step = 1; step <= 10; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 10.0, 1000 + 10 * step);
        mouse(QEvent::MouseButtonRelease, to, 1100 + rest, Qt::NoButton);
    }
    Point center() const { return settings.value().webcam.center; }

    // The application comes before the widgets.
    bool hasApplication = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    AppearanceSettings settings{Appearance{}, [](const Appearance&) {}};
    FakeCameras cameras;
    QWidget stage;
    StageWebcamBubble bubble{settings, [this](const std::string& id) { return cameras.makeCamera(id); }, executor,
                             &stage};
};

TEST_F(StageWebcamBubbleTest, ShowsTheCamerasPictureCutToTheBubble) {
    ASSERT_TRUE(bubble.isVisible());
    ASSERT_TRUE(cameras.running && cameras.running->onFrame);
    EXPECT_NEAR(bubble.frame().height(), 180, 0.5);
    EXPECT_NEAR(bubble.frame().center().x(), 400, 0.5);
    std::thread camera([&] { cameras.running->onFrame(solidFrame(255, 0, 0), 0); });
    camera.join();
    ASSERT_TRUE(executor.runUntil([&] { return bubble.hasPicture(); }));
    const QImage shot = bubble.grab().toImage();
    const QPoint middle = (bubble.frame().center() - QPointF(bubble.pos())).toPoint() * shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(middle), QColor(255, 0, 0));
    // Outside the circle, in the frame's corner, the camera's picture is cut away.
    const QPoint corner = (bubble.frame().topLeft() - QPointF(bubble.pos()) + QPointF(3, 3)).toPoint();
    EXPECT_NE(shot.pixelColor(corner * shot.devicePixelRatio()), QColor(255, 0, 0));

    // A hidden stage (the phone floats) leaves the camera to the floating bubble.
    stage.hide();
    EXPECT_FALSE(bubble.isRunningCamera());
    stage.show();
    EXPECT_TRUE(bubble.isRunningCamera());

    settings.update([](Appearance& look) { look.recordsWebcam = false; });
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(bubble.isRunningCamera());
}

TEST_F(StageWebcamBubbleTest, DragsFollowThePointerAndAThrowEndsInACorner) {
    drag({400, 300}, {300, 250}, 200);  // rests before letting go: no throw
    EXPECT_NEAR(center().x, 0.375, 0.02);
    EXPECT_NEAR(center().y, 250 / 600.0, 0.02);

    const Point before = center();
    drag({300, 250}, {420, 330}, 0);  // let go while moving fast to the lower right
    EXPECT_GT(center().x, before.x + 0.3);
    EXPECT_GT(center().y, before.y + 0.3);
    WebcamBubble placed = settings.value().webcam;
    EXPECT_EQ(center(), placed.snappedCenter({12000, 8000}, {800, 600}));
}

TEST_F(StageWebcamBubbleTest, PullingTheDotResizesAndZoomShrinks) {
    const QPointF dot = bubble.dotCentre();
    // A bubble in the middle has its dot on the top-left corner, facing no nearer edge.
    EXPECT_NEAR(dot.x(), bubble.frame().left(), 0.5);
    EXPECT_NEAR(dot.y(), bubble.frame().top(), 0.5);
    drag(dot, dot + QPointF(-60, 0), 200);
    // Pulling the dot left, away from the bubble, grows it by 60 / 600 of the stage height.
    EXPECT_NEAR(settings.value().webcam.size, 0.4, 1e-9);

    const double height = bubble.frame().height();
    settings.update([](Appearance& look) { look.webcam.shrinksOnZoom = true; });
    bubble.place(QRectF(0, 0, 800, 600), 2);
    EXPECT_NEAR(bubble.frame().height(), 0.65 * height, 0.5);
    bubble.place(QRectF(0, 0, 800, 600), 1.5);
    EXPECT_NEAR(bubble.frame().height(), 0.825 * height, 0.5);
}

// A click opens the settings under the bubble; a drag does not. Hiding the camera
// there takes the bubble and its settings away.
TEST_F(StageWebcamBubbleTest, AClickOpensTheSettingsAndHideCameraClosesThem) {
    bubble.cameras = [] { return std::vector<CameraDevice>{{"fake", "Fake Camera"}}; };
    drag({400, 300}, {300, 250}, 200);
    EXPECT_EQ(bubble.settingsPopover(), nullptr);
    const QPointF middle = bubble.frame().center();
    mouse(QEvent::MouseButtonPress, middle, 5000);
    mouse(QEvent::MouseButtonRelease, middle, 5100, Qt::NoButton);
    StageCameraPopover* popover = bubble.settingsPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->controls().source().count(), 2);
    // It hangs below the bubble.
    EXPECT_GE(popover->y(), bubble.mapToGlobal(QPoint(0, bubble.height())).y() - 1);

    popover->hideCameraButton().click();
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(popover->isVisible());
    // Nothing opens while the bubble is away.
    bubble.showSettings();
    EXPECT_TRUE(bubble.settingsPopover() == nullptr || !bubble.settingsPopover()->isVisible());
}

}  // namespace
}  // namespace mirovan
