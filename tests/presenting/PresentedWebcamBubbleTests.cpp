#include "presenting/PresentedWebcamBubble.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <thread>

#include "fakes/SolidFrame.h"
#include "presenting/PresentationCanvasView.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "presenting/PresentationWindow.h"
#include "stage/canvas/StageCanvas.h"
#include "stage/model/StageModel.h"
#include "stage/window/StageWebcamBubble.h"
#include "ui/ChildrenOfType.h"

namespace mirovan {
namespace {

// A camera whose pictures the test hands in; made and started on the preview's thread.
struct FakeCamera : CameraCapture {
    OnFrame onFrame;
    void start(OnFrame handler) override { onFrame = std::move(handler); }
    void stop() override { onFrame = {}; }
};

// The stage window as the presentation sees it: a window holding the stage's camera
// bubble over an 800 × 600 stage, the look recording the camera on the left of the stage.
class PresentedWebcamBubbleTest : public presentingtest::PresentationFixture {
protected:
    PresentedWebcamBubbleTest() {
        appearance.update([](Appearance& look) {
            look.recordsWebcam = true;
            look.webcam.center = {0.25, 0.5};
            look.webcam.size = 0.3;
        });
        stageWindow.resize(800, 600);
        bubble.place(QRectF(0, 0, 800, 600), 1);
        stageWindow.show();
        presentation.attachStageWindow(&stageWindow);
    }

    // Opens the camera, hands it one picture and lets the picture fade in.
    void showPicture(uint8_t red, uint8_t green, uint8_t blue) {
        executor.advance(WebcamPreviewView::settleDelay);
        bubble.preview().waitForQueue();
        FakeCamera* camera = running;
        ASSERT_TRUE(camera && camera->onFrame);
        std::thread([&] { camera->onFrame(test::solidFrame(red, green, blue), 0); }).join();
        ASSERT_TRUE(executor.runUntil([&] { return bubble.hasPicture(); }));
        executor.advance(WebcamPreviewView::fadeInDuration + std::chrono::milliseconds(10));
    }
    PresentationCanvasView& presentedCanvas() {
        stage.presentInWindow();
        auto* view = childOfType<PresentationCanvasView>(presentation.presentationWindow());
        if (!view)
            throw std::runtime_error("no presentation canvas");
        return *view;
    }
    // The presentation window's picture at a point of its stage, normalised.
    static QColor pixelAt(PresentationCanvasView& view, Point onStage) {
        const Rect stage = view.canvas().layout().stage;
        const QImage shot = view.grab().toImage();
        const QPointF at(stage.minX() + onStage.x * stage.width(), stage.minY() + onStage.y * stage.height());
        return shot.pixelColor((at * shot.devicePixelRatio()).toPoint());
    }

    // The camera's red, give or take the last step of the bubble's spring.
    static bool isRed(const QColor& c) { return c.red() > 245 && c.green() < 10 && c.blue() < 10; }

    StageModel stage{services()};
    PresentationController presentation{stage};
    std::atomic<FakeCamera*> running = nullptr;
    QWidget stageWindow;
    StageWebcamBubble bubble{appearance, stage.isCameraSettingsRequested,
                             [this](const std::string&) {
                                 auto camera = std::make_unique<FakeCamera>();
                                 running = camera.get();
                                 return std::unique_ptr<CameraCapture>(std::move(camera));
                             },
                             executor, &stageWindow};
};

// The audience sees the presenter's camera where the stage shows it, from the stage's one
// camera session; the copy takes no clicks, and goes when the look stops recording it.
TEST_F(PresentedWebcamBubbleTest, ThePresentationWindowShowsTheStageBubblesPictureInItsPlace) {
    showPicture(255, 0, 0);
    PresentationCanvasView& view = presentedCanvas();
    view.resize(960, 720);
    ASSERT_FALSE(view.canvas().layout().stage.isEmpty());

    EXPECT_TRUE(isRed(pixelAt(view, {0.25, 0.5})));
    EXPECT_FALSE(isRed(pixelAt(view, {0.75, 0.5})));
    EXPECT_TRUE(view.webcamBubble().testAttribute(Qt::WA_TransparentForMouseEvents));

    appearance.update([](Appearance& look) { look.recordsWebcam = false; });
    executor.advance(Seconds(1.5));
    EXPECT_FALSE(isRed(pixelAt(view, {0.25, 0.5})));
}

}  // namespace
}  // namespace mirovan
