/*
 * Drives the running program through its tray menu as a user would: FakeTrayPanel clicks the
 * entries over the session bus, and the tests read the outcome from the program's own models,
 * windows and files. SetUp empties the recordings folder, a helper launches the program and only
 * then starts the panel, and the tests click from there. One test follows presenting across two
 * monitors. The other two record, stop or quit, and then check the one bundle left on disk with
 * ffprobe. Work in the program advances while pumpUntil runs, so nearly every step waits for a
 * condition before the next one.
 */
#include <gtest/gtest.h>

#include <QScreen>

#include "app/FakeTrayPanel.h"
#include "app/ProgramWithPhone.h"
#include "media/MediaTestSupport.h"
#include "media/project/ProjectContent.h"
#include "platform/qt/StandardFolders.h"
#include "presenting/PresentationWindow.h"
#include "presenting/PresenterPillController.h"
#include "presenting/PresenterPillPanel.h"
#include "services/ApplicationEvents.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;
using namespace std::chrono_literals;
using RecorderKind = StageRecorder::State::Kind;

// Rectangles appear in failure messages in this form: QRect(40, 30, 800, 600) reads "40,30
// 800x600".
std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The program's tray item on a desktop with a panel on a private session bus, the panel
// starting after the program as it may when both are started with the session. Its CTest
// entry runs it on two monitors (tests/presenting/two-monitor-desktop.sh).
class TrayMenuX11Test : public ProgramWithPhone {
protected:
    void SetUp() override {
        ProgramWithPhone::SetUp();
        // A skip inside the base SetUp only returns from that function, so without this check the
        // rest would run for a test already skipped.
        if (IsSkipped())
            return;
        busAddress = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (busAddress.isEmpty())
            GTEST_SKIP() << "needs a session bus of its own (run under dbus-run-session)";
        // The recording tests expect exactly one bundle, so whatever an earlier test left has to
        // go first. The whole folder is deleted; one that does not exist is no error here.
        recordings = StandardFolders::movies() / "Mirovan";
        std::filesystem::remove_all(recordings);
    }

    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, as they do for recordFromTheTray().
    void launchThenStartThePanel() {
        launch();
        panel.emplace(busAddress);
        ASSERT_TRUE(panel->start());
        ASSERT_TRUE(pumpUntil([&] { return panel->item().has_value(); }, 10s)) << "the tray item never registered";
    }

    // The phone streaming, the tray's panel up and a recording started from its menu
    // (without the countdown) and running for a second.
    void recordFromTheTray() {
        // Saved before the launch, so the countdown is already off in the settings when the
        // program starts and Record is clicked.
        Appearance look;
        look.recordingCountdown = false;
        Appearance::save(look, settings);
        QWidget* stage = nullptr;
        ASSERT_NO_FATAL_FAILURE(launchStreamingWithTheStageActive(stage));
        panel.emplace(busAddress);
        ASSERT_TRUE(panel->start());
        ASSERT_TRUE(pumpUntil([&] { return panel->item().has_value(); }, 10s));
        ASSERT_TRUE(panel->click("Record"));
        ASSERT_TRUE(pumpUntil([&] { return recorder().state().kind == RecorderKind::recording; }));
        // A condition that is never true makes pumpUntil process events for the full time, unlike
        // a sleep, which would stall the recording. The result is false by design and is ignored.
        pumpUntil([] { return false; }, 1s);
    }
    // The reference points into the running program's model, so it is good only while app exists.
    StageRecorder& recorder() { return app->model().stage().recorder(); }

    std::vector<std::filesystem::path> bundles() const {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        // With an error code, a folder that was never created gives an empty list instead of an
        // exception, and the size check in the test then reports it. The order of the entries is
        // unspecified.
        for (const auto& entry : std::filesystem::directory_iterator(recordings, error))
            if (entry.path().extension() == ".mirovan")
                found.push_back(entry.path());
        return found;
    }

    // Every segment of the bundle's screen video is a movie ffprobe reads with one H.264
    // stream; answers the bundle's content.
    static ProjectContent expectPlayableBundle(const std::filesystem::path& folder) {
        const ProjectContent content = ProjectContent::load(ProjectBundle(folder));
        EXPECT_GT(content.meta.duration, 0);
        EXPECT_FALSE(content.segments.empty());
        for (const VideoSegment& segment : content.segments) {
            const auto file = ProjectBundle(folder).recordingFile(segment.file).full();
            const nlohmann::json probed = test::probe(file);
            // The contains() check comes first because at() throws on a missing key. A file
            // ffprobe can't read then fails the expectation below, with its output printed.
            const bool oneH264Stream = probed.contains("streams") && probed.at("streams").size() == 1 &&
                                       probed.at("streams").at(0).value("codec_name", "") == "h264";
            EXPECT_TRUE(oneH264Stream) << file << " " << probed.dump();
            // ffprobe writes the duration as a string, hence stod. A missing duration counts as
            // "0" and fails the check.
            EXPECT_GT(std::stod(probed.at("format").value("duration", "0")), 0) << file;
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "project.json"));
        return content;
    }

    QString busAddress;
    std::filesystem::path recordings;
    // Empty until a helper starts it, because the panel has to come up after the program.
    std::optional<testing::FakeTrayPanel> panel;
};

TEST_F(TrayMenuX11Test, PresentInAWindowGoesFullScreenOnTheOtherMonitorWithThePillOnTheStagesOne) {
    if (QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "needs two monitors (run under tests/presenting/two-monitor-desktop.sh)";
    ASSERT_NO_FATAL_FAILURE(launchThenStartThePanel());
    StageModel& stageModel = app->model().stage();
    PresentationController& presentation = app->model().presentation();
    QWidget* stage = app->window("stage");
    ASSERT_NE(stage, nullptr);
    QScreen* stageScreen = QGuiApplication::screens().at(0);
    QScreen* otherScreen = QGuiApplication::screens().at(1);
    // The stage starts on the first monitor, 40 in from its corner. The window system handles the
    // move in its own time, so the test waits until Qt reports that screen.
    stage->move(stageScreen->availableGeometry().topLeft() + QPoint(40, 40));
    ASSERT_TRUE(pumpUntil([&] { return stage->isVisible() && stage->screen() == stageScreen; }));

    ASSERT_TRUE(panel->click("Present in a Window"));
    ASSERT_TRUE(pumpUntil([&] { return stageModel.isPresentingInWindow.get(); }));
    PresentationWindow* window = presentation.presentationWindow();
    ASSERT_NE(window, nullptr);
    // Full-screen state and geometry can arrive in separate events, so both must hold at the same
    // moment.
    EXPECT_TRUE(pumpUntil([&] { return window->isFullScreen() && window->geometry() == otherScreen->geometry(); }, 10s))
        << text(window->geometry());

    // Hanging 6 below the top of the stage's monitor, centred on it.
    ASSERT_NE(presentation.presenterPill(), nullptr);
    PresenterPillPanel* pill = &presentation.presenterPill()->panel();
    const QRect stageArea = stageScreen->availableGeometry();
    // QRect::center() works in whole numbers, so an odd width can shift it by one. On an area 1280
    // wide starting at 0 the centre is 639; a pill 301 wide placed at 490 has its centre at 640,
    // which still passes.
    EXPECT_TRUE(pumpUntil([&] {
        return pill->isVisible() && pill->geometry().top() == stageArea.top() + 6 &&
               std::abs(pill->geometry().center().x() - stageArea.center().x()) <= 1;
    })) << text(pill->geometry());

    // The entry reads "Stop Presenting" now, and brings the stage back.
    ASSERT_TRUE(panel->click("Stop Presenting"));
    ASSERT_TRUE(pumpUntil([&] { return !stageModel.isPresentingInWindow.get(); }));
    // Checked without waiting: once isPresentingInWindow is false, both objects must already be
    // gone. The window and pill pointers taken above must not be used from here on.
    EXPECT_EQ(presentation.presentationWindow(), nullptr);
    EXPECT_EQ(presentation.presenterPill(), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return stage->isActiveWindow(); }));
}

TEST_F(TrayMenuX11Test, RecordFromTheTrayGivesAPlayableBundleWithTheFlagPressedMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(recordFromTheTray());
    StageRecorder& recorder = this->recorder();
    // A real key press sent through X while the recording runs. It should leave exactly one flag
    // in the bundle's log.
    x11test::xdotool({"key", "ctrl+alt+f"});
    // Another second of recording puts the flag clearly before the end, which the comparison with
    // the duration below relies on.
    pumpUntil([] { return false; }, 1s);
    const std::optional<QStringList> entries = panel->menuEntries();
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->contains("Stop Recording") && entries->contains("Pause Recording")) << entries->join(", ").toStdString();
    ASSERT_TRUE(panel->click("Stop Recording"));
    // The recorder turns idle only after the stop has been worked through, so the wait is longer
    // than for the other steps. The bundle is read after that.
    ASSERT_TRUE(pumpUntil([&] { return recorder.state().kind == RecorderKind::idle; }, 30s));

    const auto made = bundles();
    ASSERT_EQ(made.size(), 1u);
    const ProjectContent content = expectPlayableBundle(made[0]);
    ASSERT_EQ(content.log.flags.size(), 1u);
    EXPECT_GT(content.log.flags[0], 0);
    EXPECT_LT(content.log.flags[0], content.meta.duration);
}

TEST_F(TrayMenuX11Test, QuittingFromTheTrayMidRecordingFinishesTheBundleFirst) {
    ASSERT_NO_FATAL_FAILURE(recordFromTheTray());
    StageRecorder& recorder = this->recorder();

    bool terminated = false;
    // The handler writes to a local variable, and the connection is kept in a local too, so it
    // stays in place during the wait.
    const Connection termination = applicationWillTerminate().connect([&] { terminated = true; });
    ASSERT_TRUE(panel->click("Quit Mirovan"));
    ASSERT_TRUE(pumpUntil([&] { return terminated; }, 30s));
    // No wait here: when the termination signal has been seen, the recorder must already be idle.
    // An unfinished recording at that point is just what this test is there to catch.
    EXPECT_EQ(recorder.state().kind, RecorderKind::idle);
    const auto made = bundles();
    ASSERT_EQ(made.size(), 1u);
    expectPlayableBundle(made[0]);
}

}  // namespace
}  // namespace mirovan
