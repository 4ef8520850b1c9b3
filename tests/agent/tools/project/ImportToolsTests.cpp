#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"

namespace mirovan {
namespace {

TEST(ImportVideoTool, MakesAProjectLikeTheAppsImportAndOpensItWhenAsked) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    const auto movie = folder / "Screen.mp4";
    test::makeMovie(movie, 2.0);

    EXPECT_EQ(tools.call("import_video", R"({"video_path":")" + (folder / "none.mp4").string() + R"("})").joinedText(),
              "No video at video_path.");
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

    const MCPToolResult again = tools.call("import_video", R"({"video_path":")" + movie.string() + R"("})");
    EXPECT_TRUE(again.joinedText().starts_with("Project: " + (folder / "Projects" / "Screen 2.mirovan").string()))
        << again.joinedText();

    EXPECT_EQ(tools.call("open_editor").joinedText(), "No project. Record one or pass project_path.");
    EXPECT_EQ(tools.call("open_editor", R"({"project_path":")" + bundle.string() + R"("})").joinedText(),
              "Opened Screen in the editor. Changes you make with the project tools appear there right away and can "
              "be undone with Ctrl+Z.");
    EXPECT_EQ(tools.host.opened.size(), 2u);
}

}  // namespace
}  // namespace mirovan
