/*
 * Gives the viewer tests a real model over a private adb server, with fake phones in place of
 * hardware. A FakePhone joins a fake adb device, its shell answers and its scrcpy server; the
 * fixture holds the model, its services and the clock. A test usually makes a phone with a stream,
 * calls streamFrom, and then changes the phone or moves time. waitFor runs the main executor until
 * something holds, and advanceUntil also moves its clock, which work on timers needs.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <mutex>
#include <unistd.h>

#include "device/android/ScrcpySession.h"
#include "device/viewer/DeviceViewerModel.h"
#include "device/viewer/RecordingAnalytics.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/FakeServerJar.h"
#include "fakes/PrivateADBServer.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "services/AnalyticsService.h"

namespace mirovan::viewertest {

using namespace mirovan::testing;
using namespace std::chrono_literals;

// Compared as a whole line in PhoneAnswers::answer, so it has to match the viewer's command to the
// letter; any difference gets an empty answer and leaves the query uncounted.
inline constexpr const char* kWakeQuery = "dumpsys power | grep -m1 mWakefulness=";
inline constexpr const char* kOrientationQuery = "dumpsys display | grep -m1 -oE 'mCurrentOrientation=[0-9]'";

// A fake phone's shell answers for the device viewer's reads: the orientation, night
// mode, and a scripted run of wakefulness values (the last one repeats).
class PhoneAnswers {
public:
    explicit PhoneAnswers(FakeADBDevice& device) {
        // The device keeps a callback to this object, so the object must stay in place for as long
        // as the device may run shell commands.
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
            // Counted before the script is looked at, so queries without a scripted value count
            // too.
            ++m_wakeQueries;
            if (m_wakefulness.empty())
                return "";
            const std::string value = m_wakefulness.front();
            // The last value is never removed. With Awake and Asleep scripted, the answers run
            // Awake, Asleep, Asleep and so on.
            if (m_wakefulness.size() > 1)
                m_wakefulness.pop_front();
            return "  mWakefulness=" + value + "\n";
        }
        return "";
    }

    // Guards the fields below, since the test sets and reads them while the fake device may be
    // answering.
    std::mutex m_lock;
    int m_orientation = 0;
    std::deque<std::string> m_wakefulness;
    int m_wakeQueries = 0;
};

inline Task<void> finish(Task<void> task, bool& done) {
    co_await std::move(task);
    done = true;
}

// One fake phone with its answers and its scrcpy server.
struct FakePhone {
    explicit FakePhone(FakeScrcpyServer::Script script) : scrcpy(device, std::move(script)) {}
    // The order matters: members are built as declared, and both the answers and the scrcpy server
    // take the device in their constructors.
    FakeADBDevice device;
    PhoneAnswers answers{device};
    FakeScrcpyServer scrcpy;
};

// A device viewer over a private adb server with fake phones, on a main clock the test
// moves.
class DeviceViewerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run side by side from writing or removing each
        // other's file.
        serverFile = std::filesystem::temp_directory_path() /
                     ("mirovan-viewer-scrcpy-server-" + std::to_string(::getpid()) + ".bin");
        testing::writeFakeServerJar(serverFile);
        portrait = H264TestStream::make(64, 96, 4);
        landscape = H264TestStream::make(96, 64, 2);
    }
    static void TearDownTestSuite() { std::filesystem::remove(serverFile); }

    void SetUp() override {
        // Must be set before a session starts, since this setting leads it to the fake server
        // file.
        settings.setString(ScrcpySession::serverPathSetting, serverFile.string());
        analytics.start();
        usbDevices = std::filesystem::temp_directory_path() / ("mirovan-viewer-usb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(usbDevices);
    }
    void TearDown() override {
        // The model goes first, while the USB folder, the clock and the services it was given
        // still exist.
        model.reset();
        std::filesystem::remove_all(usbDevices);
    }

    // Replaces any earlier model, so a reference from a previous call is no longer valid. The
    // recorded states are not cleared and run on across models.
    DeviceViewerModel& makeModel(std::optional<ScrcpyServerPlaces> serverPlaces = std::nullopt) {
        const ADBClient adb = server.client();
        model = std::make_unique<DeviceViewerModel>(DeviceViewerModel::Services{
            main, settings, analytics, [adb] { return adb; }, usbDevices, nullptr, std::move(serverPlaces)});
        // Records changes only: a viewer that starts out idle and then searches gives searching as
        // the first entry.
        stateWatch = model->state.observe([this](const DeviceViewerModel::State& state) { states.push_back(state); });
        return *model;
    }
    static FakeScrcpyServer::Script stream(const H264TestStream& video) {
        FakeScrcpyServer::Script script;
        script.stream = video;
        return script;
    }
    // Does not advance the clock itself, so a step that waits on a timer needs advance or
    // advanceUntil.
    bool waitFor(const std::function<bool()>& done) { return main.runUntil(done, 20s); }
    // Connects `phone` to adb and a new model to it, and waits until the connection's
    // reads are done.
    DeviceViewerModel& streamFrom(FakePhone& phone) {
        // The fatal assertions need a function returning void, so a failure here is only noted and
        // a viewer is returned all the same. That is why tests assert streaming() again after the
        // call.
        EXPECT_TRUE(server.connect(phone.device.serial()));
        DeviceViewerModel& viewer = makeModel();
        viewer.startConnection();
        EXPECT_TRUE(waitFor([&] { return streaming() && viewer.androidAppearance.get(); }));
        return viewer;
    }
    bool streaming() { return model->state.get().isStreaming(); }
    // Counts the recorded shell lines that name the server class, so the first start counts as
    // well as each restart.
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
        // The default limit makes about 200 steps of 0.1 virtual seconds. With up to 50 ms of
        // waiting in each, a condition that never holds fails after about ten real seconds.
        for (Seconds passed{0}; passed < limit; passed += Seconds(0.1)) {
            main.advance(Seconds(0.1));
            if (main.runUntil(done, 50ms))
                return true;
        }
        return false;
    }

    // Made once for the whole suite and shared by its tests, which copy the streams into their
    // scripts.
    static inline std::filesystem::path serverFile;
    static inline H264TestStream portrait, landscape;

    PrivateADBServer server;
    ManualExecutor main;
    InMemorySettingsStore settings;
    RecordingAnalytics recorded;
    AnalyticsService analytics{settings, &recorded};
    std::filesystem::path usbDevices;
    std::vector<DeviceViewerModel::State> states;
    // Declared after the services, so it is destroyed before them even without TearDown.
    std::unique_ptr<DeviceViewerModel> model;
    Connection stateWatch;
};

}  // namespace mirovan::viewertest
