/*
 * Forks a child process that records a fake phone on virtual time, kills it with SIGKILL in the
 * middle of the recording, and checks in the parent that what reached the disk still loads and
 * decodes. The two processes share the temporary folder and a pipe. The child writes one byte to
 * the pipe once a checkpoint past 3.9 s can be loaded, and the parent kills it only after its read
 * returns.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "fakes/H264TestStream.h"
#include "media/MediaTestSupport.h"
#include "media/project/ProjectContent.h"
#include "media/recording/RecordingFakes.h"
#include "media/recording/StageRecorder.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using testing::H264TestStream;

// Records the phone for `seconds` of virtual time into `home`, then tells `ready` and
// waits to be killed. Runs in a child process.
[[noreturn]] void recordUntilKilled(const std::filesystem::path& home, const H264TestStream& stream, int ready) {
    // None of these locals is destroyed: the function ends in the kill or in _exit, so no
    // destructor gets to close the recording in an orderly way.
    ManualExecutor main;
    test::FakePhoneFeed phone;
    phone.packets = true;
    // The configuration goes out inside attach, ahead of the first picture packet.
    phone.group = {test::phonePacket(stream.config, stream, true)};
    test::NoCaptureDevices devices;
    Appearance look;
    const ResolvedFrame frame{ResolvedFrame::Generic{GenericFrameStyle{0, 0.14, FrameFinish::graphite}, std::nullopt}};
    StageRecordingSource source(LiveStage{
        [] { return StageCamera{}; }, [] { return true; }, [] { return true; }, [&] { return look; },
        [] { return std::optional<VideoFrameRef>(); }, [] { return Size{64, 128}; },
        [&](const Appearance&) { return frame; }, [](const Appearance&) { return BackgroundPictures{}; },
        [](const Appearance&, const RecordingScene&) { return std::vector<AmbientOverlay>{}; }});
    source.setScene(RecordingScene::layout(look, frame, {800, 600}, {64, 128}));
    StageRecorder recorder(StageRecorder::Services{
        RecordingServices{main, phone, devices, TimedDisplayLink::factory(main, [] { return 60.0; }),
                          [&] { return Seconds(main.now().time_since_epoch()).count(); }},
        [&] { return home; }, [&] { return home; }, [](std::string_view, const RecordingEventProperties&) {},
        [](const std::filesystem::path&) {}, [](const std::filesystem::path&) {}, Date::now, [](bool) {}});
    recorder.start(source, false, false, false, "", 2);
    main.runUntilIdle();
    // 270 pictures at 1/60 s make 4.5 s, half a second past the checkpoint the parent waits for.
    for (size_t i = 0; i < stream.frames.size(); ++i) {
        main.advance(Seconds(1.0 / 60));
        phone.sendPacket(test::phonePacket(stream.frames[i], stream, false), static_cast<double>(i) / 60);
    }
    // Once the checkpoint of 4 s is on disk the parent may kill.
    const ProjectBundle bundle(recorder.session()->bundle());
    // The main executor is not run in this loop, so the checkpoint has to reach the disk without
    // it. 1,000 tries 10 ms apart give it about 10 s of real time.
    for (int i = 0; i < 1000; ++i) {
        try {
            const ProjectContent content = ProjectContent::load(bundle);
            if (content.meta.duration > 3.9 && !content.segments.empty() && content.segments[0].end > 3.9) {
                const char byte = 1;
                [[maybe_unused]] const auto written = ::write(ready, &byte, 1);
                // Stays alive without stopping the recorder, so the kill meets a recording that is
                // still open.
                for (;;)
                    ::pause();
            }
        } catch (const std::exception&) {
            // Not written yet.
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::_exit(1);
}

TEST(RecordingSurvivesKillTests, ARecordingKilledMidwayLoadsWithItsFragmentsSoFar) {
    test::TemporaryFolder home;
    // 4.5 s at 60 pictures a second.
    H264TestStream::Encoding encoding;
    const auto stream = H264TestStream::encode(64, 128, 270, encoding, [](int index, const H264TestStream::Picture& p) {
        for (int plane = 0; plane < 3; ++plane)
            std::memset(p.planes[plane], (index * 5 + plane * 60) % 256, p.strides[plane] * 8);
    });
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The recorder and its executor are made after the fork, so whatever threads they start belong
    // to the child alone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        recordUntilKilled(home.path(), stream, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    char byte = 0;
    // Blocks until the byte comes. If the child exits without writing, the read returns 0, but
    // only because the parent has closed its own write end first.
    const bool ready = ::read(pipeEnds[0], &byte, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    // Checked after the kill and the wait, so a failure here leaves no child process behind.
    ASSERT_TRUE(ready) << "the recording did not get going";
    ASSERT_TRUE(WIFSIGNALED(status));

    // The child made one recording in a fresh folder, so the first entry is its bundle.
    const auto bundle = std::filesystem::directory_iterator(home / "Mirovan")->path();
    const ProjectContent content = ProjectContent::load(ProjectBundle(bundle));
    ASSERT_EQ(content.segments.size(), 1u);
    EXPECT_GE(content.segments[0].end, 3.9);
    EXPECT_GE(content.meta.duration, 3.9);
    // Every fragment written before the kill plays: at least the first 2 s.
    const auto file = bundle / "recording" / content.segments[0].file;
    const auto result = test::runProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                                          "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file.string()});
    EXPECT_EQ(result.errors, "");
    EXPECT_GE(std::stoi(result.output), 120);
}

}  // namespace
}  // namespace mirovan
