/*
 * Calls the project tools through a real AppModel and checks what they change in an open editor,
 * in a project's files and in the movies they write. Short tests use call, which goes straight to
 * the app's tools and drives the manual executor until the answer is there; the long one talks
 * through an installed protocol client. Results are read back from the editor's model when one is
 * open and otherwise from the project's edits file.
 */
#include "app/ProjectToolsAppHost.h"

#include <set>

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "app/AppTestSupport.h"
#include "app/agent/AgentClientSupport.h"
#include "editor/model/EditorTestSupport.h"
#include "media/project/RecordedProject.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;

// The project tools inside the real application: its recorder's last recording and its
// open editors.
struct ProjectToolsAppHostTest : ::testing::Test {
    ProjectToolsAppHostTest() {
        ensureApplication();
        analytics.start();
    }

    // The callback fills `answer` while runUntil drives the executor, so a tool that finishes
    // later works as well as one that answers at once. When no answer came, the result is an error
    // and the caller's text check fails.
    MCPToolResult call(std::string tool, JSONValue arguments) {
        std::optional<MCPToolResult> answer;
        app.mcp().tools().call(std::move(tool), std::move(arguments),
                               [&](MCPToolResult result) { answer = std::move(result); });
        executor.runUntil([&] { return answer.has_value(); });
        return answer.value_or(MCPToolResult::error("no answer"));
    }

    // Runs while `app` is being initialised, so it may use only members declared above `app`. The
    // projects folder is put inside the test's temporary folder.
    AppModel::Platform platform() {
        AppModel::Platform platform = testPlatform(executor, settings, secrets, analytics);
        platform.projectsFolder = folder.path() / "Mirovan";
        return platform;
    }

    ManualExecutor executor;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    RecordingAnalyticsClient analyticsClient;
    AnalyticsService analytics{settings, &analyticsClient};
    editortest::Folder folder;
    AppModel app{platform()};
    // Default edits are written at once, so the project has an edits file before a tool or an
    // editor opens it.
    ProjectBundle bundle = [this] {
        ProjectBundle made = editortest::makeBundle(folder.path());
        ProjectBundle::writeEdits(ProjectEdits{}, made.editsFile());
        return made;
    }();
};

TEST_F(ProjectToolsAppHostTest, ALookChangeReachesTheOpenEditorAsOneUndoStepThroughALinkedPath) {
    auto editor = EditorModel::open(bundle, EditorServices(executor));
    app.openEditors().registerEditor(bundle.url(), editor);
    // The editor is registered under the real path and the tool is called with the link. The
    // change reaches the editor only if both are recognised as one project, while the answer names
    // the project after the link, "Alias".
    std::filesystem::create_directory_symlink(bundle.url(), folder.path() / "Alias.mirovan");
    const Appearance before = editor->edits().look;

    const JSONValue arguments =
        JSONValue::Object{{"project_path", (folder.path() / "Alias.mirovan").string()}, {"gradient", 4.0}};
    EXPECT_EQ(call("set_look", arguments).joinedText(), "Updated Alias: gradient 4.");
    // The tool counts gradients from 1 and the model from 0, so 4 becomes index 3.
    EXPECT_EQ(editor->edits().look.gradientIndex, 3);
    EXPECT_EQ(editor->history().undoStack.size(), 1u);
    call("set_look", arguments);
    EXPECT_EQ(editor->history().undoStack.size(), 1u) << "the same look again is no step";

    // One undo must bring back the whole look, which is compared with the copy taken before the
    // call.
    editor->undo();
    EXPECT_EQ(editor->edits().look, before);
}

TEST_F(ProjectToolsAppHostTest, WithoutAPathTheToolsWorkOnTheRecordersLastRecording) {
    // Asked before lastClip is set: with neither a path nor a recording the tool has no project to
    // work on.
    EXPECT_EQ(call("set_look", JSONValue::Object{{"shadow", 0.0}}).joinedText(),
              "No project. Record one or pass project_path.");
    app.stage().recorder().lastClip.set(RecordedClip{bundle.url(), 30});
    EXPECT_EQ(call("set_look", JSONValue::Object{{"shadow", 0.0}}).joinedText(), "Updated Demo: shadow 0.0.");
    // No editor is open in this test, so the change is looked for in the edits file.
    EXPECT_EQ(ProjectBundle::readEdits(bundle.editsFile()).look.shadowIntensity, 0);
}

// A recording whose screen shows a line of text the whole time, with a tap and a swipe.
ProjectBundle recordingWithText(const std::filesystem::path& folder, const std::string& line) {
    const ProjectBundle bundle = test::makeRecordedProject(folder, "Demo", 4, true);
    // The checks below rely on these numbers: the picture is 320 by 640 and the text starts at y =
    // 160 with size 28, so its middle is near 160 + 14 = 174. `line` goes into the filter
    // description as it is and must not contain characters that ffmpeg reads as syntax, such as a
    // colon.
    test::ffmpeg({"-f", "lavfi", "-i", "color=c=white:size=320x640:rate=30:duration=4", "-vf",
                  "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:fontsize=28:fontcolor=black:"
                  "x=24:y=160:text=" + line,
                  "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30",
                  (bundle.recordingFolder() / "video-0.mov").string()});
    // Positions are shares of the screen: the tap at (0.5, 0.3) is pixel (160, 192). The swipe
    // runs from y 0.8 up to 0.4. These two are the actions that the tools number 1 and 2.
    bundle.writeLog(test::touchLog({{1.0, 1.1, {0.5, 0.3}}, {2.2, 2.8, {0.5, 0.8}, Point{0.5, 0.4}}}, 4));
    return bundle;
}

nlohmann::json toolCall(const std::string& tool, const nlohmann::json& arguments) {
    return {{"name", tool}, {"arguments", arguments}};
}

// An answer without texts gives an empty string, so a comparison fails instead of an index
// reaching into an empty list.
std::string firstText(const nlohmann::json& answer) {
    return answer["texts"].empty() ? "" : answer["texts"][0].get<std::string>();
}

TEST_F(ProjectToolsAppHostTest, AnAgentFinishesARecordingFromPolishToACompressedCopy) {
    if (!test::isMcpClientInstalled())
        GTEST_SKIP() << "the protocol client is not installed: run scripts/install-test-peers.sh";
    const ProjectBundle demo = recordingWithText(folder.path(), "Balance 1200 USD");
    const std::filesystem::path music = folder.path() / "Theme.m4a";
    test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=330:duration=5", "-c:a", "aac", music.string()});
    const nlohmann::json project = {{"project_path", demo.url().string()}};
    // Works on a copy of the arguments and adds the project's path; `project` itself stays
    // unchanged and serves alone for a call that needs nothing else.
    auto with = [&](nlohmann::json arguments) {
        arguments.update(project);
        return arguments;
    };

    // The answers are matched to the calls by position, 0 for polish up to 6 for export. The
    // export comes last because it is meant to contain the edits listed before it.
    nlohmann::json answers = callThroughClient(
        app.mcp(), executor,
        {toolCall("polish", with({{"format", "9:16"}})), toolCall("scenes", project),
         toolCall("set_zooms", with({{"zooms", {{{"first_action", 1}, {"x", 20}, {"y", 140}, {"width", 280}, {"height", 80}}}}})),
         toolCall("set_captions", with({{"captions", {{{"text", "Check the balance"}, {"action", 1}}}}})),
         toolCall("set_masks", with({{"masks", {{{"x", 20}, {"y", 150}, {"width", 280}, {"height", 50}, {"style", "redact"}}}}})),
         toolCall("add_music", with({{"file_path", music.string()}})),
         toolCall("export", with({{"format", "h264"}, {"resolution", "1080p"}}))});
    // Stops the test here when an answer is missing, since the lines below index up to 6.
    ASSERT_EQ(answers.size(), 7u);
    for (const auto& answer : answers)
        EXPECT_FALSE(answer["isError"].get<bool>()) << answer.dump();
    EXPECT_TRUE(firstText(answers[0]).starts_with("Polished Demo: 4.0 s \u2192 ")) << answers[0].dump();
    EXPECT_TRUE(firstText(answers[0]).ends_with(", format 9:16, 0 zooms.")) << answers[0].dump();
    EXPECT_TRUE(firstText(answers[1]).starts_with("Actions 1-2 of 2.")) << answers[1].dump();
    EXPECT_EQ(answers[1]["images"], 3) << "a frame before each action and the final screen";
    EXPECT_TRUE(firstText(answers[2]).starts_with("Set 1 zooms, ")) << answers[2].dump();
    // The mask was given no times, so it is expected to cover the whole recording of 4 s.
    EXPECT_TRUE(firstText(answers[4]).starts_with("1 masks:\n- redact 0.0-4.0 s")) << answers[4].dump();
    EXPECT_EQ(firstText(answers[5]), "Added music to Demo.");

    // The export may answer before the movie is ready. export_status is then asked until its text
    // no longer starts with "Still exporting"; what follows is either the finished path or a
    // failure that the next check prints.
    std::string exported = firstText(answers[6]);
    while (exported.starts_with("Still exporting"))
        exported = firstText(callThroughClient(app.mcp(), executor, nlohmann::json::array({toolCall("export_status", nlohmann::json::object())}))[0]);
    ASSERT_TRUE(exported.starts_with("Exported: ")) << exported;
    const std::filesystem::path movie = exported.substr(std::string("Exported: ").size());
    const nlohmann::json movieInfo = test::probe(movie);
    // A set, so the order of the streams does not matter. The aac stream goes with the added
    // music, as the picture file made above has no sound.
    std::set<std::string> codecs;
    for (const auto& stream : movieInfo["streams"])
        codecs.insert(stream["codec_name"].get<std::string>());
    EXPECT_EQ(codecs, (std::set<std::string>{"aac", "h264"}));

    const ProjectEdits edits = ProjectBundle::readEdits(demo.editsFile());
    ASSERT_EQ(edits.masks.size(), 1u);
    EXPECT_EQ(edits.masks[0].style, MaskStyle::redact);
    // The tool takes pixels and the edits store shares of the screen: y 150 of 640 becomes
    // 0.234375.
    EXPECT_NEAR(edits.masks[0].rect.minY(), 150.0 / 640, 1e-9) << "the box in device pixels";
    ASSERT_TRUE(edits.audio.music);
    // The edits name the music relative to the project's music folder, so the file must be found
    // there and not only at the path given to add_music.
    EXPECT_TRUE(std::filesystem::is_regular_file(demo.musicFolder() / edits.audio.music->file));
    EXPECT_EQ(edits.captions.size(), 1u);

    // A mask by its text: the recorded pictures are read with the English text reader.
    answers = callThroughClient(app.mcp(), executor,
                                nlohmann::json::array({toolCall("set_masks", with({{"masks", {{{"text", "1200"}, {"style", "blur"}}}}}))}));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]["isError"].get<bool>()) << answers[0].dump();
    const ProjectEdits masked = ProjectBundle::readEdits(demo.editsFile());
    ASSERT_FALSE(masked.masks.empty());
    // The new mask is looked for at the end of the list, whether or not the earlier redact mask is
    // still in it.
    EXPECT_EQ(masked.masks.back().style, MaskStyle::blur);
    // 174 / 640 is about 0.272. The tolerance of 0.04 is about 26 pixels, close to one text
    // height, which leaves room for how tightly the reader frames the word.
    EXPECT_NEAR(masked.masks.back().rect.midY(), 174.0 / 640, 0.04) << "on the line drawn at y = 160";

    answers = callThroughClient(app.mcp(), executor,
                                nlohmann::json::array({toolCall("compress", {{"video_path", movie.string()}, {"target", "25mb"}})}));
    ASSERT_EQ(answers.size(), 1u);
    const std::string compressed = firstText(answers[0]);
    ASSERT_TRUE(compressed.starts_with("Compressed: ")) << answers[0].dump();
    // "Compressed: " is 12 characters long and the path ends at the first line break. Without a
    // line break the count is still larger than what is left, so the rest of the text is taken.
    const std::filesystem::path copy = compressed.substr(12, compressed.find('\n') - 12);
    const nlohmann::json copyInfo = test::probe(copy);
    EXPECT_EQ(copyInfo["streams"][0]["codec_name"], "hevc");
    EXPECT_EQ(copyInfo["streams"][0]["profile"], "Main 10");
    // The "25mb" target is checked as an upper limit in decimal megabytes, 25 times 1,000,000
    // bytes; a smaller copy passes too.
    EXPECT_LE(std::filesystem::file_size(copy), 25'000'000u);
}

}  // namespace
}  // namespace mirovan
