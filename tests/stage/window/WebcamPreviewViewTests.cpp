/*
 * Drives a WebcamPreviewView with fake cameras and a hand-moved clock, checking when and where a
 * camera opens, how its picture fades in, and what a stop or a failed start leaves behind. The
 * fakes record calls made on the view's thread, and the test reads the records once that thread's
 * queue has drained.
 */
#include <gtest/gtest.h>

#include <QThread>

#include <mutex>
#include <thread>

#include "fakes/SolidFrame.h"
#include "fakes/TestApplication.h"
#include "platform/core/ManualExecutor.h"
#include "stage/window/WebcamPreviewView.h"

namespace mirovan {
namespace {

// Cameras that remember which id they were made for and on which thread they started.
struct RecordingCameras {
    struct Camera : CameraCapture {
        RecordingCameras& owner;
        std::string id;
        Camera(RecordingCameras& owner, std::string id) : owner(owner), id(std::move(id)) {}
        void start(OnFrame onFrame) override {
            std::lock_guard lock(owner.lock);
            owner.startedOn.push_back(QThread::currentThread()->objectName().toStdString());
            owner.onFrame = std::move(onFrame);
            owner.runningID = id;
        }
        // Clears the shared record whichever camera is stopped, so a stop arriving after another
        // camera's start would wipe that one's id and handler.
        void stop() override {
            std::lock_guard lock(owner.lock);
            owner.onFrame = {};
            owner.runningID.reset();
        }
    };

    std::unique_ptr<CameraCapture> make(const std::string& id) {
        std::lock_guard guard(lock);
        made.push_back(id);
        return std::make_unique<Camera>(*this, id);
    }
    // Delivers one frame from a separate thread and joins it, so the handler has returned by then.
    // With no camera started it does nothing. The lock is held during the call and is not
    // recursive, so the handler must not start or stop a camera on that same thread.
    void send(uint8_t red) {
        std::thread camera([&] {
            std::lock_guard guard(lock);
            if (onFrame)
                onFrame(test::solidFrame(red, 0, 0), 0);
        });
        camera.join();
    }

    std::mutex lock;
    std::vector<std::string> made;
    std::vector<std::string> startedOn;
    std::optional<std::string> runningID;
    CameraCapture::OnFrame onFrame;
};

struct WebcamPreviewViewTest : ::testing::Test {
    // The order matters: the advance makes the opening due, the wait lets the view's thread carry
    // it out, and the last call runs what was posted back to the executor.
    void settle() {
        executor.advance(WebcamPreviewView::settleDelay);
        view.waitForQueue();
        executor.runUntilIdle();
    }
    bool hasApplication = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    RecordingCameras cameras;
    int pictures = 0;
    // Declared last, so it is destroyed first, while the executor, cameras and counter it refers
    // to still exist.
    WebcamPreviewView view{[this](const std::string& id) { return cameras.make(id); }, executor,
                           [this] { ++pictures; }};
};

// The camera is opened on the view's own thread, 0.4 s after it is asked for; asking for
// the same camera again changes nothing, another one hides the picture at once and fades
// the new camera's first picture in.
TEST_F(WebcamPreviewViewTest, OpensOnItsOwnThreadAndSwitchesCamerasBehindAHiddenPicture) {
    view.setDevice("front");
    executor.advance(Seconds(0.39));
    view.waitForQueue();
    EXPECT_TRUE(cameras.made.empty());
    settle();
    ASSERT_EQ(cameras.made, std::vector<std::string>{"front"});
    EXPECT_EQ(cameras.startedOn, std::vector<std::string>{"Mirovan.WebcamPreview"});
    cameras.send(200);
    executor.runUntilIdle();
    ASSERT_NE(view.picture(), nullptr);
    EXPECT_EQ(pictures, 1);
    // No time has passed on the executor's clock since the picture arrived, so the fade is at its
    // start. Half the duration gives 0.5; a further whole one overshoots to 1.5 durations, and the
    // opacity stops at 1.
    EXPECT_EQ(view.displayOpacity(), 0);
    executor.advance(WebcamPreviewView::fadeInDuration / 2);
    EXPECT_NEAR(view.displayOpacity(), 0.5, 1e-9);
    executor.advance(WebcamPreviewView::fadeInDuration);
    EXPECT_EQ(view.displayOpacity(), 1);

    view.setDevice("front");
    settle();
    EXPECT_EQ(cameras.made.size(), 1u) << "the same camera again is no reconfiguration";
    EXPECT_EQ(view.displayOpacity(), 1);

    view.setDevice("side");
    EXPECT_EQ(view.displayOpacity(), 0) << "hidden at once";
    settle();
    EXPECT_EQ(cameras.runningID, "side");
    EXPECT_EQ(view.displayOpacity(), 0) << "until the new camera's first picture";
    cameras.send(100);
    executor.runUntilIdle();
    executor.advance(WebcamPreviewView::fadeInDuration);
    EXPECT_EQ(view.displayOpacity(), 1);
}

// A stop within the settle delay keeps the camera shut; a camera that will not start
// is reported, not kept.
TEST_F(WebcamPreviewViewTest, AStopBeforeTheCameraOpensKeepsItShutAndAFailedStartIsReported) {
    view.setDevice("front");
    executor.advance(Seconds(0.2));
    view.stop();
    // Moves the clock from 0.2 s to 0.6 s, past the 0.4 s at which the camera would have opened.
    settle();
    EXPECT_TRUE(cameras.made.empty());
    EXPECT_FALSE(view.isRunning());

    struct Refusing : CameraCapture {
        void start(OnFrame) override { throw std::runtime_error("busy"); }
        void stop() override {}
    };
    int refusals = 0;
    WebcamPreviewView refused{[](const std::string&) { return std::make_unique<Refusing>(); }, executor, [] {}};
    refused.onCannotOpen = [&] { ++refusals; };
    refused.setDevice("");
    executor.advance(WebcamPreviewView::settleDelay);
    refused.waitForQueue();
    executor.runUntilIdle();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(refused.picture(), nullptr);
}

}  // namespace
}  // namespace mirovan
