#include "media/recording/RecordingSink.h"

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/recording/RecordingTestSupport.h"

namespace mirovan {
namespace {

using test::TemporaryFolder;

VideoFrameRef frameOf(int width, int height) {
    return std::make_shared<VideoFrame>(width, height, width * 4,
                                        std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 90));
}

struct SinkFixture {
    TemporaryFolder folder;
    ManualExecutor main;
    double now = 100;
    RecordingSink sink{ConfinedPath(folder.path(), ""), false, [this] { return now; }};
};

TEST(RecordingSinkTests, PicturesWhilePausedOrBeforeTheStartOnlyBecomeTheLastPicture) {
    SinkFixture f;
    const auto early = frameOf(32, 64);
    f.sink.appendVideo(early, 5.0);  // before the start: not written
    f.sink.pause();                  // before the start: nothing
    EXPECT_FALSE(f.sink.isPaused());
    f.sink.begin(std::nullopt);      // no picture: the clock starts all the same
    EXPECT_TRUE(f.sink.videoSegments().empty());
    f.now = 101;
    f.sink.appendVideo(frameOf(32, 64), 6.0);  // stamps map through the source clock
    f.sink.videoSegments();  // the encoder takes it before the next picture comes
    f.now = 102;
    f.sink.pause();
    EXPECT_DOUBLE_EQ(f.sink.elapsed(), 2);
    f.now = 110;
    f.sink.appendVideo(frameOf(64, 32), 14.0);  // while paused: kept as the last picture only
    EXPECT_DOUBLE_EQ(f.sink.elapsed(), 2);
    f.sink.resume();
    EXPECT_DOUBLE_EQ(f.sink.elapsed(), 2);
    f.now = 111;
    const double end = f.sink.stop();
    f.sink.appendVideo(frameOf(64, 32), 15.0);  // after the stop: dropped
    EXPECT_DOUBLE_EQ(end, 3);

    const auto segments = test::awaitCompletion(f.main, f.sink.finishVideo(end));
    // The picture of 6.0 at 1 s; the paused picture (a new size) re-written at the resume.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_DOUBLE_EQ(segments[0].start, 1);
    EXPECT_EQ(segments[0].height, 64);
    EXPECT_DOUBLE_EQ(segments[1].start, 2);
    EXPECT_EQ(segments[1].width, 64);
    EXPECT_DOUBLE_EQ(segments[1].end, 3);
}

TEST(RecordingSinkTests, PlacesPhoneSoundToEndAtItsStampAndNeverBeforeZero) {
    SinkFixture f;
    f.sink.begin(std::nullopt);
    f.now = 110.025;
    // 1,200 stereo frames (25 ms) stamped at their end: they start at 10.0 s.
    f.sink.appendAudio(std::vector<uint8_t>(4800, 1), 50.025);
    const auto info = f.sink.audio().info();
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->start, 10.0, 1e-9);
    EXPECT_EQ(info->frames, 1200);

    // The microphone opens before the start: what it heard before is dropped, and of
    // the piece that spans the start only what follows it lands at 0.
    f.sink.appendVoice(std::vector<uint8_t>(960, 1), 99.0);
    EXPECT_FALSE(f.sink.voice().info());
    f.sink.appendVoice(std::vector<uint8_t>(960, 1), 99.995);
    EXPECT_EQ(f.sink.voice().info()->start, 0);
    EXPECT_EQ(f.sink.voice().info()->frames, 240);
    f.sink.stop();
    f.sink.appendVoice(std::vector<uint8_t>(960, 1), 111.0);
    EXPECT_EQ(test::awaitCompletion(f.main, f.sink.voice().finish())->frames, 240);
}

TEST(RecordingSinkTests, AWriterProblemSurfacesAsTheFirstProblem) {
    SinkFixture f;
    std::filesystem::create_directory(f.folder / "voice.pcm");
    f.sink.begin(std::nullopt);
    EXPECT_FALSE(f.sink.firstProblem());
    f.sink.appendVoice(std::vector<uint8_t>(960, 1), 100.5);
    EXPECT_TRUE(f.sink.firstProblem());
}

}  // namespace
}  // namespace mirovan
