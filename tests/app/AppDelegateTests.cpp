/*
 * Drives the application delegate through launch, links, opened files, closing windows and
 * quitting, with fakes around it that count what it asks for. Time is virtual: nothing delayed
 * happens until a test advances the executor, so the tests can look just before and just after a
 * deadline. The recording test is the exception in part, since its files are written on real
 * threads while the quit waits on virtual time.
 */
#include "app/AppDelegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/AnalyticsService.h"
#include "app/AppTestSupport.h"
#include "services/ApplicationEvents.h"
#include "services/CrashReporter.h"
#include "device/viewer/LivePhoneFeed.h"
#include "fakes/TemporaryHome.h"
#include "media/project/ProjectContent.h"
#include "stage/canvas/StageCanvas.h"
#include "stage/canvas/StageCanvasFixture.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/Log.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using ::testing::ElementsAre;
using namespace mirovan::apptest;

// Holds the services and fakes a delegate is built on. The delegate is declared last so that it is
// destroyed first, while everything it was given still exists.
class AppDelegateTests : public ::testing::Test {
protected:
    // Analytics is started before the delegate is made, so events sent from launch on reach the
    // recording client. The last service is the callback that stops the adb server, here only a
    // counter.
    AppDelegateTests() {
        analytics.start();
        delegate = std::make_unique<AppDelegate>(
            AppDelegate::Services{testPlatform(executor, settings, secrets, analytics), crashReporter,
                                  otherCopies, [this] { ++adbServerStops; }},
            host);
    }

    ManualExecutor executor;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    RecordingAnalyticsClient analyticsClient;
    AnalyticsService analytics{settings, &analyticsClient};
    CrashReporter crashReporter{settings};
    // Uses the executor as its clock, so it must be declared after it.
    FakeOtherCopies otherCopies{executor};
    FakeHost host;
    int adbServerStops = 0;
    int willTerminateCalls = 0;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(AppDelegateTests, LinksWaitForTheModelAndRunOnlyWhenTheyParse) {
    StageModel& stageModel = delegate->model().stage();
    // Before launch has finished the link has no visible effect. It is held, and hides the phone
    // once the model has started.
    delegate->handleURL("mirovan://phone/hide");
    EXPECT_TRUE(stageModel.isPhonePresent.get());

    delegate->finishLaunching();
    executor.advance(Seconds(0.1));
    EXPECT_FALSE(stageModel.isPhonePresent.get());

    // The phone is hidden by now, so a near miss that was obeyed as a show link would bring it
    // back. The one second between links keeps the throttle from being the reason they are
    // ignored.
    for (const char* url : {"mirovan://phone", "https://phone/show", "MIROVAN://phone/show", "not a link", ""}) {
        delegate->handleURL(url);
        executor.advance(Seconds(1));
    }
    EXPECT_FALSE(stageModel.isPhonePresent.get());
}

TEST_F(AppDelegateTests, LinksThatRecordOrActOnThePhoneNeedTheSettingAndRepeatsAreThrottled) {
    delegate->finishLaunching();
    executor.advance(Seconds(0.1));
    StageModel& stageModel = delegate->model().stage();

    delegate->handleURL("mirovan://record/toggle");
    executor.advance(Seconds(1));
    EXPECT_EQ(stageModel.recorder().state().kind, StageRecorder::State::Kind::idle);
    delegate->handleURL("mirovan://shot/3/save");
    executor.advance(Seconds(1));
    // Shots count from 1 in links and from 0 in the array, so shot 3 is index 2.
    EXPECT_FALSE(delegate->model().appearance().value().shots[2]);

    settings.setBool(LinkCommandGate::kAllowAllKey, true);
    delegate->handleURL("mirovan://shot/3/save");
    EXPECT_TRUE(delegate->model().appearance().value().shots[2]);

    // Moves past the throttle, so that the first toggle below is not taken for a repeat of the
    // shot link.
    executor.advance(Seconds(1));
    delegate->handleURL("mirovan://phone/toggle");
    executor.advance(Seconds(0.2));
    delegate->handleURL("mirovan://phone/toggle");  // a repeat within half a second
    EXPECT_FALSE(stageModel.isPhonePresent.get());
    // The third toggle comes 0.6 s after the first but only 0.4 s after the ignored one. That it
    // works shows that an ignored link does not restart the half second.
    executor.advance(Seconds(0.4));
    delegate->handleURL("mirovan://phone/toggle");
    EXPECT_TRUE(stageModel.isPhonePresent.get());
}

TEST_F(AppDelegateTests, OpensOnlyProjectBundlesAndKeepsTheirOrderUntilAnOpenerExists) {
    // Only the exact lower-case extension counts: the upper-case name is dropped, and so is
    // "/p/mirovan", which has no extension at all.
    delegate->openProjects({"/p/b.mirovan", "/p/clip.mov", "/p/shout.MIROVAN", "/p/a.mirovan", "/p/mirovan"});
    EXPECT_THAT(delegate->model().sceneRequests().pendingProjects(),
                ElementsAre(std::filesystem::path("/p/b.mirovan"), std::filesystem::path("/p/a.mirovan")));

    RecordingSceneOpener scenes;
    // Attaching an opener hands it the waiting projects in the order they arrived, so b and a come
    // before the later c.
    delegate->model().sceneRequests().attach(scenes);
    delegate->openProjects({"/p/c.mirovan"});
    EXPECT_THAT(scenes.editors, ElementsAre(std::filesystem::path("/p/b.mirovan"), std::filesystem::path("/p/a.mirovan"),
                                            std::filesystem::path("/p/c.mirovan")));
}

TEST_F(AppDelegateTests, ReopensTheStageWhenNoWindowShowsAfterAThirdOfASecond) {
    // Even an empty list starts the check for a visible window. It runs 0.3 s later: nothing at
    // 0.29 s, one reopen at 0.30 s.
    delegate->openProjects({});
    executor.advance(Seconds(0.29));
    EXPECT_EQ(host.reopens, 0);
    executor.advance(Seconds(0.01));
    EXPECT_EQ(host.reopens, 1);

    host.visibleMainWindow = true;
    delegate->openProjects({});
    executor.advance(Seconds(1));
    EXPECT_EQ(host.reopens, 1);
}

TEST_F(AppDelegateTests, ClosingTheLastMainWindowQuitsOnceAfterRestoringAndStopsTheAdbServer) {
    // The argument says whether the closing window is a main one; a panel never leads to a quit.
    delegate->windowWillClose(false);  // a panel
    executor.advance(Seconds(3));
    EXPECT_EQ(host.exits, 0);

    host.visibleMainWindow = true;  // another main window is still up
    delegate->windowWillClose(true);
    executor.advance(Seconds(3));
    EXPECT_EQ(host.exits, 0);

    host.visibleMainWindow = false;
    const Connection watch = applicationWillTerminate().connect([this] { ++willTerminateCalls; });
    delegate->windowWillClose(true);
    // A second close while the quit is already under way must not cause a second exit, adb stop or
    // termination notice.
    delegate->windowWillClose(true);
    executor.advance(Seconds(3));
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(adbServerStops, 1);
    EXPECT_EQ(willTerminateCalls, 1);
}

TEST_F(AppDelegateTests, QuittingMidRecordingFinishesTheRecordingBeforeTheProgramEnds) {
    ensureApplication();
    TemporaryHome home;
    StageModel& stageModel = delegate->model().stage();
    // With the countdown off, the toggle leads straight to recording and no virtual time has to
    // pass first.
    delegate->model().appearance().update([](Appearance& look) { look.recordingCountdown = false; });
    VideoFrameHub hub{[] { return 0.0; }};
    const auto stage = test::recordableStage(stageModel, executor, hub);
    stageModel.toggleRecording();
    ASSERT_TRUE(executor.runUntil([&] { return !stageModel.recorder().isBusy(); }));
    ASSERT_EQ(stageModel.recorder().state().kind, StageRecorder::State::Kind::recording);
    // Delivers one second of video: 30 frames, each 1/30 s of virtual time apart, with timestamps
    // that step by the same interval in microseconds.
    for (int i = 0; i < 30; ++i) {
        executor.advance(Seconds(1.0 / 30));
        delegate->model().device().phoneFeed().deliverFrame(test::quadrantFrame(), i * 33333);
    }
    stageModel.perform(StageCommand::simple(StageCommand::Kind::flagRecording));

    delegate->requestTerminate();
    // The writers finish on threads of their own; the quit's wait steps on virtual time.
    for (int step = 0; step < 300 && host.exits == 0; ++step) {
        executor.runUntil([&] { return host.exits == 1; }, std::chrono::milliseconds(20));
        executor.advance(Seconds(0.05));
    }
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(stageModel.recorder().state().kind, StageRecorder::State::Kind::idle);
    ASSERT_TRUE(stageModel.recorder().lastClip.get());
    const ProjectBundle bundle(stageModel.recorder().lastClip.get()->url);
    // Loading the bundle again shows that the flag set during the recording reached the disk
    // before the exit.
    EXPECT_EQ(ProjectContent::load(bundle).log.flags.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(bundle.url() / "project.json"));
}

TEST_F(AppDelegateTests, LaunchSendsAppLaunchedAndStartsTheModelOnceOtherCopiesAreGone) {
    // Copy 42 goes 0.3 s after it is asked to. The launch event is sent without waiting for it,
    // but the claim is still missing at 0.2 s and made at 0.3 s, with no force used.
    otherCopies.copies[42].quitsAfter = 0.3;
    delegate->finishLaunching();
    EXPECT_THAT(analyticsClient.events, ElementsAre("app_launched"));
    executor.advance(Seconds(0.2));
    EXPECT_EQ(otherCopies.claims, 0);
    executor.advance(Seconds(0.1));
    EXPECT_EQ(otherCopies.claims, 1);
    EXPECT_FALSE(otherCopies.copies[42].forced);
}

}  // namespace
}  // namespace mirovan
