#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <unistd.h>

#include "services/AnalyticsService.h"
#include "device/viewer/RecordingAnalytics.h"
#include "device/android/ScrcpySession.h"
#include "device/viewer/DeviceViewerModel.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakePhoneShell.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/FakeTouchPanel.h"
#include "fakes/PrivateADBServer.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "video/VideoDecoder.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace std::chrono_literals;
using Kind = DeviceViewerModel::State::Kind;

namespace {

constexpr const char* kWakeQuery = "dumpsys power | grep -m1 mWakefulness=";
constexpr const char* kOrientationQuery = "dumpsys display | grep -m1 -oE 'mCurrentOrientation=[0-9]'";

// A fake phone's shell answers for the device viewer's reads: the orientation, night
// mode, and a scripted run of wakefulness values (the last one repeats).
class PhoneAnswers {
public:
    explicit PhoneAnswers(FakeADBDevice& device) {
        device.shellOutput = [this](const std::string& line) { return answer(line); };
    }
    void setOrientation(int digit) {
        std::lock_guard lock(m_lock);
        m_orientation = digit;
    }
    void scriptWakefulness(std::deque<std::string> values) {
        std::lock_guard lock(m_lock);
        m_wakefulness = std::move(values);
    }
    int wakeQueries() {
        std::lock_guard lock(m_lock);
        return m_wakeQueries;
    }

private:
    std::string answer(const std::string& line) {
        std::lock_guard lock(m_lock);
        if (line == "getprop ro.build.characteristics")
            return "phone\n";
        if (line == kOrientationQuery)
            return "mCurrentOrientation=" + std::to_string(m_orientation) + "\n";
        if (line == "cmd uimode night")
            return "Night mode: yes\n";
        if (line == kWakeQuery) {
            ++m_wakeQueries;
            if (m_wakefulness.empty())
                return "";
            const std::string value = m_wakefulness.front();
            if (m_wakefulness.size() > 1)
                m_wakefulness.pop_front();
            return "  mWakefulness=" + value + "\n";
        }
        return "";
    }

    std::mutex m_lock;
    int m_orientation = 0;
    std::deque<std::string> m_wakefulness;
    int m_wakeQueries = 0;
};

Task<void> finish(Task<void> task, bool& done) {
    co_await std::move(task);
    done = true;
}

// One fake phone with its answers and its scrcpy server.
struct FakePhone {
    explicit FakePhone(FakeScrcpyServer::Script script) : scrcpy(device, std::move(script)) {}
    FakeADBDevice device;
    PhoneAnswers answers{device};
    FakeScrcpyServer scrcpy;
};

class DeviceViewerModelTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        serverFile = std::filesystem::temp_directory_path() /
                     ("mirovan-viewer-scrcpy-server-" + std::to_string(::getpid()) + ".bin");
        std::ofstream(serverFile, std::ios::binary) << "not really a server";
        portrait = H264TestStream::make(64, 96, 4);
        landscape = H264TestStream::make(96, 64, 2);
    }
    static void TearDownTestSuite() { std::filesystem::remove(serverFile); }

    void SetUp() override {
        settings.setString(ScrcpySession::serverPathSetting, serverFile.string());
        analytics.start();
        usbDevices = std::filesystem::temp_directory_path() / ("mirovan-viewer-usb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(usbDevices);
    }
    void TearDown() override {
        model.reset();
        std::filesystem::remove_all(usbDevices);
    }

    DeviceViewerModel& makeModel() {
        const ADBClient adb = server.client();
        model = std::make_unique<DeviceViewerModel>(DeviceViewerModel::Services{
            main, settings, analytics, [adb] { return adb; }, usbDevices});
        stateWatch = model->state.observe([this](const DeviceViewerModel::State& state) { states.push_back(state); });
        return *model;
    }
    static FakeScrcpyServer::Script stream(const H264TestStream& video) {
        FakeScrcpyServer::Script script;
        script.stream = video;
        return script;
    }
    bool waitFor(const std::function<bool()>& done) { return main.runUntil(done, 20s); }
    // Connects `phone` to adb and a new model to it, and waits until the connection's
    // reads are done.
    DeviceViewerModel& streamFrom(FakePhone& phone) {
        EXPECT_TRUE(server.connect(phone.device.serial()));
        DeviceViewerModel& viewer = makeModel();
        viewer.startConnection();
        EXPECT_TRUE(waitFor([&] { return streaming() && viewer.androidAppearance.get(); }));
        return viewer;
    }
    bool streaming() { return model->state.get().isStreaming(); }
    static int serverStarts(const FakeADBDevice& device) {
        const auto lines = device.shellCommands();
        return int(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("com.genymobile.scrcpy.Server") != std::string::npos;
        }));
    }
    static std::vector<std::string> serverLines(const FakeADBDevice& device) {
        std::vector<std::string> lines;
        for (const auto& line : device.shellCommands())
            if (line.find("com.genymobile.scrcpy.Server") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // Moves virtual time in small steps until `done`, giving the workers time to answer.
    bool advanceUntil(const std::function<bool()>& done, Seconds limit = Seconds(20)) {
        for (Seconds passed{0}; passed < limit; passed += Seconds(0.1)) {
            main.advance(Seconds(0.1));
            if (main.runUntil(done, 50ms))
                return true;
        }
        return false;
    }

    static inline std::filesystem::path serverFile;
    static inline H264TestStream portrait, landscape;

    PrivateADBServer server;
    ManualExecutor main;
    InMemorySettingsStore settings;
    RecordingAnalytics recorded;
    AnalyticsService analytics{settings, &recorded};
    std::filesystem::path usbDevices;
    std::vector<DeviceViewerModel::State> states;
    std::unique_ptr<DeviceViewerModel> model;
    Connection stateWatch;
};

TEST_F(DeviceViewerModelTests, AFirstStartShowsIdleWithThePhoneShapeOfTheLastOrAStandIn) {
    {
        DeviceViewerModel& fresh = makeModel();
        EXPECT_EQ(fresh.state.get(), DeviceViewerModel::State::idle());
        EXPECT_EQ(fresh.videoSize.get(), (Size{9, 19.5}));
        EXPECT_FALSE(fresh.deviceModel.get());
    }
    for (const auto& [width, height, expected] : std::vector<std::tuple<double, double, Size>>{
             {1080, 2400, {1080, 2400}}, {0, 2400, {9, 19.5}}, {1080, -1, {9, 19.5}}}) {
        settings.setDouble("lastDevice.width", width);
        settings.setDouble("lastDevice.height", height);
        settings.setString("lastDevice.model", "Pixel 8");
        DeviceViewerModel& remembered = makeModel();
        EXPECT_EQ(remembered.videoSize.get(), expected) << width << " x " << height;
        EXPECT_EQ(remembered.deviceModel.get(), "Pixel 8");
    }
}

TEST(DeviceViewerState, CompareCaseAndText) {
    using State = DeviceViewerModel::State;
    EXPECT_EQ(State::searching(), State::searching());
    EXPECT_NE(State::failed("a"), State::failed("b"));
    EXPECT_NE(State::connecting("Fake Phone"), State::streaming("Fake Phone"));
    EXPECT_TRUE(State::streaming("x").isStreaming());
}

TEST_F(DeviceViewerModelTests, ConnectsTheOnlyPhoneStreamsAndRemembersIt) {
    FakePhone phone(stream(portrait));
    FakeADBDevice& device = phone.device;
    ASSERT_TRUE(server.connect(device.serial()));
    DeviceViewerModel& viewer = makeModel();
    VideoFrameHub* const hub = &viewer.frameHub();

    viewer.startConnection();
    viewer.startConnection();  // one attempt only
    ASSERT_TRUE(waitFor([&] { return streaming() && viewer.androidAppearance.get(); }));
    ASSERT_TRUE(waitFor([&] { return hub->lastFrame().has_value(); }));

    const std::vector<DeviceViewerModel::State> expected{DeviceViewerModel::State::searching(),
                                                         DeviceViewerModel::State::connecting("Fake Phone"),
                                                         DeviceViewerModel::State::streaming("Fake Phone")};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(serverStarts(device), 1);
    EXPECT_EQ(viewer.deviceModel.get(), "Fake Phone");
    EXPECT_EQ(viewer.connectedSerial.get(), device.serial());
    EXPECT_EQ(viewer.videoSize.get(), (Size{64, 96}));
    EXPECT_EQ(viewer.displayRotation.get(), ScreenRotation::natural);
    EXPECT_EQ(viewer.androidAppearance.get(), DeviceAppearance::dark);
    EXPECT_EQ(hub->lastFrame()->frame->width(), 64);
    EXPECT_EQ(settings.stringValue("lastDevice.serial"), device.serial());
    EXPECT_EQ(settings.stringValue("lastDevice.model"), "Fake Phone");
    EXPECT_EQ(settings.doubleValue("lastDevice.width", 0), 64);
    EXPECT_EQ(settings.doubleValue("lastDevice.height", 0), 96);
    ASSERT_EQ(recorded.events.size(), 1u);
    EXPECT_EQ(recorded.events[0].first, "device_connected");
    EXPECT_EQ(std::get<std::string>(recorded.events[0].second.at("kind")), "android");
    EXPECT_EQ(std::get<std::string>(recorded.events[0].second.at("model")), "Fake_Phone");

    // Picking the phone that already streams changes nothing but the remembered serial.
    viewer.connectAndroid(viewer.devices.get().front());
    main.runUntilIdle();
    EXPECT_TRUE(streaming());
    EXPECT_EQ(serverStarts(device), 1);
}

// The viewer's frames come from a pool that hands memory out again without clearing it:
// every byte shown, row padding included, must still be the decoder's own.
TEST_F(DeviceViewerModelTests, ThePicturesShownAreTheBareDecodersByteForByte) {
    const H264TestStream padded = H264TestStream::make(72, 96, 8);  // rows of 288 bytes in 320
    auto bytesOf = [](const VideoFrame& frame) {
        return std::vector<uint8_t>(frame.data(), frame.data() + static_cast<size_t>(frame.bytesPerRow()) * frame.height());
    };
    std::map<int64_t, std::vector<uint8_t>> decoded;
    VideoDecoder bare([&](VideoFrameRef frame, int64_t time) { decoded[time] = bytesOf(*frame); },
                      [](const VideoDecoderError& error) { ADD_FAILURE() << error.what(); });
    bare.decode(padded.config, true, 0);
    for (size_t i = 0; i < padded.frames.size(); ++i)
        bare.decode(padded.frames[i], false, static_cast<int64_t>(i) * 16666);
    bare.invalidate();
    ASSERT_EQ(decoded.size(), padded.frames.size());

    FakePhone phone(stream(padded));
    ASSERT_TRUE(server.connect(phone.device.serial()));
    DeviceViewerModel& viewer = makeModel();
    VideoFrameHub& hub = viewer.frameHub();
    std::vector<int64_t> shown;
    // Nothing here keeps the frames, so the pool recycles them, each over an older picture.
    hub.onFrame = [&](const VideoFrameRef& frame) {
        const int64_t time = hub.lastFrame()->presentationTime;
        ASSERT_TRUE(decoded.contains(time)) << time;
        EXPECT_EQ(bytesOf(*frame), decoded[time]) << time;
        shown.push_back(time);
    };
    viewer.startConnection();
    EXPECT_TRUE(waitFor([&] { return !shown.empty() && shown.back() == decoded.rbegin()->first; }));
    hub.onFrame = nullptr;
}

TEST_F(DeviceViewerModelTests, APhoneThatGoesAwayShowsTheSessionsReasonAndIsStopped) {
    FakePhone phone(stream(portrait));
    DeviceViewerModel& viewer = streamFrom(phone);
    ASSERT_TRUE(streaming());

    phone.scrcpy.closeEverything();
    ASSERT_TRUE(waitFor([&] { return viewer.state.get().kind() == Kind::failed; }));
    EXPECT_EQ(viewer.state.get().text(), "The Android device closed the connection.");
    EXPECT_FALSE(viewer.activeConnection());
    EXPECT_FALSE(viewer.androidAppearance.get());
    EXPECT_TRUE(waitFor([&] { return !viewer.hasSession(); }));
    EXPECT_TRUE(phone.scrcpy.waitUntilServerEnded(10s));
}

// A viewer that goes while its connection attempt still waits (here for a rotation that
// fits the picture, on a main clock the test never moves) stops the session that attempt
// holds: otherwise the session lives on in the stranded attempt and, when the phone goes,
// reports to an executor that may be gone too.
TEST_F(DeviceViewerModelTests, AViewerGoneMidAttemptStopsTheSessionItMade) {
    FakePhone phone(stream(portrait));
    phone.answers.setOrientation(1);  // a landscape reading for a portrait picture: retried
    ASSERT_TRUE(server.connect(phone.device.serial()));
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    const auto rotationReads = [&] {
        const auto lines = phone.device.shellCommands();
        return std::count(lines.begin(), lines.end(), kOrientationQuery);
    };
    // The connection's read and the first of the settling reads.
    ASSERT_TRUE(waitFor([&] { return streaming() && rotationReads() >= 2; }));
    main.runUntilIdle();
    ASSERT_TRUE(phone.scrcpy.serverRunning());

    model.reset();
    EXPECT_TRUE(phone.scrcpy.waitUntilServerEnded(10s));
    // The stranded attempt unwinds without its model.
    main.runUntilIdle();
}

TEST_F(DeviceViewerModelTests, APhoneWakingFromSleepRestartsTheSessionOnce) {
    FakePhone phone(stream(portrait));
    phone.answers.scriptWakefulness({"Awake", "Asleep", "Awake", "Awake"});
    DeviceViewerModel& viewer = streamFrom(phone);
    ASSERT_TRUE(streaming());
    FakeADBDevice& device = phone.device;
    PhoneAnswers& answers = phone.answers;

    // Awake, then asleep: no restart.
    ASSERT_TRUE(advanceUntil([&] { return answers.wakeQueries() >= 2; }));
    EXPECT_EQ(serverStarts(device), 1);
    // Awake again: one new server.
    ASSERT_TRUE(advanceUntil([&] { return serverStarts(device) == 2 && viewer.hasSession() && streaming(); }));
    // Awake after awake: nothing more.
    ASSERT_TRUE(advanceUntil([&] { return answers.wakeQueries() >= 6; }));
    main.runUntilIdle();
    EXPECT_EQ(serverStarts(device), 2);
    EXPECT_TRUE(streaming());
}

TEST_F(DeviceViewerModelTests, TwoQuickSoundChangesRestartTwiceInOrder) {
    FakePhone phone(stream(portrait));
    DeviceViewerModel& viewer = streamFrom(phone);
    ASSERT_TRUE(streaming());
    FakeADBDevice& device = phone.device;

    // Switched back while the first restart's server is still starting: the second
    // restart waits for it, then starts with the wish then in force.
    viewer.setWantsPhoneSound(true);
    ASSERT_TRUE(waitFor([&] { return serverStarts(device) == 2; }));
    viewer.setWantsPhoneSound(false);
    ASSERT_TRUE(waitFor([&] { return serverStarts(device) == 3 && streaming() && viewer.hasSession(); }));
    main.runUntil([&] { return false; }, 300ms);  // a late extra restart would show now
    const auto lines = serverLines(device);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("audio=true"), std::string::npos);
    EXPECT_NE(lines[2].find("audio=false"), std::string::npos);
    EXPECT_TRUE(streaming());

    // Two switches before either restart runs: both restarts use the wish in force.
    viewer.setWantsPhoneSound(true);
    viewer.setWantsPhoneSound(false);
    ASSERT_TRUE(waitFor([&] { return serverStarts(device) == 5 && streaming() && viewer.hasSession(); }));
    const auto later = serverLines(device);
    EXPECT_NE(later[3].find("audio=false"), std::string::npos);
    EXPECT_NE(later[4].find("audio=false"), std::string::npos);
}

TEST_F(DeviceViewerModelTests, ASoundChangeWhileWaitingRestartsNothing) {
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return viewer.state.get().kind() == Kind::waiting; }));
    viewer.setWantsPhoneSound(true);
    main.runUntilIdle();
    EXPECT_EQ(viewer.state.get().kind(), Kind::waiting);
    EXPECT_FALSE(viewer.hasSession());
}

TEST_F(DeviceViewerModelTests, WithoutAPhoneItWaitsAndPicksUpAConnectedOneWithinAPoll) {
    FakePhone phone(stream(portrait));
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return viewer.state.get().kind() == Kind::waiting; }));
    EXPECT_EQ(states, (std::vector<DeviceViewerModel::State>{DeviceViewerModel::State::searching(),
                                                             DeviceViewerModel::State::waiting()}));

    ASSERT_TRUE(server.connect(phone.device.serial()));
    main.advance(Seconds(2));
    ASSERT_TRUE(waitFor([&] { return streaming(); }));
    EXPECT_EQ(viewer.state.get().text(), "Fake Phone");
}

TEST_F(DeviceViewerModelTests, TwoPhonesWithoutARememberedOneFailNoSoonerThanTheShowDelay) {
    FakeADBDevice first, second;
    PhoneAnswers firstAnswers(first), secondAnswers(second);
    ASSERT_TRUE(server.connect(first.serial()));
    ASSERT_TRUE(server.connect(second.serial()));
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return viewer.devices.get().size() == 2; }));
    main.runUntilIdle();
    main.advance(Seconds(0.85));
    EXPECT_EQ(viewer.state.get(), DeviceViewerModel::State::searching());
    main.advance(Seconds(0.1));
    EXPECT_EQ(viewer.state.get(),
              DeviceViewerModel::State::failed("Several devices are connected. Choose one from the device menu."));
}

TEST_F(DeviceViewerModelTests, TwoPhonesConnectTheRememberedOne) {
    FakeADBDevice first, second;
    PhoneAnswers firstAnswers(first), secondAnswers(second);
    FakeScrcpyServer scrcpy(second, stream(portrait));
    ASSERT_TRUE(server.connect(first.serial()));
    ASSERT_TRUE(server.connect(second.serial()));
    settings.setString("lastDevice.serial", second.serial());
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return streaming(); }));
    EXPECT_EQ(viewer.connectedSerial.get(), second.serial());
    EXPECT_EQ(serverStarts(first), 0);
}

TEST_F(DeviceViewerModelTests, ATurnedPhoneGetsItsNewSizeAndRotation) {
    FakeScrcpyServer::Script script = stream(portrait);
    script.resizedStream = landscape;
    FakePhone phone(script);
    ASSERT_TRUE(server.connect(phone.device.serial()));
    phone.answers.setOrientation(1);  // read at connection too: corrected to the portrait shape
    DeviceViewerModel& viewer = makeModel();
    viewer.startConnection();
    // The connection's own rotation read retries on virtual time.
    ASSERT_TRUE(advanceUntil([&] { return viewer.videoSize.get() == Size{96, 64}; }));
    EXPECT_EQ(viewer.displayRotation.get(), ScreenRotation::quarter);
    EXPECT_EQ(viewer.heldFrame.get(), nullptr);
}

TEST_F(DeviceViewerModelTests, TwoQuickTurnsSettleOnTheLastSize) {
    FakeScrcpyServer::Script script = stream(portrait);
    script.resizedStream = landscape;
    script.secondResizedStream = H264TestStream::make(80, 48, 2);
    FakePhone phone(script);
    ASSERT_TRUE(server.connect(phone.device.serial()));
    phone.answers.setOrientation(1);
    DeviceViewerModel& viewer = makeModel();
    std::vector<Size> sizes;
    const Connection sizeWatch = viewer.videoSize.observe([&](const Size& size) { sizes.push_back(size); });
    viewer.startConnection();
    ASSERT_TRUE(advanceUntil([&] { return viewer.videoSize.get() == Size{80, 48}; }));
    // Everything still settling has its turn; the older size never lands after the newer.
    main.advance(Seconds(2));
    main.runUntil([] { return false; }, 200ms);
    main.runUntilIdle();
    EXPECT_EQ(viewer.videoSize.get(), (Size{80, 48}));
    EXPECT_EQ(sizes.back(), (Size{80, 48}));
    EXPECT_EQ(viewer.displayRotation.get(), ScreenRotation::quarter);
    EXPECT_EQ(viewer.heldFrame.get(), nullptr);
}

TEST_F(DeviceViewerModelTests, APinchOnAnAndroidPhoneSendsTheSecondFingerAndForgetsItOnLift) {
    FakePhone phone(stream(portrait));
    DeviceViewerModel& viewer = streamFrom(phone);
    ASSERT_TRUE(streaming());

    viewer.sendPinchFinger(AndroidTouchAction::down, 32, 48);
    EXPECT_EQ(viewer.otherFingers.get(), (std::vector<Point>{{0.5, 0.5}}));
    viewer.sendPinchFinger(AndroidTouchAction::move, 16, 24);
    EXPECT_EQ(viewer.otherFingers.get(), (std::vector<Point>{{0.25, 0.25}}));
    viewer.sendPinchFinger(AndroidTouchAction::up, 16, 24);
    EXPECT_TRUE(viewer.otherFingers.get().empty());
    // Three touch messages of 32 bytes.
    const auto bytes = phone.scrcpy.waitForControlBytes(3 * 32, 10s);
    ASSERT_EQ(bytes.size(), 3u * 32);
    for (size_t message = 0; message < 3; ++message) {
        EXPECT_EQ(bytes[message * 32], 2) << message;
        EXPECT_EQ(bytes[message * 32 + 1], message == 0 ? 0 : message == 1 ? 2 : 1) << message;
        EXPECT_EQ(bytes[message * 32 + 9], 0xFE) << message;  // pointer id -2: the second finger
    }
}

TEST_F(DeviceViewerModelTests, TwoFingersOnThePhoneArriveAsTheLeadTouchAndASecondFinger) {
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CRLF");
        FakePhone phone(stream(portrait));
        touchTwoFingers(phone.device, lineEnd);
        ASSERT_TRUE(server.connect(phone.device.serial()));
        DeviceViewerModel& viewer = makeModel();
        std::vector<PointerEvent> touches;
        const Connection touchWatch = viewer.physicalTouches.connect([&](const PointerEvent& event) {
            touches.push_back(event);
        });
        viewer.startConnection();
        ASSERT_TRUE(waitFor([&] { return !viewer.otherFingers.get().empty(); }));
        EXPECT_EQ(touches, (std::vector<PointerEvent>{{PointerEvent::Kind::down, Point{0.25, 0.25}}}));
        EXPECT_EQ(viewer.otherFingers.get(), (std::vector<Point>{{0.75, 0.75}}));
        model.reset();
    }
}

TEST_F(DeviceViewerModelTests, AConnectPreparesThePhoneAndARestorePutsItsSettingsBack) {
    // A phone whose shell keeps its settings, so that they can be read back.
    FakePhoneShell shell;
    FakePhone phone(stream(portrait));
    phone.device.shellProtocolV2 = true;
    phone.device.phone = &shell;
    ASSERT_TRUE(server.connect(phone.device.serial()));
    const auto before = shell.state();

    DeviceViewerModel& viewer = makeModel();
    viewer.setWantsAnimationSpeed(AnimationSpeed::slow5x);
    viewer.setIsQuiet(true);
    viewer.startConnection();
    ASSERT_TRUE(waitFor([&] { return streaming(); }));
    const auto prepared = shell.state();
    EXPECT_EQ(prepared.at("settings/global/animator_duration_scale"), "5");
    EXPECT_EQ(prepared.at("settings/global/heads_up_notifications_enabled"), "0");
    EXPECT_EQ(viewer.connectedSerial.get(), phone.device.serial());

    bool restored = false;
    const auto restoring = spawn(main, finish(viewer.restoreDevice(), restored));
    ASSERT_TRUE(waitFor([&] { return restored; }));
    EXPECT_EQ(shell.state(), before);
    EXPECT_EQ(viewer.connectedSerial.get(), std::nullopt);
    EXPECT_EQ(viewer.phoneStates().get(), PhoneStates{});
}

}  // namespace

// What a recording hears of the phone, gathered from the feed's threads.
struct FeedLog {
    std::mutex lock;
    std::vector<PhonePacket> packets;
    std::vector<Size> frames;
    std::vector<uint8_t> sound;

    PhoneFeedHandlers handlers() {
        PhoneFeedHandlers handlers;
        handlers.onPacket = [this](const PhonePacket& packet, double) {
            std::lock_guard guard(lock);
            packets.push_back(packet);
        };
        handlers.onFrame = [this](const VideoFrameRef& frame, double) {
            std::lock_guard guard(lock);
            frames.push_back({double(frame->width()), double(frame->height())});
        };
        handlers.onAudio = [this](const std::vector<uint8_t>& bytes, double) {
            std::lock_guard guard(lock);
            sound.insert(sound.end(), bytes.begin(), bytes.end());
        };
        return handlers;
    }
    template <typename Read>
    auto read(Read read) {
        std::lock_guard guard(lock);
        return read();
    }
};

TEST_F(DeviceViewerModelTests, TheRecordingFeedGetsThePhonesPacketsPicturesAndSound) {
    FakeScrcpyServer::Script script = stream(portrait);
    script.audioChunks = {std::vector<uint8_t>(1920, 7), std::vector<uint8_t>(960, 9)};
    FakePhone phone(script);
    ASSERT_TRUE(server.connect(phone.device.serial()));
    DeviceViewerModel& viewer = makeModel();
    viewer.setWantsPhoneSound(true);
    PhoneFeed& feed = viewer.phoneFeed();
    EXPECT_TRUE(feed.givesPackets());
    FeedLog heard;
    feed.attach(heard.handlers());

    viewer.startConnection();
    const size_t pictures = portrait.frames.size();
    ASSERT_TRUE(waitFor([&] {
        return streaming() && heard.read([&] { return heard.frames.size() == pictures && heard.sound.size() == 2880; });
    }));
    heard.read([&] {
        ASSERT_EQ(heard.packets.size(), pictures + 1);
        EXPECT_TRUE(heard.packets[0].isConfig);
        EXPECT_EQ(std::vector(heard.packets[0].bytes.begin(), heard.packets[0].bytes.end()), portrait.config);
        for (size_t i = 0; i < pictures; ++i) {
            const SharedBytes& bytes = heard.packets[i + 1].bytes;
            EXPECT_EQ(std::vector(bytes.begin(), bytes.end()), portrait.frames[i]) << i;
            EXPECT_EQ(heard.packets[i + 1].width, 64);
            EXPECT_EQ(heard.packets[i + 1].height, 96);
        }
        EXPECT_EQ(heard.frames.back(), (Size{64, 96}));
        EXPECT_EQ(heard.sound[0], 7);
        EXPECT_EQ(heard.sound.back(), 9);
    });
    ASSERT_TRUE(feed.lastFrame());
    const PhoneFacts facts = feed.facts();
    EXPECT_EQ(facts.deviceModel, "Fake Phone");
    EXPECT_EQ(facts.videoSize, (Size{64, 96}));
    EXPECT_EQ(facts.displayRotation, ScreenRotation::natural);

    // A recording that starts mid-stream begins with the configuration and the current
    // group of pictures.
    feed.attach(std::nullopt);
    FeedLog later;
    feed.attach(later.handlers());
    later.read([&] {
        ASSERT_EQ(later.packets.size(), pictures + 1);
        EXPECT_TRUE(later.packets[0].isConfig);
        EXPECT_TRUE(later.packets[1].isKeyFrame);
    });
    feed.attach(std::nullopt);
}
