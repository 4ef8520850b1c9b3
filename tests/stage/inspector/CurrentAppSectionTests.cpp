/*
 * Runs the section for the app in front against a fake phone, with a fake streaming server and a
 * device viewer that talks to it through adb. The phone's state is the shared ground: a test
 * writes which activity is resumed, the section reads it on its periodic refresh, and commands
 * sent by the section leave entries a test can read back. Streaming has to be up and the section
 * shown before an app name can appear, and waiting means running the fake's executor.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <fstream>

#include "device/android/ScrcpySession.h"
#include "device/viewer/DeviceViewerModel.h"
#include "fakes/ConnectedFakePhone.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/FakeServerJar.h"
#include "fakes/TestApplication.h"
#include "fakes/X11TestInput.h"
#include "platform/TemporaryFolder.h"
#include "services/AnalyticsService.h"
#include "stage/inspector/CurrentAppSection.h"
#include "stage/inspector/DeviceButtonTile.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;
using testing::FakeScrcpyServer;

// For com.example.first this yields "u0 com.example.first/.MainActivity", and the section is
// expected to show just the package, the part before the slash.
std::string resumed(const std::string& package) {
    return "  topResumedActivity=ActivityRecord{8a1 u0 " + package + "/.MainActivity t12}\n";
}

FakeScrcpyServer::Script streamingScript() {
    FakeScrcpyServer::Script script;
    script.stream = testing::H264TestStream::make(64, 96, 4);
    return script;
}

// The section over the program's device viewer, streaming a fake phone through a real
// adb server, the phone's shell answering from its own state.
struct CurrentAppSectionTest : ::testing::Test {
    CurrentAppSectionTest() {
        // The server file and the setting that points to it are in place before the viewer is
        // built, so a connection can find them.
        testing::writeFakeServerJar(folder / "scrcpy-server");
        fake.settings.setString(ScrcpySession::serverPathSetting, (folder / "scrcpy-server").string());
        const ADBClient client = fake.adb.client();
        device = std::make_unique<DeviceViewerModel>(
            DeviceViewerModel::Services{fake.main, fake.settings, analytics, [client] { return client; }});
        section = std::make_unique<CurrentAppSection>(*device);
    }
    ~CurrentAppSectionTest() override {
        // The section refers to the viewer and goes first. The viewer's teardown is then awaited
        // while the fake phone and its executor, which are members, still exist.
        section.reset();
        if (device)
            fake.await(device->tearDown());
    }
    void stream() {
        device->startConnection();
        // A failed ASSERT in a helper leaves only the helper, so the calling test goes on after
        // it.
        ASSERT_TRUE(fake.main.runUntil([&] { return device->state.get().isStreaming(); }, std::chrono::seconds(30)));
    }

    bool applicationReady = (apptest::ensureApplication(), true);
    ::mirovan::testing::TemporaryFolder folder;
    ConnectedFakePhone fake;
    FakeScrcpyServer scrcpy{fake.device, streamingScript()};
    AnalyticsService analytics{fake.settings, nullptr};
    std::unique_ptr<DeviceViewerModel> device;
    std::unique_ptr<CurrentAppSection> section;
};

TEST_F(CurrentAppSectionTest, WithoutAnAppNothingCanBeAskedFor) {
    EXPECT_EQ(section->appName()->text(), "\u2014");
    EXPECT_FALSE(section->language()->isEnabled());
    EXPECT_FALSE(section->tiles()[0]->isEnabled());
    EXPECT_EQ(section->language()->currentText(), "System");
}

TEST_F(CurrentAppSectionTest, ClearDataClearsTheAppTheConfirmationNamed) {
    fake.phone.setState("apps/activities", resumed("com.example.first"));
    fake.phone.setState("locales/com.example.first", "eo");
    stream();
    section->show();  // the refresh every 2 s starts
    ASSERT_TRUE(fake.main.runUntil([&] { return section->appName()->text() == "com.example.first"; }));
    EXPECT_TRUE(section->tiles()[2]->isEnabled());
    // A language the menu does not offer is added and chosen.
    EXPECT_TRUE(fake.main.runUntil([&] { return section->language()->currentText() == "eo"; }));

    section->tiles()[2]->click();
    ASSERT_NE(section->confirmation(), nullptr);
    EXPECT_EQ(section->confirmation()->text(), "Clear all data of com.example.first?");

    // Another app comes to the front while the question is open.
    fake.phone.setState("apps/activities", resumed("com.example.second"));
    const auto showsSecond = [&] { return section->appName()->text() == "com.example.second"; };
    for (int turn = 0; turn < 10 && !showsSecond(); ++turn) {
        // The manual clock jumps 2.5 s, past the 2 s refresh period, and then up to one real
        // second is allowed for the phone's answer. A turn that comes too early is simply
        // repeated, ten times at most.
        fake.main.advance(Seconds(2.5));  // the next look at the phone
        fake.main.runUntil(showsSecond, std::chrono::seconds(1));
    }
    ASSERT_TRUE(showsSecond());
    QPushButton* clear = nullptr;
    for (auto* button : section->confirmation()->findChildren<QPushButton*>())
        if (button->text() == "Clear Data")
            clear = button;
    ASSERT_NE(clear, nullptr);
    clear->click();
    // Waiting for the launch is enough for both checks, because the data has to be cleared before
    // the app is started again. Both must name the first app although the second is now in front.
    ASSERT_TRUE(fake.main.runUntil([&] { return fake.phone.state().contains("apps/launched"); }));
    EXPECT_EQ(fake.phone.state().at("apps/cleared"), "com.example.first");
    EXPECT_EQ(fake.phone.state().at("apps/launched"), "com.example.first");
    section->hide();
}

}  // namespace
}  // namespace mirovan
