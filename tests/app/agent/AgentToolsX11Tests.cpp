/*
 * Opens a project in the running application, changes its look through the external client and
 * undoes that with a real key press. Each tool call goes through callThroughClient, which runs the
 * same ManualExecutor the application was built on until the client has finished. The editor has
 * to be open before the look changes, or there would be no model to compare. Its window then has
 * to be exposed and focused before the key is sent, because the X server delivers the key to
 * whichever window holds the focus.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

#include "app/AppTestSupport.h"
#include "app/MirovanApp.h"
#include "app/agent/AgentClientSupport.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/window/EditorWindow.h"
#include "fakes/EventWaiting.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "services/AnalyticsService.h"
#include "services/CrashReporter.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;

// The whole application under Xvfb with the xcb platform (its own CTest entry), driven by
// the official client: what the agent changes shows in the open editor at once, and the
// editor's own Ctrl+Z, pressed as a real X key, takes it back.
class AgentToolsX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        if (!test::isMcpClientInstalled())
            GTEST_SKIP() << "the protocol client is not installed: run scripts/install-test-peers.sh";
        app = std::make_unique<MirovanApp>(AppDelegate::Services{
            testPlatform(executor, settings, secrets, analytics), crashReporter, otherCopies, {}});
        app->launch({});
    }
    // Ends the application while the executor, stores and services it was given still exist. After
    // a skipped SetUp the pointer is null and the reset does nothing.
    void TearDown() override { app.reset(); }

    static bool pumpUntil(const std::function<bool()>& done) {
        return apptest::pumpEventsUntil(done, std::chrono::seconds(10));
    }
    // The braces build an array holding one call object, which is why callers read the answer at
    // index [0].
    nlohmann::json call(const std::string& tool, nlohmann::json arguments) {
        return callThroughClient(app->model().mcp(), executor, {{{"name", tool}, {"arguments", arguments}}});
    }

    // Members are built in this order: settings has to exist before analytics and crashReporter,
    // and executor before otherCopies.
    ManualExecutor executor;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    AnalyticsService analytics{settings, nullptr};
    CrashReporter crashReporter{settings};
    FakeOtherCopies otherCopies{executor};
    editortest::Folder folder;
    std::unique_ptr<MirovanApp> app;
};

TEST_F(AgentToolsX11Test, ALookChangeShowsInTheOpenEditorAndOneCtrlZTakesItBack) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    const nlohmann::json project = {{"project_path", bundle.url().string()}};
    EXPECT_EQ(call("open_editor", project)[0]["texts"][0],
              "Opened Demo in the editor. Changes you make with the project tools appear there right away and can be "
              "undone with Ctrl+Z.");
    auto* window = dynamic_cast<EditorWindow*>(app->editorWindow(bundle.url()));
    ASSERT_NE(window, nullptr);
    // windowHandle() is null until a native window exists, so it is tested before isExposed().
    ASSERT_TRUE(pumpUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    EditorModel& editor = *window->model();
    const Appearance before = editor.edits().look;

    nlohmann::json look = project;
    look["gradient"] = 4;
    // The tool counts gradients from 1 and the model from 0, so gradient 4 becomes gradientIndex
    // 3.
    EXPECT_EQ(call("set_look", look)[0]["texts"][0], "Updated Demo: gradient 4.");
    EXPECT_EQ(editor.edits().look.gradientIndex, 3) << "the open editor shows the change at once";
    EXPECT_EQ(editor.edits().look.backgroundKind, BackgroundKind::gradient);

    // QProcess::execute blocks this thread, so Qt learns of the new focus only when the next line
    // pumps events.
    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(window->winId())}), 0);
    ASSERT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "ctrl+z"}), 0);
    EXPECT_TRUE(pumpUntil([&] { return editor.edits().look == before; })) << "one Ctrl+Z restores the look";
}

}  // namespace
}  // namespace mirovan
