#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <atomic>
#include <thread>

#include "fakes/SolidFrame.h"
#include "fakes/TestApplication.h"
#include "fakes/X11TestInput.h"
#include "media/recording/CaptureError.h"
#include "media/scene/paint/WebcamBubblePainter.h"
#include "media/scene/paint/WebcamChrome.h"
#include "model/look/AppearanceSettings.h"
#include "model/look/CameraSpring.h"
#include "model/project/webcam/WebcamBubbleGestures.h"
#include "model/project/webcam/WebcamShape.h"
#include "platform/core/ManualExecutor.h"
#include "stage/window/StageCameraControls.h"
#include "stage/window/StageCameraPopover.h"
#include "stage/window/StageWebcamBubble.h"
#include "ui/ResizeDot.h"
#include "ui/WebcamSelectionRing.h"

namespace mirovan {
namespace {

struct FakeCamera : CameraCapture {
    std::atomic<bool>* failsToOpen = nullptr;
    OnFrame onFrame;
    void start(OnFrame handler) override {
        if (failsToOpen && *failsToOpen)
            throw CaptureError(CaptureError::Kind::cameraUnavailable);
        onFrame = std::move(handler);
    }
    void stop() override { onFrame = {}; }
};

// Cameras are made and started on the preview's own thread.
struct FakeCameras : CaptureDevices {
    std::atomic<FakeCamera*> running = nullptr;
    std::atomic<int> made = 0;
    std::atomic<bool> failsToOpen = false;
    std::atomic<bool> isUnplugged = false;
    std::vector<CameraDevice> cameras() override { return {{"fake", "Fake Camera"}}; }
    std::unique_ptr<MicrophoneCapture> makeMicrophone() override { return nullptr; }
    std::unique_ptr<CameraCapture> makeCamera(const std::string&) override {
        if (isUnplugged)
            return nullptr;
        auto camera = std::make_unique<FakeCamera>();
        camera->failsToOpen = &failsToOpen;
        running = camera.get();
        ++made;
        return camera;
    }
};

using test::solidFrame;
using x11test::pumpUntil;
using x11test::xdotool;

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void moveTo(QPoint at) { xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}); }

void rest(std::chrono::milliseconds time) {
    pumpUntil([] { return false; }, time);
}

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

    // `inStage` in the stage's coordinates, sent to `target` (the bubble or one of its parts).
    void mouse(QWidget& target, QEvent::Type type, QPointF inStage, ulong time,
               Qt::MouseButtons buttons = Qt::LeftButton) {
        const QPointF local = inStage - QPointF(target.mapTo(&stage, QPoint(0, 0)));
        QMouseEvent event(type, local, inStage, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(&target, &event);
    }
    // Presses at `from`, moves to `to` in ten steps 10 ms apart, rests `rest` ms, lets go.
    void drag(QWidget& target, QPointF from, QPointF to, ulong rest) {
        mouse(target, QEvent::MouseButtonPress, from, 1000);
        for (int step = 1; step <= 10; ++step)
            mouse(target, QEvent::MouseMove, from + (to - from) * step / 10.0, 1000 + 10 * step);
        mouse(target, QEvent::MouseButtonRelease, to, 1100 + rest, Qt::NoButton);
    }
    void drag(QPointF from, QPointF to, ulong rest) { drag(bubble, from, to, rest); }
    Point center() const { return settings.value().webcam.center; }
    QPoint globalOf(QPointF inStage) const { return stage.mapToGlobal(inStage.toPoint()); }

    // Lets the settle delay pass and waits for the camera to run on its thread.
    FakeCamera* openCamera() {
        executor.advance(WebcamPreviewView::settleDelay);
        bubble.preview().waitForQueue();
        return cameras.running;
    }
    void sendPicture(FakeCamera& camera, uint8_t red, uint8_t green, uint8_t blue) {
        std::thread thread([&] { camera.onFrame(solidFrame(red, green, blue), 0); });
        thread.join();
    }
    QColor middlePixel() {
        const QImage shot = bubble.grab().toImage();
        return shot.pixelColor((bubble.frame().center() - QPointF(bubble.pos())).toPoint() * shot.devicePixelRatio());
    }
    bool exposed() {
        return pumpUntil([&] { return stage.windowHandle() && stage.windowHandle()->isExposed(); });
    }

    // The application comes before the widgets.
    bool hasApplication = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    AppearanceSettings settings{Appearance{}, [](const Appearance&) {}};
    Observed<bool> settingsRequest{false};
    FakeCameras cameras;
    QWidget stage;
    StageWebcamBubble bubble{settings, settingsRequest,
                             [this](const std::string& id) { return cameras.makeCamera(id); }, executor, &stage};
};

// The camera opens once the choice has rested 0.4 s; its first picture fades in over the
// dark placeholder in a quarter second.
TEST_F(StageWebcamBubbleTest, ShowsTheCamerasPictureCutToTheBubble) {
    ASSERT_TRUE(bubble.isVisible());
    EXPECT_TRUE(bubble.isRunningCamera());
    executor.advance(std::chrono::milliseconds(390));
    bubble.preview().waitForQueue();
    EXPECT_EQ(cameras.made, 0);
    FakeCamera* camera = openCamera();
    ASSERT_TRUE(camera && camera->onFrame);
    EXPECT_NEAR(bubble.frame().height(), 180, 0.5);
    EXPECT_NEAR(bubble.frame().center().x(), 400, 0.5);
    sendPicture(*camera, 255, 0, 0);
    ASSERT_TRUE(executor.runUntil([&] { return bubble.hasPicture(); }));
    // The placeholder is black at 60 %, over the stage's own background.
    const QColor first = middlePixel();
    EXPECT_LT(first.red(), 140);
    executor.advance(std::chrono::milliseconds(125));
    const QColor half = middlePixel();
    EXPECT_GT(half.red(), first.red() + 40);
    EXPECT_LT(half.red(), 240);
    executor.advance(std::chrono::milliseconds(130));
    EXPECT_EQ(middlePixel(), QColor(255, 0, 0));
    // Outside the circle, in the frame's corner, the camera's picture is cut away.
    const QImage shot = bubble.grab().toImage();
    const QPoint corner = (bubble.frame().topLeft() - QPointF(bubble.pos()) + QPointF(3, 3)).toPoint();
    EXPECT_NE(shot.pixelColor(corner * shot.devicePixelRatio()), QColor(255, 0, 0));

    // A hidden stage (the phone floats) leaves the camera to the floating bubble.
    stage.hide();
    EXPECT_FALSE(bubble.isRunningCamera());
    stage.show();
    EXPECT_TRUE(bubble.isRunningCamera());
    const int opened = cameras.made;
    openCamera();
    EXPECT_EQ(cameras.made, opened + 1);

    settings.update([](Appearance& look) { look.recordsWebcam = false; });
    EXPECT_FALSE(bubble.isRunningCamera());
    executor.advance(Seconds(1.5));
    EXPECT_TRUE(pumpUntil([&] { return !bubble.isVisible(); }));
}

// Turning the camera on or off in the look brings the bubble in or out on a spring of
// 0.3 s (damping 0.85): it fades and scales about its centre from 0.6. Here the dark
// placeholder is measured over white: its width along the middle row and its centre.
TEST_F(StageWebcamBubbleTest, TurningTheCameraOnOrOffFadesAndScalesTheBubble) {
    const auto drawn = [&] {
        QImage image(bubble.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        bubble.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // Counted where the row is at least half as dark as the centre, so a faint bubble is
    // measured as well as a whole one and its soft shadow is not.
    const auto darkWidth = [](const QImage& image) {
        const int row = image.height() / 2;
        const int limit = 255 - (255 - image.pixelColor(image.width() / 2, row).red()) / 2;
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, row).red() < limit) {
                first = first < 0 ? x : first;
                last = x;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    const auto centreDarkness = [](const QImage& image) {
        return 255 - image.pixelColor(image.width() / 2, image.height() / 2).red();
    };
    // The fixture turned the camera on: let the bubble come in first.
    executor.advance(Seconds(1.5));
    const QImage shown = drawn();
    const int fullWidth = darkWidth(shown);
    const int fullDarkness = centreDarkness(shown);
    ASSERT_GT(fullWidth, 150);
    ASSERT_GT(fullDarkness, 140);
    const auto expectAt = [&](double progress) {
        const QImage image = drawn();
        EXPECT_NEAR(darkWidth(image), fullWidth * (0.6 + 0.4 * progress), 2.5) << progress;
        EXPECT_NEAR(centreDarkness(image), fullDarkness * progress, 3) << progress;
        EXPECT_NEAR(bubble.transitionProgress(), progress, 1e-6);
    };
    const auto spring = [](double t) { return springProgress(t, 0.3, 0.85); };

    settings.update([](Appearance& look) { look.recordsWebcam = false; });
    EXPECT_TRUE(bubble.isVisible()) << "it goes out, not at once";
    executor.advance(Seconds(0.08));
    expectAt(1 - spring(0.08));
    executor.advance(Seconds(0.08));
    expectAt(1 - spring(0.16));
    // Going out, it takes no clicks.
    mouse(bubble, QEvent::MouseButtonPress, QPointF(400, 300), 1000);
    mouse(bubble, QEvent::MouseButtonRelease, QPointF(400, 300), 1050, Qt::NoButton);
    EXPECT_EQ(bubble.settingsPopover(), nullptr);
    executor.advance(Seconds(1.5));
    ASSERT_TRUE(pumpUntil([&] { return !bubble.isVisible(); }));

    settings.update([](Appearance& look) { look.recordsWebcam = true; });
    ASSERT_TRUE(pumpUntil([&] { return bubble.isVisible(); }));
    executor.advance(Seconds(0.05));
    expectAt(spring(0.05));
    executor.advance(Seconds(0.07));
    expectAt(spring(0.12));
    executor.advance(Seconds(1.5));
    EXPECT_EQ(darkWidth(drawn()), fullWidth);
    EXPECT_EQ(centreDarkness(drawn()), fullDarkness);
}

// A camera that is there but will not open (the account may not use it) leaves the dark
// placeholder with "Allow Camera"; once it opens, the button brings the picture.
TEST_F(StageWebcamBubbleTest, ACameraThatWillNotOpenOffersAllowCamera) {
    cameras.failsToOpen = true;
    openCamera();
    ASSERT_TRUE(executor.runUntil([&] { return !bubble.isAuthorized(); }));
    QPushButton& allow = bubble.allowCameraButton();
    EXPECT_TRUE(allow.isVisible());
    EXPECT_EQ(allow.text(), QStringLiteral("Allow Camera"));
    EXPECT_FALSE(bubble.isRunningCamera());
    const QRect button = allow.geometry().translated(bubble.pos());
    EXPECT_LE(std::abs(QPointF(button.center()).x() - bubble.frame().center().x()), 1);
    EXPECT_LE(button.width(), bubble.frame().width());
    // Black at 60 % over a white stage.
    QImage drawn(bubble.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    bubble.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPoint inside = (bubble.frame().center() - QPointF(bubble.pos()) + QPointF(0, 50)).toPoint();
    EXPECT_NEAR(drawn.pixelColor(inside).red(), 102, 2);

    cameras.failsToOpen = false;
    if (onX11()) {
        ASSERT_TRUE(exposed());
        moveTo(allow.mapToGlobal(allow.rect().center()));
        xdotool({"click", "1"});
        ASSERT_TRUE(pumpUntil([&] { return bubble.isAuthorized(); }));
    } else {
        allow.click();
    }
    EXPECT_TRUE(bubble.isAuthorized());
    EXPECT_FALSE(allow.isVisible());
    FakeCamera* camera = openCamera();
    ASSERT_TRUE(camera && camera->onFrame);
    sendPicture(*camera, 0, 255, 0);
    ASSERT_TRUE(executor.runUntil([&] { return bubble.hasPicture(); }));
    executor.advance(WebcamPreviewView::fadeInDuration);
    EXPECT_EQ(middlePixel(), QColor(0, 255, 0));
}

// Without a camera the bubble says so, instead of standing there dark and silent.
TEST_F(StageWebcamBubbleTest, WithNoCameraTheBubbleSaysSo) {
    cameras.isUnplugged = true;
    openCamera();
    QLabel& notice = bubble.noCameraNotice();
    ASSERT_TRUE(executor.runUntil([&] { return notice.isVisibleTo(&bubble); }));
    EXPECT_EQ(notice.text(), QStringLiteral("No camera found"));
    EXPECT_FALSE(bubble.allowCameraButton().isVisibleTo(&bubble));
    const QRect shown = notice.geometry().translated(bubble.pos());
    EXPECT_LE(std::abs(QPointF(shown.center()).x() - bubble.frame().center().x()), 1);
    EXPECT_TRUE(bubble.frame().toAlignedRect().contains(shown));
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

// During a real drag the bubble stays under the pointer; let go near the middle, it
// snaps there on the snap spring (0.55 s, damping 0.78), while the look has the
// middle at once.
TEST_F(StageWebcamBubbleTest, ADragFollowsThePointerAndTheReleaseSnapsOnItsSpring) {
    if (!onX11())
        GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
    ASSERT_TRUE(exposed());
    moveTo(globalOf({400, 300}));
    ASSERT_TRUE(pumpUntil([&] { return bubble.isActive(); }));
    EXPECT_TRUE(bubble.selectionRing().isRingVisible());
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
        moveTo(globalOf(QPointF(400, 300) + QPointF(6, 4.5) * step));
    ASSERT_TRUE(pumpUntil([&] { return center().x > 0.52; })) << center().x;
    // Following the pointer: drawn where the look says, with no spring between.
    EXPECT_NEAR(bubble.frame().center().x(), 424, 0.5);
    EXPECT_NEAR(bubble.frame().center().y(), 318, 0.5);
    rest(std::chrono::milliseconds(200));
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return center() == Point{0.5, 0.5}; })) << center().x << "," << center().y;

    const QPointF from(424, 318), to(400, 300);
    double elapsed = 0;
    for (const double t : {0.0, 0.1, 0.3, 0.6}) {
        executor.advance(Seconds(t - elapsed));
        elapsed = t;
        const double p =
            springProgress(t, StageWebcamBubble::snapSpring.response, StageWebcamBubble::snapSpring.damping);
        const QPointF expected = from + (to - from) * p;
        EXPECT_NEAR(bubble.frame().center().x(), expected.x(), 0.05) << t;
        EXPECT_NEAR(bubble.frame().center().y(), expected.y(), 0.05) << t;
    }
    executor.advance(Seconds(1));
    EXPECT_EQ(bubble.frame().center(), QPointF(400, 300));
    EXPECT_EQ(bubble.settingsPopover(), nullptr) << "a drag is no click";
}

// Turning the bubble off collapses it to the stage's top-left corner on the pose spring
// (0.45 s, damping 0.85), fading out; then it is gone.
TEST_F(StageWebcamBubbleTest, HidingTheBubbleCollapsesItOnThePoseSpring) {
    const QRectF shown = bubble.frame();
    settings.update([](Appearance& look) { look.webcam.isVisible = false; });
    EXPECT_EQ(bubble.frame(), shown);
    executor.advance(Seconds(0.15));
    const double p =
        springProgress(0.15, StageWebcamBubble::poseSpring.response, StageWebcamBubble::poseSpring.damping);
    EXPECT_NEAR(bubble.frame().width(), shown.width() * (1 - p), 0.01);
    EXPECT_NEAR(bubble.frame().left(), shown.left() * (1 - p), 0.01);
    EXPECT_NEAR(bubble.pose().opacity, 1 - p, 1e-6);
    executor.advance(Seconds(1));
    ASSERT_TRUE(pumpUntil([&] { return !bubble.isVisible(); }));
    EXPECT_TRUE(bubble.frame().isEmpty());

    settings.update([](Appearance& look) { look.webcam.isVisible = true; });
    executor.advance(Seconds(1.5));
    EXPECT_EQ(bubble.frame(), shown);
    ASSERT_TRUE(pumpUntil([&] { return bubble.isVisible(); }));
}

TEST_F(StageWebcamBubbleTest, PullingTheDotResizesAndZoomShrinks) {
    const QPointF dot = bubble.dotCentre();
    // A bubble in the middle has its dot on the top-left corner, facing no nearer edge.
    EXPECT_NEAR(dot.x(), bubble.frame().left(), 0.5);
    EXPECT_NEAR(dot.y(), bubble.frame().top(), 0.5);
    EXPECT_EQ(QRectF(bubble.resizeDot().geometry().translated(bubble.pos())).center(), dot);
    drag(bubble.resizeDot(), dot, dot + QPointF(-60, 0), 200);
    // Pulling the dot left, away from the bubble, grows it by 60 / 600 of the stage height.
    EXPECT_NEAR(settings.value().webcam.size, 0.4, 1e-9);

    executor.advance(Seconds(1));
    const double height = bubble.frame().height();
    settings.update([](Appearance& look) { look.webcam.shrinksOnZoom = true; });
    bubble.place(QRectF(0, 0, 800, 600), 2);
    executor.advance(Seconds(1));
    EXPECT_NEAR(bubble.frame().height(), 0.65 * height, 0.5);
    bubble.place(QRectF(0, 0, 800, 600), 1.5);
    executor.advance(Seconds(1));
    EXPECT_NEAR(bubble.frame().height(), 0.825 * height, 0.5);
}

// Over the dot the crosshair shows and the dot and ring light; pulling it resizes, the
// picture blurring in over a quarter second to 0.05 of the bubble's side and clearing
// as long after the release.
TEST_F(StageWebcamBubbleTest, TheDotTakesTheResizeWithItsCursorAndTheBlur) {
    if (!onX11())
        GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
    ASSERT_TRUE(exposed());
    std::vector<bool> hovers;
    bubble.onHover = [&](bool over) { hovers.push_back(over); };
    const QPointF dot = bubble.dotCentre();
    // Onto the dot from outside the bubble, where the bubble itself is not under the pointer.
    moveTo(globalOf(dot + QPointF(-12, -12)));
    ASSERT_TRUE(pumpUntil([&] { return bubble.isHandleHovered(); }));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_TRUE(bubble.resizeDot().isDotVisible());
    EXPECT_TRUE(bubble.selectionRing().isRingVisible());
    ASSERT_FALSE(hovers.empty());
    EXPECT_TRUE(hovers.back());

    const double side = bubble.frame().height();
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
        moveTo(globalOf(dot + QPointF(-12, -12) + QPointF(-15, 0) * step));
    ASSERT_TRUE(pumpUntil([&] { return settings.value().webcam.size > 0.39; })) << settings.value().webcam.size;
    EXPECT_NEAR(settings.value().webcam.size, 0.4, 1e-9);
    EXPECT_EQ(bubble.resizeBlurRadius(), 0);
    executor.advance(Seconds(0.1));
    const double partway = bubble.resizeBlurRadius();
    EXPECT_GT(partway, 0);
    executor.advance(Seconds(0.2));
    EXPECT_NEAR(bubble.resizeBlurRadius(), 0.05 * bubble.frame().height(), 1e-9);
    EXPECT_GT(bubble.frame().height(), side + 50);  // the resize follows at once

    xdotool({"mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return !bubble.isActive(); }));
    executor.advance(StageWebcamBubble::resizeFadeDuration / 2);
    EXPECT_GT(bubble.resizeBlurRadius(), 0);
    EXPECT_LT(bubble.resizeBlurRadius(), 0.05 * bubble.frame().height());
    executor.advance(StageWebcamBubble::resizeFadeDuration / 2);
    EXPECT_EQ(bubble.resizeBlurRadius(), 0);

    moveTo(globalOf({20, 580}));
    ASSERT_TRUE(pumpUntil([&] { return !bubble.isHandleHovered(); }));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "each hover exit pops the crosshair it pushed";
    EXPECT_FALSE(hovers.back());
    EXPECT_FALSE(bubble.selectionRing().isRingVisible());
}

// A click opens the settings under the bubble; a drag does not. Hiding the camera
// there takes the bubble and its settings away.
TEST_F(StageWebcamBubbleTest, AClickOpensTheSettingsAndHideCameraClosesThem) {
    bubble.cameras = [] { return std::vector<CameraDevice>{{"fake", "Fake Camera"}}; };
    drag({400, 300}, {300, 250}, 200);
    EXPECT_EQ(bubble.settingsPopover(), nullptr);
    executor.advance(Seconds(1));
    const QPointF middle = bubble.frame().center();
    mouse(bubble, QEvent::MouseButtonPress, middle, 5000);
    mouse(bubble, QEvent::MouseButtonRelease, middle, 5100, Qt::NoButton);
    StageCameraPopover* popover = bubble.settingsPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(bubble.showsSettings());
    EXPECT_EQ(popover->controls().source().count(), 2);
    // It hangs below the bubble.
    EXPECT_GE(popover->y(), bubble.mapToGlobal(QPoint(0, bubble.height())).y() - 1);

    popover->hideCameraButton().click();
    // The bubble goes out on its spring.
    executor.advance(Seconds(1.5));
    ASSERT_TRUE(pumpUntil([&] { return !bubble.isVisible(); }));
    EXPECT_FALSE(popover->isVisible());
    // Nothing opens while the bubble is away.
    bubble.setShowsSettings(true);
    EXPECT_FALSE(bubble.showsSettings());
}

// A request from elsewhere is taken back at once and opens the settings a quarter
// second later.
TEST_F(StageWebcamBubbleTest, ASettingsRequestOpensThemAQuarterSecondLater) {
    settingsRequest = true;
    EXPECT_FALSE(settingsRequest.get());
    executor.advance(Seconds(0.24));
    EXPECT_FALSE(bubble.showsSettings());
    executor.advance(Seconds(0.02));
    EXPECT_TRUE(bubble.showsSettings());
}

// On screen the bubble's soft shadows are the live chrome's own, lighter than a
// recording's: what the stage draws under the bubble is the painter with those values.
TEST_F(StageWebcamBubbleTest, TheShadowUnderTheBubbleIsTheLiveChromesOwn) {
    settings.update([](Appearance& look) { look.webcam.hasShadow = true; });
    FakeCamera* camera = openCamera();
    ASSERT_TRUE(camera && camera->onFrame);
    sendPicture(*camera, 255, 0, 0);
    ASSERT_TRUE(executor.runUntil([&] { return bubble.hasPicture(); }));
    executor.advance(WebcamPreviewView::fadeInDuration);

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
    const QPoint under =
        (QPointF(bubble.frame().center().x(), bubble.frame().bottom() + 6) - QPointF(bubble.pos())).toPoint();
    const QColor live = offline({WebcamSoftShadow::secondOpacity, WebcamSoftShadow::firstOpacity}).pixelColor(under);
    const QColor recorded = offline(WebcamShadows{}).pixelColor(under);
    EXPECT_LT(live.red(), 250);  // a shadow is there
    EXPECT_GE(live.red() - recorded.red(), 2);
    EXPECT_LE(std::abs(drawn.pixelColor(under).red() - live.red()), 1);
}

// The release of a drag can go elsewhere: here the stage goes away while the button is
// down and the release reaches no window of ours. Back on screen, the bubble stays where
// the drag left it instead of following the bare pointer.
TEST_F(StageWebcamBubbleTest, ADragWhoseReleaseIsLostEndsWhereItWas) {
    if (!onX11())
        GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
    ASSERT_TRUE(exposed());
    const QPoint middle = bubble.mapToGlobal((bubble.frame().center() - QPointF(bubble.pos())).toPoint());
    moveTo(middle);
    ASSERT_TRUE(pumpUntil([&] { return bubble.isActive(); }));
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 6; ++step)
        moveTo(middle - QPoint(10 * step, 5 * step));
    ASSERT_TRUE(pumpUntil([&] { return center().x < 0.45; })) << center().x;

    stage.hide();
    rest(std::chrono::milliseconds(100));
    xdotool({"mouseup", "1"});
    stage.show();
    ASSERT_TRUE(pumpUntil([&] { return stage.windowHandle()->isExposed(); }));
    rest(std::chrono::milliseconds(100));
    const Point rested = center();

    for (int step = 1; step <= 6; ++step)
        moveTo(middle + QPoint(25 * step, 20 * step));
    rest(std::chrono::milliseconds(300));
    EXPECT_EQ(center(), rested);
    EXPECT_EQ(bubble.settingsPopover(), nullptr);
}

}  // namespace
}  // namespace mirovan
