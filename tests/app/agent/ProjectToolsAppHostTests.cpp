/*
 * Drives the project tools through a real AppModel and checks what reaches an open editor or the
 * project's edits file. The fixture builds the stores, the app and a project bundle; call() sends
 * one tool request and runs the executor until the reply is in. One test registers an open editor
 * and addresses its project through a symlink, the other sets the recorder's last clip and gives
 * no path.
 */
#include "app/agent/ProjectToolsAppHost.h"

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "editor/model/EditorTestSupport.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;

// The project tools inside the real application: its recorder's last recording and its
// open editors.
struct ProjectToolsAppHostTest : ::testing::Test {
    ProjectToolsAppHostTest() { analytics.start(); }

    // The reply comes through a callback that fills a local, so the executor has to run here
    // before the local goes out of scope. If runUntil returns without a reply, the caller gets an
    // error result instead of an empty optional.
    MCPToolResult call(std::string tool, JSONValue arguments) {
        std::optional<MCPToolResult> answer;
        app.mcp().tools().call(std::move(tool), std::move(arguments),
                               [&](MCPToolResult result) { answer = std::move(result); });
        executor.runUntil([&] { return answer.has_value(); });
        return answer.value_or(MCPToolResult::error("no answer"));
    }

    // Order matters from here to app: analytics refers to settings and its client, and app to the
    // executor, both stores and analytics, so app is built after them and destroyed before them.
    ManualExecutor executor;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    RecordingAnalyticsClient analyticsClient;
    AnalyticsService analytics{settings, &analyticsClient};
    AppModel app{testPlatform(executor, settings, secrets, analytics)};
    editortest::Folder folder;
    ProjectBundle bundle = [this] {
        ProjectBundle made = editortest::makeBundle(folder.path());
        ProjectBundle::writeEdits(ProjectEdits{}, made.editsFile());
        return made;
    }();
};

TEST_F(ProjectToolsAppHostTest, ALookChangeReachesTheOpenEditorAsOneUndoStepThroughALinkedPath) {
    auto editor = EditorModel::open(bundle, EditorServices(executor));
    app.openEditors().registerEditor(bundle.url(), editor);
    std::filesystem::create_directory_symlink(bundle.url(), folder.path() / "Alias.mirovan");
    const Appearance before = editor->edits().look;

    const JSONValue arguments =
        JSONValue::Object{{"project_path", (folder.path() / "Alias.mirovan").string()}, {"gradient", 4.0}};
    EXPECT_EQ(call("set_look", arguments).joinedText(), "Updated Alias: gradient 4.");
    // The tool counts gradients from one and the look stores an index from zero: 4 becomes 3.
    EXPECT_EQ(editor->edits().look.gradientIndex, 3);
    EXPECT_EQ(editor->history().undoStack.size(), 1u);
    call("set_look", arguments);
    EXPECT_EQ(editor->history().undoStack.size(), 1u) << "the same look again is no step";

    editor->undo();
    EXPECT_EQ(editor->edits().look, before);
}

TEST_F(ProjectToolsAppHostTest, WithoutAPathTheToolsWorkOnTheRecordersLastRecording) {
    EXPECT_EQ(call("set_look", JSONValue::Object{{"shadow", 0.0}}).joinedText(),
              "No project. Record one or pass project_path.");
    app.presentation().recorder().lastClip.set(RecordedClip{bundle.url(), 30});
    EXPECT_EQ(call("set_look", JSONValue::Object{{"shadow", 0.0}}).joinedText(), "Updated Demo: shadow 0.0.");
    EXPECT_EQ(ProjectBundle::readEdits(bundle.editsFile()).look.shadowIntensity, 0);
}

}  // namespace
}  // namespace mirovan
