// The project tools refuse a project whose movie cannot be read: each answers with the
// file at fault, none writes project.json, and an export writes no movie.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "media/project/UnreadableMovies.h"

namespace mirovan {
namespace {

struct ToolCall {
    const char* tool;
    const char* arguments;  // after the project's path
};

// Every tool that reads a project's media or writes its edit.
const ToolCall kCalls[] = {
    {"polish", ""},
    {"set_look", R"(,"background":"gradient","gradient":3)"},
    {"set_zooms", R"(,"zooms":[])"},
    {"set_captions", R"(,"captions":[])"},
    {"set_masks", R"(,"masks":[])"},
    {"scenes", ""},
    {"export", ""},
};

TEST(UnreadableMovieToolsTest, EachToolNamesTheMovieAndLeavesTheCutOnDiskAsItWas) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    tools.host.look.exportFormat = RecordingFormat::h264;
    const std::filesystem::path exports = folder.path() / "exports";
    for (const test::UnreadableMovie& movie : test::unreadableMovies()) {
        SCOPED_TRACE(movie.kind);
        const auto [bundle, before] = test::projectOverUnreadableMovie(folder.path(), movie);

        const std::string path = R"({"project_path":")" + bundle.url().string() + "\"";
        for (const ToolCall& call : kCalls) {
            const MCPToolResult result = tools.call(call.tool, path + call.arguments + "}");
            EXPECT_TRUE(result.isError) << call.tool << ": " << result.joinedText();
            EXPECT_NE(result.joinedText().find("recording/video-0.mov can't be read"), std::string::npos)
                << call.tool << ": " << result.joinedText();
            EXPECT_EQ(test::fileBytes(bundle.editsFile().full()), before) << call.tool;
        }
        EXPECT_TRUE(!std::filesystem::exists(exports) || std::filesystem::is_empty(exports));
    }
}

}  // namespace
}  // namespace mirovan
