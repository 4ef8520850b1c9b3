#include <gtest/gtest.h>

#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include "app/LinkCommandGate.h"
#include "app/ProgramProcess.h"
#include "app/ProgramWithPhone.h"
#include "fakes/LoopbackListener.h"
#include "model/look/AppearanceSettings.h"
#include "platform/qt/FileSettingsStore.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;
using namespace std::chrono_literals;

// The fake phone's screen: one saturated green, which nothing else on the stage shows.
const testing::H264TestStream::RGB kScreenGreen{0, 200, 0};

bool inPrivateNetwork() { return qEnvironmentVariable("MIROVAN_PRIVATE_NETWORK") == "1"; }

bool isScreenGreen(QRgb pixel) { return qGreen(pixel) > 150 && qRed(pixel) < 70 && qBlue(pixel) < 70; }

// The program itself as the running copy, and `mirovan <link>` launches handing it their
// links, as the desktop's scheme handler does. Both use adb's standard port, so the test
// runs in a network of its own (tests/app/private-network.sh), where the fake phone's adb
// server takes that port.
class LinkCommandsX11Test : public ProgramWithPhone {
protected:
    // Outside a network of its own the standard port is never touched.
    LinkCommandsX11Test() : ProgramWithPhone(inPrivateNetwork() ? 5037 : testing::unusedPort()) {}

    void SetUp() override {
        if (!inPrivateNetwork())
            GTEST_SKIP() << "needs a network of its own (run under tests/app/private-network.sh)";
        ProgramWithPhone::SetUp();
        if (IsSkipped())
            return;
        testing::FakeScrcpyServer::Script script;
        script.stream = testing::H264TestStream::bands(64, 96, 4, {kScreenGreen}, {});
        scrcpy.emplace(device, script);
        ASSERT_TRUE(home.isValid());
        environment = apptest::programEnvironment(home);
        environment.insert(ScrcpySession::serverPathVariable, QString::fromStdString(serverFile.string()));
    }
    void TearDown() override {
        apptest::endProgram(running);
        ProgramWithPhone::TearDown();
    }

    // The settings the running copy starts with: cue 1 opens a link on the phone, and
    // whether links may run what records or acts on the phone.
    void writeSettings(bool linksAllowAllCommands) {
        FileSettingsStore stored(std::filesystem::path(home.path().toStdString()) / ".config" / "mirovan" /
                                 "settings.json");
        Appearance look;
        look.recordingCountdown = false;
        Cue openLink;
        openLink.action.value = CueAction::OpenLink{"https://example.com/cue-one"};
        look.cues = {openLink};
        Appearance::save(look, stored);
        stored.setBool(WelcomeView::kSeenKey, true);
        stored.setBool(LinkCommandGate::kAllowAllKey, linksAllowAllCommands);
    }

    // Starts the program and waits until it streams the fake phone onto its stage.
    void startTheRunningCopy() {
        running.setProcessEnvironment(environment);
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(QStringLiteral(MIROVAN_PROGRAM), {});
        ASSERT_TRUE(running.waitForStarted(10000));
        ASSERT_TRUE(adb.connect(device.serial()));
        ASSERT_TRUE(pumpUntil([&] { return greenOnTheStage() > 1000; }, 120s)) << "the stage never showed the phone";
    }

    // `mirovan <link>`: answers its exit status once it has handed the link over.
    int launchWith(const QString& link) {
        QProcess launch;
        launch.setProcessEnvironment(environment);
        launch.setProcessChannelMode(QProcess::ForwardedChannels);
        launch.start(QStringLiteral(MIROVAN_PROGRAM), {link});
        if (!launch.waitForFinished(20000))
            return -1;
        // Past the links' throttle, so that the next command is not taken for a burst.
        pumpUntil([] { return false; }, 700ms);
        return launch.exitStatus() == QProcess::NormalExit ? launch.exitCode() : -1;
    }

    // How many pixels of the running copy's stage window show the phone's screen.
    int greenOnTheStage() {
        QProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(running.processId()), "--name",
                                 "^Mirovan$"});
        search.waitForFinished(5000);
        const QStringList windows = QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (windows.isEmpty())
            return 0;
        const QImage shown =
            QGuiApplication::primaryScreen()->grabWindow(WId(windows.constFirst().toULongLong())).toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2)
                count += isScreenGreen(shown.pixel(x, y)) ? 1 : 0;
        return count;
    }

    std::vector<std::filesystem::path> bundles() const {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(home.path().toStdString()) / "Videos" / "Mirovan", error))
            found.push_back(entry.path());
        return found;
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
    QProcess running;
};

TEST_F(LinkCommandsX11Test, ALinkReachesTheRunningCopyAndOneThatRecordsNeedsTheSetting) {
    writeSettings(false);
    ASSERT_NO_FATAL_FAILURE(startTheRunningCopy());

    ASSERT_EQ(launchWith("mirovan://phone/hide"), 0);
    EXPECT_TRUE(pumpUntil([&] { return greenOnTheStage() == 0; }, 10s)) << greenOnTheStage();

    // Starting a recording is not for any web page to do: nothing is recorded, and the
    // command after it runs as usual.
    ASSERT_EQ(launchWith("mirovan://record/toggle"), 0);
    ASSERT_EQ(launchWith("mirovan://phone/show"), 0);
    EXPECT_TRUE(pumpUntil([&] { return greenOnTheStage() > 1000; }, 10s));
    EXPECT_TRUE(bundles().empty());
    EXPECT_EQ(running.state(), QProcess::Running);
}

TEST_F(LinkCommandsX11Test, WithTheSettingOnACueLinkActsOnThePhoneThroughAdb) {
    writeSettings(true);
    ASSERT_NO_FATAL_FAILURE(startTheRunningCopy());
    const auto opened = [&] {
        for (const std::string& line : device.shellCommands())
            if (line.find("https://example.com/cue-one") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_FALSE(opened());

    ASSERT_EQ(launchWith("mirovan://cue/1"), 0);
    EXPECT_TRUE(pumpUntil(opened, 20s));
}

}  // namespace
}  // namespace mirovan
