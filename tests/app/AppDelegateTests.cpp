#include "app/AppDelegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AnalyticsService.h"
#include "app/AppTestSupport.h"
#include "app/ApplicationEvents.h"
#include "app/CrashReporter.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/Log.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using ::testing::ElementsAre;
using namespace mirovan::apptest;

struct CommandLog : LogSink {
    std::vector<std::string> lines;
    void write(std::string_view category, LogLevel, std::string_view message) override {
        if (category == "mirovan.PresentationController")
            lines.emplace_back(message);
    }
};

class AppDelegateTests : public ::testing::Test {
protected:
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
    FakeOtherCopies otherCopies{executor};
    FakeHost host;
    int adbServerStops = 0;
    int willTerminateCalls = 0;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(AppDelegateTests, RunsOnlyCommandLinksThatParse) {
    CommandLog log;
    setLogSink(&log);
    for (const char* url : {"mirovan://zoom/in", "mirovan://shot/3/save", "mirovan://zoom", "https://zoom/in",
                            "MIROVAN://zoom/in", "not a link", ""})
        delegate->handleURL(url);
    setLogSink(nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AppDelegateTests, OpensOnlyProjectBundlesAndKeepsTheirOrderUntilAnOpenerExists) {
    delegate->openProjects({"/p/b.mirovan", "/p/clip.mov", "/p/shout.MIROVAN", "/p/a.mirovan", "/p/mirovan"});
    EXPECT_THAT(delegate->model().sceneRequests().pendingProjects(),
                ElementsAre(std::filesystem::path("/p/b.mirovan"), std::filesystem::path("/p/a.mirovan")));

    RecordingSceneOpener scenes;
    delegate->model().sceneRequests().attach(scenes);
    delegate->openProjects({"/p/c.mirovan"});
    EXPECT_THAT(scenes.editors, ElementsAre(std::filesystem::path("/p/b.mirovan"), std::filesystem::path("/p/a.mirovan"),
                                            std::filesystem::path("/p/c.mirovan")));
}

TEST_F(AppDelegateTests, ReopensTheStageWhenNoWindowShowsAfterAThirdOfASecond) {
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
    delegate->windowWillClose(true);
    executor.advance(Seconds(3));
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(adbServerStops, 1);
    EXPECT_EQ(willTerminateCalls, 1);
}

TEST_F(AppDelegateTests, LaunchSendsAppLaunchedAndStartsTheModelOnceOtherCopiesAreGone) {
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
