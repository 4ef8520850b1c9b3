/*
 * Builds the root model on in-memory services and checks how its parts are joined: shared objects,
 * settings loaded at construction, work that begins only with the start, and changes to the look
 * that reach the device and the settings store. The usual path is to save a look or a setting,
 * make the model, start it, advance the executor and read the result from the device, the store or
 * the analytics client. The last test needs no model and runs the takeover from other copies
 * against a table of cases.
 */
#include "app/AppModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>

#include "agent/server/MCPController.h"
#include "services/AnalyticsService.h"
#include "app/AppTestSupport.h"
#include "services/ApplicationEvents.h"
#include "library/VideoImportFlow.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using ::testing::ElementsAre;
using namespace mirovan::apptest;

// Keeps the services across several models, so a test can make a second one and see what a later
// run would find in the settings and secrets. The model is declared last and therefore goes before
// the services it uses.
class AppModelTests : public ::testing::Test {
protected:
    AppModelTests() { analytics.start(); }
    AppModel& makeModel() {
        return makeModel(testPlatform(executor, settings, secrets, analytics));
    }
    AppModel& makeModel(AppModel::Platform platform) {
        // The new model is constructed before the old one is destroyed, so the two exist together
        // for a moment. References into the old model are invalid after this line; a test that
        // needs the old one gone first resets the pointer itself.
        model = std::make_unique<AppModel>(std::move(platform));
        return *model;
    }

    ManualExecutor executor;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    RecordingAnalyticsClient analyticsClient;
    AnalyticsService analytics{settings, &analyticsClient};
    std::unique_ptr<AppModel> model;
};

TEST_F(AppModelTests, WiresTheServicesToEachOther) {
    Appearance look;
    look.silencesNotificationsWhileRecording = true;
    // The look has to be saved before the model is made, because the model reads it from the
    // settings during construction.
    Appearance::save(look, settings);
    AppModel& app = makeModel();

    EXPECT_EQ(app.appearance().value(), look);
    // Addresses are compared here and below, not values: the parts must share one object, since
    // equal copies would drift apart at the first change.
    EXPECT_EQ(&app.ambient().frameHub(), &app.device().frameHub());
    auto& presentation = app.stage();
    EXPECT_EQ(&presentation.device(), &app.device());
    EXPECT_EQ(&presentation.appearance(), &app.appearance());
    EXPECT_EQ(&presentation.wallpaper(), &app.wallpaper());
    EXPECT_EQ(&presentation.frames(), &app.frames());
    // Goes through the stage and reads the result from the model's own appearance, so the change
    // must have passed through the shared store.
    presentation.stageSizer().makeSmaller();
    EXPECT_EQ(app.appearance().value().stagePhoneScale, look.stagePhoneScale - StagePhoneSizer::kStep);
    EXPECT_EQ(presentation.recorder().state().kind, StageRecorder::State::Kind::idle);

    // The device goes quiet only because the saved look asks for silence while recording.
    presentation.recordingActiveChanged(true);
    EXPECT_TRUE(app.device().isQuiet());
}

TEST_F(AppModelTests, MakesTheAgentControllerAndImportFlowOnFirstReadOnly) {
    AppModel& app = makeModel();
    EXPECT_EQ(&app.mcp(), &app.mcp());
    EXPECT_EQ(&app.videoImport(), &app.videoImport());
    // No opener is attached, so the imported project waits in the list of pending requests.
    app.videoImport().onImported("/p/imported.mirovan");
    EXPECT_THAT(app.sceneRequests().pendingProjects(), ElementsAre(std::filesystem::path("/p/imported.mirovan")));
}

TEST_F(AppModelTests, StartRunsTheAgentServerOnlyWhenSwitchedOn) {
    for (const bool enabled : {true, false}) {
        settings.setBool(MCPController::enabledKey, enabled);
        AppModel& app = makeModel();
        app.start();
        EXPECT_EQ(app.mcp().isServerRunning(), enabled) << enabled;
        // The test platform asks for port 0, which lets the system choose a free one, so only the
        // presence of a port can be checked and not its number.
        EXPECT_EQ(app.mcp().boundPort().has_value(), enabled) << enabled;
        // The token the server checks is the one in the secret store it was handed.
        EXPECT_EQ(secrets.read("Mirovan", "agent-token").has_value(), enabled) << enabled;
        // The secret store outlives each model. Without this, the token made in the enabled round
        // would still be there in the second round, which expects none.
        secrets.remove("Mirovan", "agent-token");
    }
}

TEST_F(AppModelTests, TheAgentSwitchReportsToAnalyticsAndCopiesThroughTheClipboard) {
    std::vector<std::string> clipboard;
    AppModel::Platform platform = testPlatform(executor, settings, secrets, analytics);
    platform.copyToClipboard = [&clipboard](const std::string& text) { clipboard.push_back(text); };
    AppModel& app = makeModel(std::move(platform));

    // Copying the setup command also switches the agent on: the setting is stored, the server runs
    // and one event is sent, all without a call to the switch itself.
    app.mcp().copySetupCommand(app.mcp().setupCommand());
    EXPECT_TRUE(settings.boolValue(MCPController::enabledKey, false));
    EXPECT_TRUE(app.mcp().isServerRunning());
    EXPECT_THAT(analyticsClient.events, ElementsAre("mcp_toggled"));
    ASSERT_EQ(clipboard.size(), 1u);
    // The copied command must carry the token the server checks, or a client set up with it would
    // be refused.
    EXPECT_NE(clipboard[0].find(*secrets.read("Mirovan", "agent-token")), std::string::npos);
    app.mcp().setEnabled(false);
    EXPECT_FALSE(app.mcp().isServerRunning());
}

// An emulator skin whose 24 × 52 screen has the 6:13 aspect assumed while no phone is
// connected.
void writeSkin(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // The transparent hole covers x 8 to 31 and y 12 to 63, which is 24 × 52 pixels. It has to
    // agree with the display size and the device part's offset of 8, 12 in the layout below, so
    // change them together.
    QImage back(40, 80, QImage::Format_ARGB32);
    back.fill(qRgba(30, 60, 90, 255));
    for (int y = 12; y < 64; ++y)
        for (int x = 8; x < 32; ++x)
            back.setPixel(x, y, qRgba(0, 0, 0, 0));
    // A fatal assertion returns from the function it stands in, which is why this helper returns
    // void. A failure here ends the helper and not the test that called it.
    ASSERT_TRUE(back.save(QString::fromStdString((folder / "back.png").string()), "PNG"));
    std::ofstream(folder / "layout") << "parts {\n"
                                        "    portrait { background { image back.png } }\n"
                                        "    device { display { width 24 height 52 corner_radius 3 } }\n"
                                        "}\n"
                                        "layouts {\n"
                                        "    portrait {\n"
                                        "        width 40\n        height 80\n"
                                        "        part1 { name portrait x 0 y 0 }\n"
                                        "        part2 { name device x 8 y 12 }\n"
                                        "    }\n"
                                        "}\n";
}

TEST_F(AppModelTests, StartPreparesTheMasksOfTheSkinsThatFitThePhone) {
    const std::filesystem::path temp = std::filesystem::path(::testing::TempDir()) / "app-model-skins";
    // Masks left by an earlier run would make the check that nothing is prepared yet fail.
    std::filesystem::remove_all(temp);
    writeSkin(temp / "skins/phone");
    AppModel::Platform platform = testPlatform(executor, settings, secrets, analytics);
    // The first root doesn't exist, so the test also shows that a missing folder doesn't keep the
    // next one from being searched.
    platform.skinRoots = {temp / "missing", temp / "skins"};
    platform.skinMaskCache = temp / "masks";
    AppModel& app = makeModel(std::move(platform));
    executor.runUntilIdle();  // the skins are found on the background executor
    // Stops the test if no skin was found, since the first one is read below.
    ASSERT_EQ(app.frames().skins().get().size(), 1u);
    // A second store on the same cache folder works out the same mask path that the model's own
    // store writes to.
    const SkinMaskStore store(temp / "masks");
    const auto silhouette = store.maskFolder(app.frames().skins().get()[0]) / "silhouette.png";

    EXPECT_FALSE(std::filesystem::exists(silhouette)) << "nothing is prepared before the start";
    app.start();
    // The masks are prepared as queued work, so the file appears only after the executor has run.
    executor.runUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(silhouette));
    std::filesystem::remove_all(temp);
}

TEST_F(AppModelTests, StartPushesTheLookIntoTheDeviceAndFollowsTheCleanStatusBar) {
    Appearance look;
    look.statusBarClock = StatusBarClock::nineFortyOne;
    look.animationSpeed = AnimationSpeed::slow5x;
    look.screenProfile = ScreenProfile::tablet;
    look.phoneTweaks.accent = PhoneAccent::green;
    look.recordsPhoneSound = true;
    look.cleanStatusBar = true;
    Appearance::save(look, settings);
    AppModel& app = makeModel();
    app.start();

    auto& device = app.device();
    EXPECT_EQ(device.wantsStatusBarClock(), StatusBarClock::nineFortyOne);
    EXPECT_EQ(device.wantsAnimationSpeed(), AnimationSpeed::slow5x);
    EXPECT_EQ(device.wantsScreenProfile(), ScreenProfile::tablet);
    EXPECT_EQ(device.wantsTweaks(), look.phoneTweaks);
    EXPECT_TRUE(device.wantsPhoneSound());
    EXPECT_TRUE(device.wantsCleanStatusBar());
    // The look starts out clean, so each of the three values differs from the one before and has
    // to reach the device as a real change.
    for (bool clean : {false, true, false}) {
        look.cleanStatusBar = clean;
        app.appearance().setValue(look);
        executor.runUntilIdle();
        EXPECT_EQ(device.wantsCleanStatusBar(), clean);
    }
}

TEST_F(AppModelTests, RestoreDeviceResetsTheDemoSettingsButKeepsRotationAndLayoutBounds) {
    Appearance look;
    look.cleanStatusBar = true;
    look.screenProfile = ScreenProfile::foldable;
    look.animationSpeed = AnimationSpeed::off;
    // Each field is set away from its reset value, apart from the rotation and the first flag,
    // which must survive. Of the two flags at the end, the first stays true and the second becomes
    // false.
    look.phoneTweaks = {PhoneTextSize::large, PhoneRotation::landscape, PhoneNavigation::buttons,
                        PhoneAccent::red, true, true};
    Appearance::save(look, settings);
    AppModel& app = makeModel();
    app.start();  // the device now wants the look's demo settings
    // Taken after the start and before the reset, so the later comparison shows only whether the
    // reset has been written.
    const auto storedBefore = settings.stringValue(Appearance::kSettingsKey);
    std::vector<Appearance> seen;
    const Connection watch = app.appearance().observe([&seen](const Appearance& look) { seen.push_back(look); });

    app.restoreDevice();
    const PhoneTweaks expected{PhoneTextSize::system, PhoneRotation::landscape, PhoneNavigation::system,
                               PhoneAccent::system, true, false};
    const Appearance& now = app.appearance().value();
    EXPECT_FALSE(now.cleanStatusBar);
    EXPECT_EQ(now.screenProfile, ScreenProfile::native);
    EXPECT_EQ(now.animationSpeed, AnimationSpeed::normal);
    EXPECT_EQ(now.phoneTweaks, expected);
    // The list holds exactly one entry, so observing doesn't report the current value on
    // connection, and no half-reset look is ever seen.
    EXPECT_THAT(seen, ElementsAre(now)) << "observers see the whole reset as one change";

    // Writes are delayed by 0.3 s: at 0.29 s the store still holds the old text, and at 0.30 s it
    // holds the new look.
    executor.advance(Seconds(0.29));
    EXPECT_EQ(settings.stringValue(Appearance::kSettingsKey), storedBefore);
    executor.advance(Seconds(0.01));
    EXPECT_EQ(Appearance::load(settings), now);

    EXPECT_FALSE(app.device().wantsCleanStatusBar());
    EXPECT_EQ(app.device().wantsScreenProfile(), ScreenProfile::native);
    EXPECT_EQ(app.device().wantsAnimationSpeed(), AnimationSpeed::normal);
    EXPECT_EQ(app.device().wantsTweaks(), expected);
}

TEST_F(AppModelTests, APendingLookIsWrittenWhenTheApplicationTerminates) {
    AppModel& app = makeModel();
    Appearance look = app.appearance().value();
    look.recordsPhoneSound = !look.recordsPhoneSound;
    app.appearance().setValue(look);
    // The executor is never advanced, so the delayed write can't have run. Only the termination
    // notice can have saved the look.
    applicationWillTerminate().notify();
    EXPECT_EQ(Appearance::load(settings), look);
}

TEST_F(AppModelTests, TheWifiHintIsKeptByTheModelAndSilentWhilePresenting) {
    AppModel& app = makeModel();
    AndroidDevice wireless;
    wireless.serial = "192.168.1.20:5555";
    wireless.state = AndroidDevice::State::device;
    app.stage().mode = PresentationMode::floating;
    EXPECT_FALSE(app.shouldShowWifiHint(wireless));
    // A hint held back while floating must not count as shown, or it would start the waiting time
    // and delay the first real one.
    EXPECT_EQ(app.wifiHint().lastShown, std::nullopt);
    app.stage().mode = PresentationMode::stage;
    EXPECT_TRUE(app.shouldShowWifiHint(wireless));
    EXPECT_EQ(app.wifiHint().lastShown, executor.now());
    // After exactly 600 s the hint is still silent, and one second later it shows. The refused
    // call in between doesn't restart the wait.
    executor.advance(Seconds(600));
    EXPECT_FALSE(app.shouldShowWifiHint(wireless));
    executor.advance(Seconds(1));
    EXPECT_TRUE(app.shouldShowWifiHint(wireless));
}

TEST_F(AppModelTests, SendsFirstExportCompletedOnlyOncePerUser) {
    AppModel& app = makeModel();
    app.stage().exporter().onFinish(ExportSummary{1080, false, false});
    // The second export differs in each field, yet sends nothing: the event depends on its being
    // the first and not on the summary.
    app.stage().exporter().onFinish(ExportSummary{2160, true, true});
    EXPECT_THAT(analyticsClient.events, ElementsAre("first_export_completed"));

    // Destroys the first model before the next is made. The settings stay in the fixture, and what
    // they remember keeps the later run from sending the event again.
    model.reset();
    AppModel& later = makeModel();  // a later run of the same user
    later.recordFirstExport();
    EXPECT_EQ(analyticsClient.events.size(), 1u);
}

// Seconds of virtual time until `done` runs, and what became of the copies.
struct TakeoverCase {
    const char* name;
    std::vector<double> quitsAfter;  // seconds, one entry per other copy; -1 refuses
    double expectedSeconds;
    bool expectForced;
};

TEST(TerminateOtherInstancesTests, WaitsForCopiesToQuitAndForcesThemAfterFiveSeconds) {
    // Copies are looked at every 0.1 s, so one that quits after 0.25 s is noticed at 0.3 s. With
    // several copies the slowest decides: 0.7 s and 0.1 s give 0.7 s. One that refuses is forced
    // at 5 s, and the takeover then completes.
    const TakeoverCase cases[] = {
        {"no other copy", {}, 0.0, false},
        {"quits at once", {0}, 0.0, false},
        {"quits after 0.3 s", {0.3}, 0.3, false},
        {"the slower of two", {0.7, 0.1}, 0.7, false},
        {"quits between two looks", {0.25}, 0.3, false},
        {"refuses", {-1}, 5.0, true},
    };
    for (const auto& test : cases) {
        ManualExecutor executor;
        FakeOtherCopies copies(executor);
        for (size_t i = 0; i < test.quitsAfter.size(); ++i)
            copies.copies[static_cast<int>(i) + 100].quitsAfter = test.quitsAfter[i];
        const SteadyTime start = executor.now();
        // Stays empty until the callback runs, which tells a takeover that never finished from one
        // that finished after 0 seconds.
        std::optional<double> doneAfter;
        AppModel::terminateOtherInstances(executor, copies, [&] {
            doneAfter = std::chrono::duration<double>(executor.now() - start).count();
        });
        // One second beyond the 5 s limit, so the refusing copy's case also has time to finish.
        executor.advance(Seconds(6));
        ASSERT_TRUE(doneAfter.has_value()) << test.name;
        // The times are sums of small steps turned into floating point, so they are compared with
        // a tolerance.
        EXPECT_NEAR(*doneAfter, test.expectedSeconds, 1e-9) << test.name;
        bool anyForced = false;
        for (auto& [id, copy] : copies.copies) {
            // A copy must have been asked to quit in each case, even the one that is forced in the
            // end.
            EXPECT_TRUE(copy.quitRequestedAt.has_value()) << test.name;
            anyForced |= copy.forced;
        }
        EXPECT_EQ(anyForced, test.expectForced) << test.name;
    }
}

}  // namespace
}  // namespace mirovan
