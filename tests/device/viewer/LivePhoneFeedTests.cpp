/*
 * Runs a scripted fake phone through a real ScrcpySession and checks that the recording made from
 * it holds the same pictures the phone sent. Packets and pictures go from the session's callbacks
 * into LivePhoneFeed; StageRecorder gets the feed among its services and writes a project bundle.
 * The recorder has to be recording before the session starts, or the first packets would arrive
 * with nobody to keep them. Its work runs on a ManualExecutor that the test drives with runUntil,
 * while the packets are counted under a mutex.
 */
#include "device/viewer/LivePhoneFeed.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <unistd.h>

#include "device/android/ScrcpySession.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/FakeServerJar.h"
#include "fakes/PictureHashes.h"
#include "fakes/PrivateADBServer.h"
#include "media/project/ProjectContent.h"
#include "media/recording/StageRecorder.h"
#include "media/scene/paint/ResolvedFrame.h"
#include "platform/core/ManualExecutor.h"
#include "platform/qt/Trash.h"

namespace mirovan {
namespace {

using testing::H264TestStream;

// A decoding error is reported through EXPECT, so the hashes still come back and the caller's
// comparison runs too. Pass annexB for a raw H.264 stream; the .mov files use the default.
std::vector<std::string> pictureHashes(const std::filesystem::path& file, bool annexB = false) {
    const auto decoded = testing::pictureHashes(file, annexB);
    EXPECT_EQ(decoded.errors, "") << file;
    return decoded.hashes;
}

// A recording of the fake phone through the real scrcpy session: the phone's own
// packets go through the live feed into the bundle, across a turn of the phone.
TEST(LivePhoneFeedTests, ARecordingOfTheFakePhoneHoldsEveryPacketItSent) {
    testing::FakeADBDevice device;
    testing::PrivateADBServer server;
    ASSERT_TRUE(server.connect(device.serial()));
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("mirovan-record-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto serverFile = folder / "server.bin";
    testing::writeFakeServerJar(serverFile);

    testing::FakeScrcpyServer::Script script;
    script.stream = H264TestStream::make(96, 64, 12);
    script.resizedStream = H264TestStream::make(64, 96, 6, 60, 120);
    testing::FakeScrcpyServer phone(device, script);

    ManualExecutor main;
    LivePhoneFeed feed([] { return true; }, [] { return PhoneFacts{}; });
    // Offers no camera, and both factories return null, so the phone is the only source of
    // pictures.
    class NoDevices final : public CaptureDevices {
        std::vector<CameraDevice> cameras() override { return {}; }
        std::unique_ptr<MicrophoneCapture> makeMicrophone() override { return nullptr; }
        std::unique_ptr<CameraCapture> makeCamera(const std::string&) override { return nullptr; }
    } devices;
    Appearance look;
    const ResolvedFrame frame{ResolvedFrame::Generic{GenericFrameStyle{0, 0.14, FrameFinish::graphite}, std::nullopt}};
    // The lambdas hold look, frame and feed by reference, so these three are declared first and
    // outlive the source.
    StageRecordingSource source(LiveStage{
        [] { return StageCamera{}; }, [] { return true; }, [] { return true; }, [&] { return look; },
        [&] { return feed.lastFrame(); }, [] { return Size{96, 64}; }, [&](const Appearance&) { return frame; },
        [](const Appearance&) { return BackgroundPictures{}; },
        [](const Appearance&, const RecordingScene&) { return std::vector<AmbientOverlay>{}; }});
    source.setScene(RecordingScene::layout(look, frame, {800, 600}, {96, 64}));
    StageRecorder recorder(StageRecorder::Services{
        RecordingServices{main, feed, devices, TimedDisplayLink::factory(main, [] { return 60.0; })},
        [&] { return folder; }, [&] { return folder; }, [](std::string_view, const RecordingEventProperties&) {},
        [](const std::filesystem::path&) {}, [](const std::filesystem::path&) {}, Date::now, [](bool) {}});
    recorder.start(source, false, false, false, "", 2);
    ASSERT_TRUE(main.runUntil([&] { return recorder.state().kind == StageRecorder::State::Kind::recording; }));

    // The session hands the phone's packets and pictures to the feed, as the device viewer does.
    std::mutex lock;
    // The test thread blocks on this condition, so the callbacks must come from another thread.
    // Declared before the session, the mutex, condition and counter are destroyed after it, even
    // when an ASSERT returns early.
    std::condition_variable changed;
    size_t packets = 0;
    ScrcpySessionCallbacks callbacks;
    callbacks.onFrame = [&](VideoFrameRef picture, int64_t time) { feed.deliverFrame(picture, time); };
    callbacks.onPacket = [&](const SharedBytes& payload, bool isConfig, int64_t time, AndroidScreenSize size) {
        feed.deliverPacket(payload, isConfig, time, size.width, size.height);
        std::lock_guard guard(lock);
        ++packets;
        changed.notify_all();
    };
    callbacks.onScreenSizeChanged = [](AndroidScreenSize) {};
    callbacks.onDisconnected = [](std::exception_ptr) {};
    AndroidDevice android;
    android.serial = device.serial();
    android.state = AndroidDevice::State::device;
    auto session = ScrcpySession::make(server.client(), android, false, serverFile, callbacks);
    session->start();
    {
        std::unique_lock guard(lock);
        // One config packet precedes the frames of each stream: 1 + 12 before the turn and 1 + 6
        // after it, 20 in all.
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(30), [&] { return packets == 1 + 12 + 1 + 6; }));
    }
    // The recorder keeps only recordings of half a second or more, on the host's clock;
    // the fake phone sends its packets in a burst.
    main.runUntil([] { return false; }, std::chrono::milliseconds(600));
    recorder.stop(true);
    ASSERT_TRUE(main.runUntil([&] { return recorder.state().kind == StageRecorder::State::Kind::idle; }));
    session->stop();

    ASSERT_TRUE(recorder.lastClip.get()) << (recorder.failure.get() ? recorder.failure.get()->message : "");
    const auto bundle = recorder.lastClip.get()->url;
    const ProjectContent content = ProjectContent::load(ProjectBundle(bundle));
    // The turn changes the picture from 96x64 to 64x96, and each size gets a segment of its own.
    // The first must end no later than the second starts, so they never overlap.
    ASSERT_EQ(content.segments.size(), 2u);
    EXPECT_EQ(content.segments[0].width, 96);
    EXPECT_EQ(content.segments[1].width, 64);
    EXPECT_LE(content.segments[0].end, content.segments[1].start);
    script.stream.writeAnnexB(folder / "first.h264");
    script.resizedStream->writeAnnexB(folder / "turned.h264");
    // Comparing whole vectors checks number, order and content at once: a lost, repeated or
    // swapped picture fails, on either side of the turn.
    EXPECT_EQ(pictureHashes(bundle / "recording" / "video-0.mov"), pictureHashes(folder / "first.h264", true));
    EXPECT_EQ(pictureHashes(bundle / "recording" / "video-1.mov"), pictureHashes(folder / "turned.h264", true));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mirovan
