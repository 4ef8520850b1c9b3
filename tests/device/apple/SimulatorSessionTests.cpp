#include <gtest/gtest.h>

#include <fstream>

#include "device/apple/AppleTestSupport.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/apple/SimulatorSession.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUDID = "8E2F3C4D-0000-4000-8000-00000000000A";

class Session : public ::testing::Test {
protected:
    Session() {
        std::ofstream(m_folder / "Info.plist")
            << "<plist><dict><key>CFBundleVersion</key><string>1200</string></dict></plist>";
        m_frameworks.set = std::make_shared<test::FakeDeviceSet>();
        m_frameworks.set->list.emplace();
        m_frameworks.set->list->push_back(test::fakeSimulator(kUDID, "iPhone 16", "iPhone-16", "iOS-18-2", "Booted"));
        std::filesystem::create_directory(m_folder / "tmp");
    }

    std::unique_ptr<SimulatorSession> makeSession(bool booted) {
        return std::make_unique<SimulatorSession>(
            SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, booted},
            SimulatorSession::Parts{m_main, m_workers, m_bridge, m_simctl,
                                    std::make_unique<SimulatorScreenCapture>(m_screens, m_main),
                                    std::make_unique<SimulatorDigitizer>(m_main, m_workers, m_hid), m_folder / "tmp"});
    }
    std::unique_ptr<SimulatorSession> startedSession() {
        auto session = makeSession(true);
        test::finish(m_main, session->start([](VideoFrameRef, SteadyTime) {}));
        m_start = m_main.now();
        return session;
    }
    const test::FakeHIDConnection& connection() const { return *m_hid.made.back(); }
    // "+usage@ms" for a press, "-usage@ms" for a release, of keys and buttons alike.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& delivery : connection().delivered) {
            const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(delivery.time - m_start).count();
            std::visit(
                [&](const auto& payload) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(payload)>, HIDTouchPayload>)
                        out.push_back((payload.state == 1 ? "+" : "-") + std::to_string(payload.usageCode) + "@" +
                                      std::to_string(ms));
                },
                delivery.message.payload);
        }
        return out;
    }

    testing::TemporaryFolder m_folder;
    ManualExecutor m_main;
    ThreadPool m_workers{1};
    test::FakeFrameworks m_frameworks;
    CoreSimulatorBridge m_bridge{m_workers, m_frameworks,
                                {m_folder / "no-xcode-select", m_folder / "Info.plist", m_folder / "Developer"}};
    test::FakeSimctl m_simctl;
    test::FakeScreenFramework m_screens;
    test::FakeHIDService m_hid{m_main};
    SteadyTime m_start;
};

TEST_F(Session, StartsTheScreenThenTheDigitizerAndBootsOnlyWhenShutDown) {
    auto booted = startedSession();
    EXPECT_TRUE(m_simctl.ran.empty());
    EXPECT_TRUE(m_screens.callbacks.frame);
    EXPECT_TRUE(booted->digitizer().isConnected());
    auto shutDown = makeSession(false);
    test::finish(m_main, shutDown->start([](VideoFrameRef, SteadyTime) {}));
    EXPECT_EQ(m_simctl.lines(), (std::vector<std::string>{std::string("simctl bootstatus ") + kUDID + " -b"}));
    shutDown->stop();
    EXPECT_FALSE(shutDown->digitizer().isConnected());
    EXPECT_EQ(m_screens.unregistered, 1);
}

TEST_F(Session, AFailedStartSaysWhy) {
    m_frameworks.set->list->front() = test::fakeSimulator(kUDID, "iPhone 16", "iPhone-16", "iOS-18-2", "Shutdown");
    auto session = makeSession(true);
    EXPECT_THROW(test::finish(m_main, session->start({})), SimulatorError);
    EXPECT_FALSE(m_screens.callbacks.frame);
}

TEST_F(Session, TypesKeyByKeyWithItsTimings) {
    auto session = startedSession();
    test::TaskOutcome<void> outcome;
    TaskHandle handle = test::start(m_main, session->typeText("Hi"), outcome);
    m_main.advance(1s);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(keys(), (std::vector<std::string>{"+225@0", "+11@0", "-11@30", "-225@30", "+12@55", "-12@85"}));
    EXPECT_EQ(m_main.now() - m_start, 1s);
}

TEST_F(Session, CancelledTypingLetsGoAndStops) {
    auto session = startedSession();
    test::TaskOutcome<void> outcome;
    TaskHandle handle = test::start(m_main, session->typeText("ABC"), outcome);
    m_main.advance(10ms);  // A is held with Shift
    handle.cancel();
    m_main.advance(1s);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(keys(), (std::vector<std::string>{"+225@0", "+4@0", "-4@10", "-225@10"}));
}

TEST_F(Session, UntypableTextIsPastedThroughAPrivateFile) {
    auto session = startedSession();
    test::TaskOutcome<void> outcome;
    TaskHandle handle = test::start(m_main, session->typeText("caf\xC3\xA9"), outcome);
    ASSERT_TRUE(m_main.runUntil([&] { return !connection().delivered.empty(); }));
    m_main.advance(1s);
    ASSERT_TRUE(outcome.done);
    // simctl pbcopy cannot run here, and Command-V is still pressed.
    EXPECT_EQ(keys(), (std::vector<std::string>{"+227@0", "+25@0", "-25@30", "-227@30"}));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder / "tmp"));
}

TEST_F(Session, NoPasteWithoutItsFile) {
    auto session = startedSession();
    std::filesystem::remove(m_folder / "tmp");
    test::finish(m_main, session->paste("caf\xC3\xA9"));
    m_main.advance(1s);
    EXPECT_TRUE(keys().empty());
    test::finish(m_main, session->typeText(""));
    EXPECT_TRUE(keys().empty());
}

TEST_F(Session, HomePressesAreHeldAndSpaced) {
    auto session = startedSession();
    test::TaskOutcome<void> outcome;
    TaskHandle handle = test::start(m_main, session->pressHome(2), outcome);
    m_main.advance(1s);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(keys(), (std::vector<std::string>{"+64@0", "-64@60", "+64@170", "-64@230"}));
}

TEST_F(Session, ReadsTheAppearanceWordForWord) {
    auto session = startedSession();
    const std::string query = std::string("simctl ui ") + kUDID + " appearance";
    const std::pair<std::optional<std::string>, std::optional<DeviceAppearance>> cases[] = {
        {"light\n", DeviceAppearance::light}, {" dark ", DeviceAppearance::dark},
        {"Light\n", std::nullopt},           {std::nullopt, std::nullopt},
    };
    for (const auto& [answer, appearance] : cases) {
        m_simctl.answers[query] = answer;
        EXPECT_EQ(test::finish(m_main, session->currentAppearance()), appearance) << answer.value_or("(failed)");
    }
}

}  // namespace
}  // namespace mirovan
