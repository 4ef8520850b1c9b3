#include <gtest/gtest.h>

#include "StageCanvasFixture.h"
#include "fakes/TemporaryHome.h"
#include "media/project/ProjectContent.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using Kind = StageRecorder::State::Kind;
using test::StageCanvasFixture;

struct StageCanvasRecordingTest : ::testing::Test, StageCanvasFixture {
    StageCanvasRecordingTest() {
        Appearance look = appearance.value();
        look.recordingCountdown = false;
        appearance.setValue(look);
    }
    StageRecorder& recorder() { return stage.recorder(); }
    // Toggles recording and waits until the recorder settles.
    void toggle() {
        stage.toggleRecording();
        ASSERT_TRUE(executor.runUntil([&] { return !recorder().isBusy(); }));
    }

    apptest::TemporaryHome home;
};

TEST_F(StageCanvasRecordingTest, OnlyALaidOutCanvasGivesTheRecordingSomethingToRecord) {
    const std::string nothing = "There's nothing on the canvas to record yet.";
    toggle();
    ASSERT_TRUE(recorder().failure.get());
    EXPECT_EQ(recorder().failure.get()->message, nothing);

    makeCanvas({1000, 700});
    recorder().failure = std::nullopt;
    toggle();
    EXPECT_EQ(recorder().state().kind, Kind::recording);
    EXPECT_FALSE(recorder().failure.get());
    recorder().stop(false);
    ASSERT_TRUE(executor.runUntil([&] { return recorder().state().kind == Kind::idle; }));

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
    canvas.handleHover(QPointF(origin.x + phone.midX(), origin.y + phone.minY() + phone.height() / 4));
    toggle();
    ASSERT_EQ(recorder().state().kind, Kind::recording)
        << (recorder().failure.get() ? recorder().failure.get()->message : "");
    for (int i = 0; i < 30; ++i) {
        executor.advance(1s / 30.0);
        phoneFeed.deliverFrame(test::quadrantFrame(), i * 33333);
    }
    // The phone is dragged meanwhile: the recording keeps the placement of its start.
    const PhonePlacement started = recorder().session()->placement();
    Appearance look = appearance.value();
    look.stagePhoneOffset = {0.1, 0};
    appearance.setValue(look);
    executor.advance(100ms);
    toggle();

    ASSERT_TRUE(recorder().lastClip.get()) << (recorder().failure.get() ? recorder().failure.get()->message : "");
    const ProjectContent content = ProjectContent::load(ProjectBundle(recorder().lastClip.get()->url));
    EXPECT_EQ(content.meta.placement, started);
    EXPECT_EQ(started.phone, phone);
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

}  // namespace
}  // namespace mirovan
