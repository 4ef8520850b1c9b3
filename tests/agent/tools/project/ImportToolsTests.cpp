/*
 * Checks the import_video tool, which turns a movie file into a project bundle under Projects, and
 * how open_editor follows it. The tests cover a plain import, files that are refused, and imports
 * stopped by the time limit or by the end of the program. The import works on its own thread while
 * answers arrive through the host's main executor, so the last test watches the bundle's files to
 * know how far the work has come.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "media/import/PatchedMovie.h"

namespace mirovan {
namespace {

TEST(ImportVideoTool, MakesAProjectLikeTheAppsImportAndOpensItWhenAsked) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    const auto movie = folder / "Screen.mp4";
    test::makeMovie(movie, 2.0);

    EXPECT_EQ(tools.call("import_video", R"({"video_path":")" + (folder / "none.mp4").string() + R"("})").joinedText(),
              "No video at video_path.");
    // A folder exists, so it passes the check for a missing video and fails in the import itself.
    const MCPToolResult folderResult =
        tools.call("import_video", R"({"video_path":")" + folder.path().string() + R"("})");
    EXPECT_TRUE(folderResult.joinedText().starts_with("Import failed: ")) << folderResult.joinedText();

    const MCPToolResult result = tools.call(
        "import_video", R"({"video_path":")" + movie.string() + R"(","suggest_zooms":false,"open_editor":true})");
    const auto bundle = folder / "Projects" / "Screen.mirovan";
    EXPECT_EQ(result.joinedText(), "Project: " + bundle.string() +
                                       "\nDevice: Android or other phone\nDuration: 2.0 s\nSuggested zooms: 0");
    EXPECT_EQ(tools.host.opened, (std::vector<std::filesystem::path>{bundle}));
    EXPECT_EQ(tools.host.libraryReloads, 1);
    EXPECT_EQ(tools.host.last, std::nullopt) << "an import is not the last recording";

    // The name is taken, so the second import gets a number instead of replacing the first
    // project.
    const MCPToolResult again = tools.call("import_video", R"({"video_path":")" + movie.string() + R"("})");
    EXPECT_TRUE(again.joinedText().starts_with("Project: " + (folder / "Projects" / "Screen 2.mirovan").string()))
        << again.joinedText();

    // Without a path the tool uses the last recording, which an import does not set.
    EXPECT_EQ(tools.call("open_editor").joinedText(), "No project. Record one or pass project_path.");
    EXPECT_EQ(tools.call("open_editor", R"({"project_path":")" + bundle.string() + R"("})").joinedText(),
              "Opened Screen in the editor. Changes you make with the project tools appear there right away and can "
              "be undone with Ctrl+Z.");
    // One opening came from open_editor in the first import and one from the call above; the
    // second import opened nothing.
    EXPECT_EQ(tools.host.opened.size(), 2u);
}

// Files that hold no screen recording are refused at once, with the reason.
TEST(ImportVideoTool, RefusesWhatHoldsNoRecordingSayingWhy) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    const auto sparse = folder / "Day.mp4";
    test::makeMovie(sparse, 10.0, 30, "libx264", false, "90x200");
    test::spreadFrames(sparse);
    // The movie now claims 23 × 3600 = 82,800 s, far more seconds than it has pictures.
    test::claimDuration(sparse, 23.0 * 3600);
    // Opening a pipe for reading blocks until something writes to it, so the import has to look at
    // the file type first or it would hang here.
    ASSERT_EQ(::mkfifo((folder / "pipe.mp4").c_str(), 0600), 0);
    const struct {
        std::filesystem::path file;
        std::string text;
    } refusals[] = {
        {sparse,
         "Import failed: This video shows a new picture less than once a second, so it is no screen "
         "recording Mirovan can edit."},
        {folder / "pipe.mp4",
         "Import failed: This is not a regular file (it is a pipe, a device or a folder), so it "
         "holds no video Mirovan can read."},
    };
    for (const auto& refusal : refusals)
        EXPECT_EQ(tools.call("import_video", JSONValue::Object{{"video_path", refusal.file.string()}}).joinedText(),
                  refusal.text);
    // The refusal comes without a project folder left behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "Projects" / "Day.mirovan"));
}

// An import that runs too long is stopped with a clear answer, its bundle removed, and the
// tools behind it run again; so does one still running when the program ends.
TEST(ImportVideoTool, AnImportThatRunsTooLongOrAtTheEndIsStopped) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    const auto movie = folder / "Long.mp4";
    test::makeLongRecording(movie);
    const auto bundle = folder / "Projects" / "Long.mirovan";
    ManualExecutor& main = tools.host.mainExecutor;

    std::optional<MCPToolResult> answer;
    // The call helper is not used because the test must act while the answer is still pending.
    tools.tools->call("import_video", JSONValue::Object{{"video_path", movie.string()}},
                      [&](MCPToolResult result) { answer = std::move(result); });
    // Either file shows that the import has begun writing its bundle. This waits in real time,
    // since the work is done on another thread.
    ASSERT_TRUE(main.runUntil(
        [&] {
            return std::filesystem::exists(bundle / "project.json.tmp") ||
                   std::filesystem::exists(bundle / "recording" / "segments.json");
        },
        std::chrono::seconds(60)));
    // The message is evaluated only if the assertion fails, that is, when answer holds a value.
    ASSERT_FALSE(answer) << answer->joinedText();
    // The limit is 5 × 60 = 300 s, so 301 s on the manual clock passes it.
    main.advance(Seconds(301));
    ASSERT_TRUE(main.runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->joinedText(), "Import failed: it took longer than 5 minutes, so it was stopped.");
    // The answer may come before the worker has cleaned up, so the removal is waited for.
    EXPECT_TRUE(main.runUntil([&] { return !std::filesystem::exists(bundle); }, std::chrono::seconds(10)));
    EXPECT_EQ(tools.call("open_editor").joinedText(), "No project. Record one or pass project_path.");

    // The end of the program stops the import it interrupts.
    answer.reset();
    tools.tools->call("import_video", JSONValue::Object{{"video_path", movie.string()}},
                      [&](MCPToolResult result) { answer = std::move(result); });
    ASSERT_TRUE(main.runUntil([&] { return std::filesystem::exists(bundle / "recording" / "segments.json"); },
                              std::chrono::seconds(60)));
    // The main loop no longer runs then: the import stops on its worker all the same.
    tools.tools->cancelCalls();
    // Polls with the real clock and leaves the main executor alone; running it here would hide a
    // stop that depends on the main loop.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::exists(bundle) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(std::filesystem::exists(bundle));
    // A call cancelled this way ends without its callback being run.
    EXPECT_FALSE(answer);
}

}  // namespace
}  // namespace mirovan
