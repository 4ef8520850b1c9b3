/*
 * Feeds the project tools relative paths, paths through "..", pipes, a linked folder and huge size
 * limits, and checks that each call is refused and changes nothing on disk. One table drives the
 * test: each case names a tool, its arguments and how the answer must begin. treeOf lists the
 * temporary folder before and after a call and the two lists must match. The fixture's exports and
 * projects folders lie inside it, so writes there are seen too.
 */
#include "agent/tools/project/ProjectTools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;

// Every entry below `root` with its size and modification time; links as their target.
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string facts;
        // Links are tested first because is_regular_file follows them: a link to a file would
        // otherwise be listed as the file.
        if (entry.is_symlink())
            facts = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            facts = std::to_string(entry.file_size()) + " bytes, changed " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        else
            facts = "folder or special";
        tree[fs::relative(entry.path(), root).string()] = facts;
    }
    return tree;
}

// Makes the test's folder the working folder, where a relative path would land.
struct WorkingFolder {
    explicit WorkingFolder(const fs::path& folder) : previous(fs::current_path(unknown)) { fs::current_path(folder); }
    // Uses the overload that reports an error instead of throwing, since an exception leaving a
    // destructor ends the program.
    ~WorkingFolder() {
        if (!unknown)
            fs::current_path(previous, unknown);
    }
    // Must stay above previous: members are initialised in declaration order, and the initialiser
    // of previous writes its error here.
    std::error_code unknown;
    fs::path previous;
};

struct HostileCase {
    std::string tool;
    JSONValue::Object arguments;
    std::string answerStart;
};

TEST(ProjectToolsHostileInput, IsRefusedWithNothingWrittenAnywhere) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder / "host");
    const ProjectBundle bundle = test::makeProject(folder.path(), 4, test::touchLog({{1, 1.1}}, 4));
    const ProjectBundle linked = test::makeProject(folder.path(), 4, {}, "Linked");
    fs::create_directory(folder / "outside");
    fs::create_directory_symlink(folder / "outside", linked.musicFolder());
    test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=330:duration=1", "-c:a", "aac", (folder / "song.m4a").string()});
    test::makeMovie(folder / "movie.mp4", 0.5, 30, "libx264", false);
    // Opening a pipe for reading blocks until a writer comes, and the test starts none, so a tool
    // that simply opened it would leave its call without an answer.
    ASSERT_EQ(::mkfifo((folder / "pipe.m4a").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.mp4").c_str(), 0600), 0);
    // Makes Demo.mirovan, song.m4a and movie.mp4 exist as relative paths, so those cases are
    // refused for the form of the path and not for a missing file.
    const WorkingFolder working(folder.path());
    ASSERT_TRUE(fs::is_symlink(linked.musicFolder()));

    const std::string project = bundle.url().string();
    const std::string movie = (folder / "movie.mp4").string();
    const std::string noProject = "No project. Record one or pass project_path.";
    // The first huge limit is the largest signed 64-bit number: it is read as a size and refused
    // as too large. The second does not fit 64 bits and gets the answer about the target's form.
    const std::vector<HostileCase> cases = {
        {"polish", {{"project_path", "Demo.mirovan"}}, noProject},
        {"set_look", {{"project_path", project + "/.."}, {"shadow", 0.0}}, noProject},
        {"set_look", {{"project_path", project + "/recording/.."}, {"shadow", 0.0}}, noProject},
        {"export", {{"project_path", "./Demo.mirovan"}}, "No project to export. Record one or pass project_path."},
        {"add_music", {{"project_path", project}, {"file_path", "song.m4a"}}, "file_path must point to an existing"},
        {"add_music", {{"project_path", project}, {"file_path", (folder / "pipe.m4a").string()}},
         "file_path must point to an existing"},
        {"add_music", {{"project_path", linked.url().string()}, {"file_path", (folder / "song.m4a").string()}},
         "Could not add music: "},
        {"compress", {{"video_path", "movie.mp4"}, {"target", "25mb"}}, "No video at video_path."},
        {"compress", {{"video_path", movie}, {"target", "9223372036854775807mb"}}, "target must be a limit of at most"},
        {"compress", {{"video_path", movie}, {"target", "99999999999999999999mb"}}, "target must be half, sharing"},
        {"compress", {{"video_path", (folder / "pipe.mp4").string()}, {"target", "half"}}, "Compression failed: "},
        {"import_video", {{"video_path", "movie.mp4"}}, "No video at video_path."},
        {"import_video", {{"video_path", (folder / "pipe.mp4").string()}}, "Import failed: "},
    };
    for (const HostileCase& hostile : cases) {
        // Taken anew for each case, so a stray write is reported only against the call that made
        // it.
        const auto before = treeOf(folder.path());
        const MCPToolResult answer = tools.call(hostile.tool, JSONValue(hostile.arguments));
        EXPECT_TRUE(answer.isError) << hostile.tool << ": " << answer.joinedText();
        EXPECT_TRUE(answer.joinedText().starts_with(hostile.answerStart)) << hostile.tool << ": " << answer.joinedText();
        EXPECT_EQ(treeOf(folder.path()), before) << hostile.tool << " " << JSONValue(hostile.arguments).serialized();
    }
}

}  // namespace
}  // namespace mirovan
