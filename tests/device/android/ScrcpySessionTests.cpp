#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "device/android/ScrcpySession.h"
#include "device/android/ScrcpySessionError.h"
#include "video/VideoFrameHub.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/PrivateADBServer.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace std::chrono_literals;
namespace control = mirovan::scrcpy_control;

namespace {

// What a session reported through its callbacks, collected across threads.
struct Observed {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<VideoFrameRef, int64_t>> frames;
    std::vector<AndroidScreenSize> sizes;
    std::vector<double> audioTimes;
    std::vector<std::string> disconnects;

    void attach(ScrcpySession& session) {
        session.onFrame = [this](VideoFrameRef frame, int64_t time) { add([&] { frames.emplace_back(frame, time); }); };
        session.onScreenSizeChanged = [this](AndroidScreenSize size) { add([&] { sizes.push_back(size); }); };
        session.onAudio = [this](const std::vector<uint8_t>&, double seconds) { add([&] { audioTimes.push_back(seconds); }); };
        session.onDisconnected = [this](std::exception_ptr error) {
            std::string text;
            try {
                if (error)
                    std::rethrow_exception(error);
            } catch (const std::exception& e) {
                text = e.what();
            }
            add([&] { disconnects.push_back(text); });
        };
    }
    template <class Change>
    void add(Change change) {
        std::lock_guard guard(lock);
        change();
        changed.notify_all();
    }
    template <class Predicate>
    bool waitFor(Predicate predicate) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 10s, predicate);
    }
};

class ScrcpySessionThroughADB : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        device = new FakeADBDevice;
        server = new PrivateADBServer;
        ASSERT_TRUE(server->connect(device->serial()));
        serverFile = std::filesystem::temp_directory_path() / "mirovan-test-scrcpy-server.bin";
        std::ofstream(serverFile, std::ios::binary) << "not really a server";
        small = H264TestStream::make(96, 64, 4);
        turned = H264TestStream::make(64, 96, 2);
    }
    static void TearDownTestSuite() {
        delete server;
        delete device;
        std::filesystem::remove(serverFile);
    }

    std::shared_ptr<ScrcpySession> makeSession(bool audio) {
        AndroidDevice phone;
        phone.serial = device->serial();
        phone.state = AndroidDevice::State::device;
        return ScrcpySession::make(server->client(), phone, audio, serverFile);
    }
    std::string forwards() {
        return server->client()
            .runner.run(server->client().executable, {"forward", "--list"}, server->client().environment)
            .standardOutput;
    }

    static inline FakeADBDevice* device = nullptr;
    static inline PrivateADBServer* server = nullptr;
    static inline std::filesystem::path serverFile;
    static inline H264TestStream small, turned;
};

}  // namespace

TEST(ScrcpySessionArguments, FollowTheDeviceKindAndAudio) {
    const auto emulator = ScrcpySession::serverArguments(255, false, true);
    EXPECT_EQ(emulator, (std::vector<std::string>{
                            "4.1", "scid=000000ff", "log_level=info", "audio=false", "video_codec=h264",
                            "video_bit_rate=8000000", "max_size=1280", "stay_awake=true",
                            "screen_off_timeout=86400000", "tunnel_forward=true", "send_device_meta=true",
                            "send_stream_meta=true", "send_frame_meta=true", "send_dummy_byte=true",
                            "clipboard_autosync=false"}));
    const auto phone = ScrcpySession::serverArguments(255, true, false);
    EXPECT_EQ(phone[3], "audio=true");
    EXPECT_EQ(phone[6], "audio_dup=true");
    EXPECT_EQ(phone[8], "video_bit_rate=20000000");
    EXPECT_EQ(std::count_if(phone.begin(), phone.end(), [](auto& a) { return a.starts_with("max_size"); }), 0);
    EXPECT_EQ(ScrcpySession::socketName(255), "scrcpy_000000ff");
    EXPECT_EQ(ScrcpySession::socketName(123456), "scrcpy_0001e240");
}

TEST(ScrcpySessionStart, AMissingServerFileSaysWhatIsMissing) {
    auto session = ScrcpySession::make(ADBClient{}, AndroidDevice{}, false, std::nullopt);
    try {
        session->start();
        FAIL();
    } catch (const ScrcpySessionError& error) {
        EXPECT_EQ(error.kind(), ScrcpySessionError::Kind::serverResourceMissing);
        EXPECT_NE(std::string(error.what()).find(ScrcpySession::serverPathVariable), std::string::npos);
    }
}

TEST_F(ScrcpySessionThroughADB, StreamsFramesResizesTakesInputAndEndsOnce) {
    FakeScrcpyServer::Script script;
    script.stream = small;
    script.resizedStream = turned;
    FakeScrcpyServer fake(*device, script);
    auto session = makeSession(false);
    Observed observed;
    observed.attach(*session);

    const auto info = session->start();
    EXPECT_EQ(info.deviceName, "Fake Phone");
    EXPECT_EQ(info.screenSize, (AndroidScreenSize{96, 64}));
    EXPECT_EQ(device->pushedFiles()[ScrcpySession::phoneServerPath], std::vector<uint8_t>(
        {'n', 'o', 't', ' ', 'r', 'e', 'a', 'l', 'l', 'y', ' ', 'a', ' ', 's', 'e', 'r', 'v', 'e', 'r'}));
    EXPECT_NE(fake.serverCommandLine().find("CLASSPATH=/data/local/tmp/scrcpy-server.jar app_process / "
                                            "com.genymobile.scrcpy.Server 4.1 scid="),
              std::string::npos);

    ASSERT_TRUE(observed.waitFor([&] { return observed.frames.size() == 6; }));
    VideoFrameHub hub;
    for (const auto& [frame, time] : observed.frames)
        hub.publish(frame, time);
    EXPECT_EQ(hub.lastFrame()->frame->width(), 64);
    EXPECT_EQ(hub.lastFrame()->presentationTime, 5 * 16666);
    EXPECT_EQ(observed.sizes, std::vector<AndroidScreenSize>{(AndroidScreenSize{64, 96})});
    EXPECT_EQ(session->screenSize(), (AndroidScreenSize{64, 96}));

    session->sendTouch(AndroidTouchAction::down, false, 10.5, 20);
    session->pressKey(3);
    session->typeText(std::string(301, 'a'));
    session->typeText("caf\xC3\xA9");
    session->scroll(1, 2, 0, 16);
    Bytes expected = control::touchMessage(AndroidTouchAction::down, {64, 96}, false, 10.5, 20);
    for (const Bytes& part : {control::keyMessage(3, true), control::keyMessage(3, false),
                              control::textMessage(std::string(300, 'a')), control::textMessage("a"),
                              control::clipboardMessage("caf\xC3\xA9"), control::scrollMessage({64, 96}, 1, 2, 0, 16)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(fake.waitForControlBytes(expected.size(), 5s), expected);

    fake.closeEverything();
    ASSERT_TRUE(observed.waitFor([&] { return !observed.disconnects.empty(); }));
    session->sendKey(4, true);  // the control socket may fail too; still one report
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(observed.disconnects.size(), 1u);

    session->stop();
    session->stop();
    EXPECT_EQ(forwards().find(device->serial()), std::string::npos);
}

TEST_F(ScrcpySessionThroughADB, RelaysAudioAndStopEndsTheServerQuietly) {
    FakeScrcpyServer::Script script;
    script.stream = small;
    script.audioChunks = {std::vector<uint8_t>(16, 1), {}};
    FakeScrcpyServer fake(*device, script);
    auto session = makeSession(true);
    Observed observed;
    observed.attach(*session);
    session->start();
    ASSERT_TRUE(observed.waitFor([&] { return observed.audioTimes.size() == 2; }));
    EXPECT_EQ(observed.audioTimes, (std::vector<double>{0, 2.5}));
    EXPECT_NE(forwards().find(device->serial()), std::string::npos);

    session->stop();
    EXPECT_EQ(forwards().find(device->serial()), std::string::npos);
    for (int i = 0; i < 100 && fake.serverRunning(); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(fake.serverRunning());
    std::this_thread::sleep_for(100ms);
    std::lock_guard guard(observed.lock);
    EXPECT_TRUE(observed.disconnects.empty());
}

TEST_F(ScrcpySessionThroughADB, ABadHandshakeStopsAndCleansUp) {
    FakeScrcpyServer::Script script;
    script.stream = small;
    script.codecID = 0x68323635;  // h265
    FakeScrcpyServer fake(*device, script);
    auto session = makeSession(false);
    try {
        session->start();
        FAIL();
    } catch (const ScrcpySessionError& error) {
        EXPECT_EQ(error.kind(), ScrcpySessionError::Kind::unexpectedCodec);
        EXPECT_STREQ(error.what(), "The device returned an unsupported video codec (1748121141).");
    }
    EXPECT_EQ(forwards().find(device->serial()), std::string::npos);
}

TEST_F(ScrcpySessionThroughADB, AnOversizedPacketEndsTheSessionWithoutAllocatingIt) {
    FakeScrcpyServer::Script script;
    script.stream = small;
    script.oversizedPacket = 0xFFFFFFFF;
    script.closeVideoAfterFrames = false;
    FakeScrcpyServer fake(*device, script);
    auto session = makeSession(false);
    Observed observed;
    observed.attach(*session);
    session->start();
    ASSERT_TRUE(observed.waitFor([&] { return !observed.disconnects.empty(); }));
    EXPECT_EQ(observed.disconnects[0], "The phone sent an unreadable video stream (4294967295). Try again.");
    session->stop();
}
