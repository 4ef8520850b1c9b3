/*
 * Runs the program object inside the test process and checks which windows it opens, which
 * services their contents use and when it asks to quit. Each test calls launch itself, so one of
 * them can hand over projects beforehand. Windows are then looked up by id and editors by project
 * path, and both lookups give null for something not open. Delayed work is tied to a hand-driven
 * executor, so a test has to advance it before judging what happened, or did not happen, after a
 * wait.
 */
#include "app/MirovanApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "services/AnalyticsService.h"
#include "app/AppFixtures.h"
#include "services/ApplicationEvents.h"
#include "services/CrashReporter.h"
#include "editor/window/EditorWindow.h"
#include "library/LibraryView.h"
#include "platform/core/ManualExecutor.h"
#include "app/SettingsView.h"
#include "app/agent/AgentsToolbarButton.h"
#include "stage/canvas/PhoneSetupView.h"
#include "stage/inspector/LogcatView.h"
#include "ui/ChildrenOfType.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;

class MirovanAppTests : public ::testing::Test, protected ProgramFixture {
protected:
    // The fixture base is complete before this body runs, so start can rely on its members.
    MirovanAppTests() { start(platform()); }

    static int visibleMainWindows() {
        int count = 0;
        // Adds 1 for a window that passes both checks and 0 otherwise, so hidden windows and
        // panels that cannot become main leave the count alone.
        for (const QWidget* window : QApplication::topLevelWidgets())
            count += MirovanApp::canBecomeMain(window) && window->isVisible();
        return count;
    }
};

TEST_F(MirovanAppTests, LaunchShowsOnlyTheStageWindow) {
    app->launch({});
    QWidget* stage = app->window("stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->windowTitle(), QStringLiteral("Mirovan"));
    EXPECT_EQ(stage->size(), QSize(1280, 800));
    EXPECT_EQ(visibleMainWindows(), 1);
    // A full second passes before the count is read, so a claim repeated within it would show as
    // more than 1.
    executor.advance(Seconds(1));
    EXPECT_EQ(otherCopies.claims, 1);  // no other copy: the model started at once
}

TEST_F(MirovanAppTests, WindowsOpenOnceAndEditorsOncePerProject) {
    app->launch({});
    app->openWindow("library");
    QWidget* library = app->window("library");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->windowTitle(), QStringLiteral("Projects"));
    // 900 × 640, within the screen's free area less room for the window manager's frame.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // Each dimension is cut on its own: a free area of 800 × 600 would give 780 × 560, while 1920
    // × 1080 leaves the full 900 × 640.
    EXPECT_EQ(library->size(), QSize(900, 640).boundedTo(QSize(free.width() - 20, free.height() - 40)));
    app->openWindow("library");
    // The same pointer shows that the open window was reused; a title or size would also match a
    // second one.
    EXPECT_EQ(app->window("library"), library);

    app->model().sceneRequests().openEditor("/p/a.mirovan");
    QWidget* editor = app->editorWindow("/p/a.mirovan");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->size(), QSize(1320, 880));
    app->model().sceneRequests().openEditor("/p/a.mirovan");
    EXPECT_EQ(app->editorWindow("/p/a.mirovan"), editor);
    app->model().sceneRequests().openEditor("/p/b.mirovan");
    EXPECT_NE(app->editorWindow("/p/b.mirovan"), nullptr);
    // The stage, the library and the editors for a and b make four; the repeated requests add
    // nothing.
    EXPECT_EQ(visibleMainWindows(), 4);
}

TEST_F(MirovanAppTests, TheStageWindowOpensTheGuideUntilItHasBeenSeen) {
    // Pending events are handled before looking, so a guide whose opening or closing is still
    // queued is judged by its final state. A missing window and a hidden one both count as not
    // shown.
    const auto guideShown = [this] {
        QApplication::processEvents();
        return app->window("welcome") && app->window("welcome")->isVisible();
    };
    app->launch({});
    ASSERT_TRUE(guideShown()) << "a first start shows the guide";
    // The view's class has no meta-object of its own, so it is found by name.
    auto* welcome = static_cast<WelcomeView*>(app->window("welcome")->findChild<QWidget*>(QStringLiteral("welcomeView")));
    ASSERT_NE(welcome, nullptr);
    welcome->skip();
    welcome->finish(true);
    // The fallback is false, so true can only come from a stored value.
    EXPECT_TRUE(settings.boolValue(WelcomeView::kSeenKey, false));
    EXPECT_FALSE(guideShown());

    // Hiding and reopening brings the stage up a second time, which is when an unseen guide would
    // appear.
    app->window("stage")->hide();
    app->openWindow("stage");
    EXPECT_FALSE(guideShown()) << "a guide once seen stays away";
}

TEST_F(MirovanAppTests, WindowContentsAreMadeOnTheServicesOfTheModel) {
    app->launch({});
    AppModel& model = app->model();
    // The views are searched for inside their windows, so these windows must be open first. The
    // editor follows later, through the library's callback.
    for (const char* id : {"library", "welcome", "phone-setup", "logcat", "settings"})
        app->openWindow(id);

    const auto* library = childOfType<LibraryView>(app->window("library"));
    ASSERT_NE(library, nullptr);
    // Addresses are compared here and below, because an equal copy would pass a value check yet
    // miss later changes in the model.
    EXPECT_EQ(&library->library, &model.library());
    EXPECT_EQ(&library->recorder, &model.stage().recorder());
    EXPECT_EQ(&library->importFlow, &model.videoImport());
    // Calling the callback directly takes the place of choosing a project in the view. The editor
    // it opens is examined further down.
    library->onOpen("/p/from-library.mirovan");
    EXPECT_NE(app->editorWindow("/p/from-library.mirovan"), nullptr);

    const auto* welcome = childOfType<WelcomeView>(app->window("welcome"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(&welcome->analytics, &analytics);
    EXPECT_EQ(&welcome->settings, &settings);
    EXPECT_EQ(&welcome->importFlow, &model.videoImport());
    EXPECT_EQ(&welcome->scenes, app.get());

    const auto* phoneSetup = childOfType<PhoneSetupView>(app->window("phone-setup"));
    ASSERT_NE(phoneSetup, nullptr);
    EXPECT_EQ(&phoneSetup->device, &model.device());
    const auto* logcat = childOfType<LogcatView>(app->window("logcat"));
    ASSERT_NE(logcat, nullptr);
    EXPECT_EQ(&logcat->logcat, &model.logcat());
    EXPECT_EQ(&logcat->device, &model.device());
    auto* settingsView = childOfType<SettingsView>(app->window("settings"));
    ASSERT_NE(settingsView, nullptr);
    // The setting is read before the click, so the check holds whichever way it starts.
    const bool sharing = analytics.isEnabled();
    settingsView->usageSwitch().click();
    EXPECT_EQ(analytics.isEnabled(), !sharing);

    const auto* editor = dynamic_cast<const EditorWindow*>(app->editorWindow("/p/from-library.mirovan"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->project, std::filesystem::path("/p/from-library.mirovan"));
    EXPECT_EQ(&editor->services.openEditors, &model.openEditors());
    EXPECT_EQ(&editor->services.frames, &model.frames());
    EXPECT_EQ(&editor->services.wallpaper, &model.wallpaper());
    EXPECT_EQ(&editor->services.appearance, &model.appearance());
    EXPECT_EQ(&editor->services.analytics, &analytics);
    // Reports a finished export without running one. The stored key then shows that the callback
    // reaches the settings.
    editor->services.onExportFinished(ExportSummary{1080, false, false});
    EXPECT_TRUE(settings.boolValue(AppModel::kFirstExportKey, false));

    // The stage toolbar's agents button opens the access panel on the model's controller.
    auto* agents = childOfType<AgentsToolbarButton>(app->window("stage"));
    ASSERT_NE(agents, nullptr);
    agents->click();
    EXPECT_TRUE(agents->isPresented());
}

TEST_F(MirovanAppTests, ProjectsOpenedBeforeTheStageOpenInOrderWithIt) {
    app->delegate().openProjects({"/p/1.mirovan", "/p/2.mirovan", "/p/clip.mov"});
    // No editor exists before launch; the paths are only held until the stage is there.
    EXPECT_EQ(app->editorWindow("/p/1.mirovan"), nullptr);
    app->launch({});
    EXPECT_TRUE(app->model().sceneRequests().pendingProjects().empty());
    QWidget* first = app->editorWindow("/p/1.mirovan");
    QWidget* second = app->editorWindow("/p/2.mirovan");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The stage and two editors make three, so clip.mov has not added a main window.
    EXPECT_EQ(visibleMainWindows(), 3);
}

TEST_F(MirovanAppTests, ClosingTheLastMainWindowQuitsButAPanelDoesNot) {
    app->launch({});
    // A tool window without a parent is still a top-level widget, so it tests that closing just
    // any top-level window is not enough to quit.
    QWidget panel(nullptr, Qt::Tool);
    panel.show();
    panel.close();
    // Leaves time for a delayed quit to show itself; checking right after the close could pass too
    // early.
    executor.advance(Seconds(3));
    EXPECT_NE(app->window("stage"), nullptr);
    EXPECT_FALSE(MirovanApp::canBecomeMain(&panel));

    // The event loop is not running here, so the quit shows as the exit request being
    // made, which ends QApplication::exec in the program.
    bool quitAsked = false;
    // Connected before the close so that the request cannot be missed. The handler writes to
    // quitAsked, which is declared first and therefore outlives watch.
    const Connection watch = applicationWillTerminate().connect([&] { quitAsked = true; });
    app->window("stage")->close();
    executor.advance(Seconds(3));
    EXPECT_TRUE(quitAsked);
    finishQuitRequest();
}

}  // namespace
}  // namespace mirovan
