/*
 * Runs the stage's recorder against a real canvas and checks the project it writes. Tests toggle
 * recording through the stage, drive the canvas with hovers, clicks and video frames while the
 * virtual clock advances, and toggle again to stop. They then load the finished clip from disk and
 * examine its samples, segments and placement. A canvas has to be laid out before recording
 * starts, because the recording takes its scene from it.
 */
#include <gtest/gtest.h>

#include "StageCanvasFixture.h"
#include "fakes/TemporaryHome.h"
#include "media/project/ProjectContent.h"
#include "model/project/recording/LiveSamples.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using Kind = StageRecorder::State::Kind;
using test::StageCanvasFixture;

struct StageCanvasRecordingTest : ::testing::Test, StageCanvasFixture {
    // With the countdown off, a toggle goes straight to recording, so the tests' time sums start
    // at the toggle.
    StageCanvasRecordingTest() {
        Appearance look = appearance.value();
        look.recordingCountdown = false;
        appearance.setValue(look);
    }
    StageRecorder& recorder() { return stage.recorder(); }
    // Toggles recording and waits until the recorder settles.
    void toggle() {
        stage.toggleRecording();
        // A failed assertion here leaves only this helper, not the calling test, so the tests
        // check the recorder's state or clip again after toggling.
        ASSERT_TRUE(executor.runUntil([&] { return !recorder().isBusy(); }));
    }

    // A member, so it stands from before the first toggle until the clip has been loaded and
    // checked.
    apptest::TemporaryHome home;
};

TEST_F(StageCanvasRecordingTest, OnlyALaidOutCanvasGivesTheRecordingSomethingToRecord) {
    const std::string nothing = "There's nothing on the canvas to record yet.";
    toggle();
    ASSERT_TRUE(recorder().failure.get());
    EXPECT_EQ(recorder().failure.get()->message, nothing);

    makeCanvas({1000, 700});
    // Clears the first attempt's message, so the check for no failure below speaks for this
    // attempt alone.
    recorder().failure = std::nullopt;
    toggle();
    EXPECT_EQ(recorder().state().kind, Kind::recording);
    EXPECT_FALSE(recorder().failure.get());
    recorder().stop(false);
    ASSERT_TRUE(executor.runUntil([&] { return recorder().state().kind == Kind::idle; }));

    // Destroying the canvas must also withdraw the scene it gave the recorder; the next toggle
    // then fails as it did before a canvas existed.
    canvas.reset();
    toggle();
    ASSERT_TRUE(recorder().failure.get());
    EXPECT_EQ(recorder().failure.get()->message, nothing);
}

TEST_F(StageCanvasRecordingTest, ARecordingStartedFromTheAppSamplesTheCanvasAndItsPointer) {
    StageCanvas& canvas = makeCanvas({1000, 700});
    ASSERT_TRUE(stage.recordingSource().scene());
    // The mouse rests over the phone's middle, a quarter of the way down.
    const Rect phone = stage.recordingSource().scene()->phoneRect;
    const Point origin = stage.recordingSource().scene()->stageOrigin;
    // The phone's rectangle is relative to the stage's origin, so the origin is added to get a
    // canvas point. As shares of the phone this is (0.5, 0.25), the values expected in the first
    // sample.
    canvas.handleHover(QPointF(origin.x + phone.midX(), origin.y + phone.minY() + phone.height() / 4));
    toggle();
    ASSERT_EQ(recorder().state().kind, Kind::recording)
        << (recorder().failure.get() ? recorder().failure.get()->message : "");
    // Thirty steps of a thirtieth make one second. The frame stamps grow by 33333, a thirtieth of
    // a second in microseconds.
    for (int i = 0; i < 30; ++i) {
        executor.advance(1s / 30.0);
        phoneFeed.deliverFrame(test::quadrantFrame(), i * 33333);
    }
    // The phone is dragged meanwhile: the recording keeps the placement of its start.
    const PhonePlacement started = recorder().session()->placement();
    // Offsets are shares of the stage, so 0.1 moves the phone 100 points on a 1000-point stage,
    // enough to show if the placement were taken at the end.
    Appearance look = appearance.value();
    look.stagePhoneOffset = {0.1, 0};
    appearance.setValue(look);
    executor.advance(100ms);
    toggle();

    ASSERT_TRUE(recorder().lastClip.get()) << (recorder().failure.get() ? recorder().failure.get()->message : "");
    const ProjectContent content = ProjectContent::load(ProjectBundle(recorder().lastClip.get()->url));
    EXPECT_EQ(content.meta.placement, started);
    EXPECT_EQ(started.phone, phone);
    // The recording spans 1.1 s of virtual time, which is about 66 samples at sixty a second.
    ASSERT_GE(content.log.samples.size(), 60u);
    const LiveSample& first = content.log.samples.front();
    ASSERT_TRUE(first.pointer);
    EXPECT_NEAR(first.pointer->x, 0.5, 1e-6);
    EXPECT_NEAR(first.pointer->y, 0.25, 1e-6);
    EXPECT_TRUE(first.showsPhone);
    ASSERT_EQ(content.segments.size(), 1u);
    EXPECT_EQ(content.segments[0].width, 1080);
    EXPECT_EQ(content.segments[0].height, 2400);
}

// A click quicker than one tick of the recording (a touchpad's tap, a scripted click)
// reaches the phone between two samples: the recording still holds its press and release.
TEST_F(StageCanvasRecordingTest, AClickBetweenTwoTicksIsRecordedAsATap) {
    StageCanvas& canvas = makeCanvas({1000, 700});
    const Rect phone = stage.recordingSource().scene()->phoneRect;
    const Point origin = stage.recordingSource().scene()->stageOrigin;
    const QPointF at(origin.x + phone.midX(), origin.y + phone.minY() + phone.height() / 4);
    canvas.handleHover(at);
    toggle();
    ASSERT_EQ(recorder().state().kind, Kind::recording);
    const auto tick = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            executor.advance(1s / 60.0);
    };
    tick(30);
    // Counted from here, so only the click's own two touches are checked.
    const std::size_t touchesBefore = touches.size();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, canvas.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // Delivered synchronously, and the clock does not advance between press and release, so no
        // tick can fall between them.
        QCoreApplication::sendEvent(&canvas, &event);
    }
    ASSERT_EQ(touches.size(), touchesBefore + 2) << "the click reached the phone";
    tick(30);
    toggle();

    ASSERT_TRUE(recorder().lastClip.get());
    const ProjectContent content = ProjectContent::load(ProjectBundle(recorder().lastClip.get()->url));
    const std::vector<TapEvent> taps = LiveSamples::tapEvents(content.log.samples);
    ASSERT_EQ(taps.size(), 1u);
    // The click follows 30 ticks of 1/60 s, hence 0.5 s; the tolerance is three ticks either way.
    EXPECT_NEAR(taps[0].time, 0.5, 0.05);
    const std::vector<TouchGesture> gestures = LiveSamples::touchGestures(content.log.samples);
    ASSERT_EQ(gestures.size(), 1u);
    // Equal times pass this check, as a press and release at one instant may share a time; only a
    // step backwards fails.
    EXPECT_TRUE(std::is_sorted(content.log.samples.begin(), content.log.samples.end(),
                               [](const LiveSample& a, const LiveSample& b) { return a.time < b.time; }));
}

}  // namespace
}  // namespace mirovan
