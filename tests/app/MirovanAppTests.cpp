#include "app/MirovanApp.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "app/AnalyticsService.h"
#include "app/AppTestSupport.h"
#include "app/ApplicationEvents.h"
#include "app/CrashReporter.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;

class MirovanAppTests : public ::testing::Test {
protected:
    MirovanAppTests() {
        ensureApplication();
        app = std::make_unique<MirovanApp>(AppDelegate::Services{
            testPlatform(executor, settings, secrets, analytics), crashReporter, otherCopies, {}});
    }
    ~MirovanAppTests() override { app.reset(); }

    static int visibleMainWindows() {
        int count = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            count += MirovanApp::canBecomeMain(window) && window->isVisible();
        return count;
    }

    ManualExecutor executor;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    AnalyticsService analytics{settings, nullptr};
    CrashReporter crashReporter{settings};
    FakeOtherCopies otherCopies{executor};
    std::unique_ptr<MirovanApp> app;
};

TEST_F(MirovanAppTests, LaunchShowsOnlyTheStageWindow) {
    app->launch({});
    QWidget* stage = app->window("stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->windowTitle(), QStringLiteral("Mirovan"));
    EXPECT_EQ(stage->size(), QSize(1280, 800));
    EXPECT_EQ(visibleMainWindows(), 1);
    executor.advance(Seconds(1));
    EXPECT_EQ(otherCopies.claims, 1);  // no other copy: the model started at once
}

TEST_F(MirovanAppTests, WindowsOpenOnceAndEditorsOncePerProject) {
    app->launch({});
    app->openWindow("library");
    QWidget* library = app->window("library");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->windowTitle(), QStringLiteral("Projects"));
    EXPECT_EQ(library->size(), QSize(900, 640));
    app->openWindow("library");
    EXPECT_EQ(app->window("library"), library);

    app->model().openEditor("/p/a.mirovan");
    QWidget* editor = app->editorWindow("/p/a.mirovan");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->size(), QSize(1320, 880));
    app->model().openEditor("/p/a.mirovan");
    EXPECT_EQ(app->editorWindow("/p/a.mirovan"), editor);
    app->model().openEditor("/p/b.mirovan");
    EXPECT_NE(app->editorWindow("/p/b.mirovan"), nullptr);
    EXPECT_EQ(visibleMainWindows(), 4);
}

TEST_F(MirovanAppTests, ProjectsOpenedBeforeTheStageOpenInOrderWithIt) {
    app->delegate().openProjects({"/p/1.mirovan", "/p/2.mirovan", "/p/clip.mov"});
    EXPECT_EQ(app->editorWindow("/p/1.mirovan"), nullptr);
    app->launch({});
    EXPECT_TRUE(app->model().pendingProjects.empty());
    QWidget* first = app->editorWindow("/p/1.mirovan");
    QWidget* second = app->editorWindow("/p/2.mirovan");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(visibleMainWindows(), 3);
}

TEST_F(MirovanAppTests, ClosingTheLastMainWindowQuitsButAPanelDoesNot) {
    app->launch({});
    QWidget panel(nullptr, Qt::Tool);
    panel.show();
    panel.close();
    executor.advance(Seconds(3));
    EXPECT_NE(app->window("stage"), nullptr);
    EXPECT_FALSE(MirovanApp::canBecomeMain(&panel));

    // The event loop is not running here, so the quit shows as the exit request being
    // made, which ends QApplication::exec in the program.
    bool quitAsked = false;
    const Connection watch = applicationWillTerminate().connect([&] { quitAsked = true; });
    app->window("stage")->close();
    executor.advance(Seconds(3));
    EXPECT_TRUE(quitAsked);
}

}  // namespace
}  // namespace mirovan
