#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <thread>

#include "fakes/TestApplication.h"
#include "fakes/SolidFrame.h"
#include "fakes/X11TestInput.h"
#include "media/scene/paint/WebcamBubblePainter.h"
#include "model/look/AppearanceSettings.h"
#include "model/project/webcam/WebcamBubbleGestures.h"
#include "model/project/webcam/WebcamShape.h"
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
    int made = 0;
    std::vector<CameraDevice> cameras() override { return {{"fake", "Fake Camera"}}; }
    std::unique_ptr<MicrophoneCapture> makeMicrophone() override { return nullptr; }
    std::unique_ptr<CameraCapture> makeCamera(const std::string&) override {
        auto camera = std::make_unique<FakeCamera>();
        running = camera.get();
        ++made;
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

// The camera opens once the choice has rested 0.4 s; its first picture fades in over the
// dark placeholder in a quarter second.
TEST_F(StageWebcamBubbleTest, ShowsTheCamerasPictureCutToTheBubble) {
    ASSERT_TRUE(bubble.isVisible());
    EXPECT_TRUE(bubble.isRunningCamera());
    executor.advance(std::chrono::milliseconds(390));
    EXPECT_EQ(cameras.made, 0);
    executor.advance(std::chrono::milliseconds(20));
    ASSERT_TRUE(cameras.running && cameras.running->onFrame);
    EXPECT_NEAR(bubble.frame().height(), 180, 0.5);
    EXPECT_NEAR(bubble.frame().center().x(), 400, 0.5);
    std::thread camera([&] { cameras.running->onFrame(solidFrame(255, 0, 0), 0); });
    camera.join();
    ASSERT_TRUE(executor.runUntil([&] { return bubble.hasPicture(); }));
    const auto middleOf = [&](const QImage& shot) {
        return shot.pixelColor((bubble.frame().center() - QPointF(bubble.pos())).toPoint() * shot.devicePixelRatio());
    };
    // The placeholder is black at 60 %, over the stage's own background.
    const QColor first = middleOf(bubble.grab().toImage());
    EXPECT_LT(first.red(), 140);
    executor.advance(std::chrono::milliseconds(125));
    const QColor half = middleOf(bubble.grab().toImage());
    EXPECT_GT(half.red(), first.red() + 40);
    EXPECT_LT(half.red(), 240);
    executor.advance(std::chrono::milliseconds(130));
    const QImage shot = bubble.grab().toImage();
    EXPECT_EQ(middleOf(shot), QColor(255, 0, 0));
    // Outside the circle, in the frame's corner, the camera's picture is cut away.
    const QPoint corner = (bubble.frame().topLeft() - QPointF(bubble.pos()) + QPointF(3, 3)).toPoint();
    EXPECT_NE(shot.pixelColor(corner * shot.devicePixelRatio()), QColor(255, 0, 0));

    // A hidden stage (the phone floats) leaves the camera to the floating bubble.
    stage.hide();
    EXPECT_FALSE(bubble.isRunningCamera());
    stage.show();
    EXPECT_TRUE(bubble.isRunningCamera());
    const int opened = cameras.made;
    executor.advance(WebcamPreview::settleDelay);
    EXPECT_EQ(cameras.made, opened + 1);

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

// On screen the bubble's soft shadows are the live chrome's own, lighter than a
// recording's: what the stage draws under the bubble is the painter with those values.
TEST_F(StageWebcamBubbleTest, TheShadowUnderTheBubbleIsTheLiveChromesOwn) {
    settings.update([](Appearance& look) { look.webcam.hasShadow = true; });
    executor.advance(WebcamPreview::settleDelay);
    ASSERT_TRUE(cameras.running && cameras.running->onFrame);
    std::thread camera([&] { cameras.running->onFrame(solidFrame(255, 0, 0), 0); });
    camera.join();
    ASSERT_TRUE(executor.runUntil([&] { return bubble.hasPicture(); }));
    executor.advance(WebcamPreview::fadeInDuration);

    QImage drawn(bubble.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    bubble.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto offline = [&](WebcamShadows shadows) {
        QImage image(bubble.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-QPointF(bubble.pos()));
        const Appearance& look = settings.value();
        WebcamPose pose;
        pose.rect = WebcamBubbleGestures::drawnRect(look.webcam, 1, {800, 600});
        pose.roundness = WebcamShapes::roundness(look.webcam.shape);
        QImage red(4, 4, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::red);
        paintWebcamBubble(painter, red, pose, look.webcam, QSize(800, 600), 0, shadows);
        return image;
    };
    // Just under the bubble, in the middle, where both shadows fall.
    const QPoint under = (QPointF(bubble.frame().center().x(), bubble.frame().bottom() + 6) - QPointF(bubble.pos())).toPoint();
    const QColor live = offline(WebcamShadows::onScreen()).pixelColor(under);
    const QColor recorded = offline(WebcamShadows{}).pixelColor(under);
    EXPECT_LT(live.red(), 250);  // a shadow is there
    EXPECT_GE(live.red() - recorded.red(), 2);
    EXPECT_LE(std::abs(drawn.pixelColor(under).red() - live.red()), 1);
}

// The release of a drag can go elsewhere: here the stage goes away while the button is
// down and the release reaches no window of ours. Back on screen, the bubble stays where
// the drag left it instead of following the bare pointer.
TEST_F(StageWebcamBubbleTest, ADragWhoseReleaseIsLostEndsWhereItWas) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
    using x11test::pumpUntil;
    using x11test::xdotool;
    ASSERT_TRUE(pumpUntil([&] { return stage.windowHandle() && stage.windowHandle()->isExposed(); }));
    const QPoint middle = bubble.mapToGlobal((bubble.frame().center() - QPointF(bubble.pos())).toPoint());
    const auto moveTo = [](QPoint at) { xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}); };
    moveTo(middle);
    ASSERT_TRUE(pumpUntil([&] { return bubble.isActive(); }));
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 6; ++step)
        moveTo(middle - QPoint(10 * step, 5 * step));
    ASSERT_TRUE(pumpUntil([&] { return center().x < 0.45; })) << center().x;

    stage.hide();
    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    xdotool({"mouseup", "1"});
    stage.show();
    ASSERT_TRUE(pumpUntil([&] { return stage.windowHandle()->isExposed(); }));
    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    const Point rested = center();

    for (int step = 1; step <= 6; ++step)
        moveTo(middle + QPoint(25 * step, 20 * step));
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(center(), rested);
    EXPECT_EQ(bubble.settingsPopover(), nullptr);
}

}  // namespace
}  // namespace mirovan
