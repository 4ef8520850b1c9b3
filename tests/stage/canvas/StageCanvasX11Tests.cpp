#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "StageCanvasFixture.h"
#include "fakes/TemporaryHome.h"
#include "fakes/X11TestInput.h"
#include "media/project/ProjectContent.h"
#include "model/project/recording/LiveSamples.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;
using x11test::xdotool;

// Runs under Xvfb with the xcb platform (its own CTest entry); real X input goes in
// through XTEST with xdotool.
struct StageCanvasX11Test : ::testing::Test, test::StageCanvasFixture {
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        makeCanvas({1000, 700});
        canvas->move(0, 0);
        ASSERT_TRUE(pumpUntil([&] { return canvas->windowHandle() && canvas->windowHandle()->isExposed(); }));
    }

    void clickAt(QPointF local) {
        const QPoint global = canvas->mapToGlobal(local).toPoint();
        const std::size_t before = touches.size();
        xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
        ASSERT_TRUE(pumpUntil([&] { return touches.size() >= before + 2; }));
    }

    // The screen rectangle of the 12-point bezel on a 1000 × 700 stage, from the layout
    // formulas: 244.886 × 544.190 points, centred.
    static QPointF onScreen(double x, double y) {
        return {500 - 244.886 / 2 + x * 244.886, 350 - 544.190 / 2 + y * 544.190};
    }
};

TEST_F(StageCanvasX11Test, RealClicksArriveAsTouchesAtTheExpectedVideoPixels) {
    clickAt(onScreen(0.25, 0.75));
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].first, AndroidTouchAction::down);
    EXPECT_EQ(touches[1].first, AndroidTouchAction::up);
    // Whole-pixel mouse positions land within one video pixel of ~4.4 per point.
    EXPECT_NEAR(touches[0].second.x, 270, 1080 / 244.886);
    EXPECT_NEAR(touches[0].second.y, 1800, 2400 / 544.190);

    StageCameraController& camera = stage.stageCamera();
    camera.setTarget(0.5, 0.5, 2);
    executor.advance(3s);
    QCoreApplication::processEvents();
    touches.clear();
    // Zoomed 2× on the centre: a tenth of the screen below its centre appears twice as far.
    clickAt({500, 350 + 2 * 0.1 * 544.190});
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(touches[0].second.x, 540, 1080 / 244.886 / 2);
    EXPECT_NEAR(touches[0].second.y, 1440, 2400 / 544.190 / 2);
}

// `xdotool click` presses and releases at once, quicker than one recording tick (the
// test's clock stands still while the click is delivered): the recording holds the tap.
TEST_F(StageCanvasX11Test, ARealClickDuringARecordingIsRecordedAsATapHoweverShort) {
    apptest::TemporaryHome home;
    Appearance look = appearance.value();
    look.recordingCountdown = false;
    appearance.setValue(look);
    StageRecorder& recorder = stage.recorder();
    const auto toggle = [&] {
        stage.toggleRecording();
        ASSERT_TRUE(executor.runUntil([&] { return !recorder.isBusy(); }));
    };
    toggle();
    ASSERT_EQ(recorder.state().kind, StageRecorder::State::Kind::recording);
    for (int i = 0; i < 30; ++i)
        executor.advance(1s / 60.0);
    clickAt(onScreen(0.5, 0.5));
    for (int i = 0; i < 30; ++i)
        executor.advance(1s / 60.0);
    toggle();
    ASSERT_TRUE(recorder.lastClip.get());
    const ProjectContent content = ProjectContent::load(ProjectBundle(recorder.lastClip.get()->url));
    const std::vector<TapEvent> taps = LiveSamples::tapEvents(content.log.samples);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_NEAR(taps[0].point.x, 0.5, 0.01);
    EXPECT_NEAR(taps[0].point.y, 0.5, 0.01);
}

TEST_F(StageCanvasX11Test, TheWindowShowsTheQuadrantsInsideTheComputedScreenRectangle) {
    QScreen* screen = canvas->windowHandle()->screen();
    QImage shot;
    ASSERT_TRUE(pumpUntil([&] {
        shot = screen->grabWindow(canvas->winId()).toImage();
        return shot.pixelColor(onScreen(0.25, 0.25).toPoint()) == QColor(255, 0, 0);
    }));
    const struct {
        double x, y;
        QColor colour;
    } probes[] = {
        {0.25, 0.25, QColor(255, 0, 0)},
        {0.75, 0.25, QColor(0, 255, 0)},
        {0.25, 0.75, QColor(0, 0, 255)},
        {0.75, 0.75, QColor(255, 255, 255)},
        // 2 points inside each edge still shows the picture.
        {2 / 244.886, 0.75, QColor(0, 0, 255)},
        {1 - 2 / 244.886, 0.25, QColor(0, 255, 0)},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(shot.pixelColor(onScreen(probe.x, probe.y).toPoint()), probe.colour) << probe.x << " " << probe.y;
    const QColor background = shot.pixelColor(40, 40);
    EXPECT_NEAR(background.redF(), 0.2, 1.0 / 255);
    EXPECT_NEAR(background.greenF(), 0.4, 1.0 / 255);
    EXPECT_NEAR(background.blueF(), 0.6, 1.0 / 255);
}

TEST_F(StageCanvasX11Test, AfterASmartZoomTheRealPointerSitsOnTheRiddenContentPoint) {
    canvas->activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return canvas->isActiveWindow(); }));
    // The mouse rests on the picture, where the drawn pointer stands in for the cursor.
    const QPoint start = canvas->mapToGlobal(onScreen(0.7, 0.6)).toPoint();
    xdotool({"mousemove", QString::number(start.x()), QString::number(start.y())});
    ASSERT_TRUE(pumpUntil([&] { return canvas->underMouse() && canvas->pointer()->point.get().has_value(); }));

    StageCameraController& camera = stage.stageCamera();
    camera.zoomTo(true, 2);
    ASSERT_TRUE(camera.ridingContent.get().has_value());
    const Point content = *camera.ridingContent.get();
    executor.advance(3s);
    EXPECT_FALSE(camera.ridingContent.get().has_value());

    // Where the zoomed camera now shows that content point.
    const Rect& stage = canvas->layout().stage;
    const Point view =
        cameraViewPoint(camera.displayed.get(), stage,
                        {stage.minX() + content.x * stage.width(), stage.minY() + content.y * stage.height()});
    const QPoint expected = canvas->mapToGlobal(QPointF(view.x, view.y)).toPoint();
    EXPECT_NE(expected, start);
    EXPECT_TRUE(pumpUntil([&] { return (QCursor::pos() - expected).manhattanLength() <= 2; }))
        << QCursor::pos().x() << "," << QCursor::pos().y() << " expected " << expected.x() << "," << expected.y();
}

}  // namespace
}  // namespace mirovan
