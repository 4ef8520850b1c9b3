/*
 * Runs music_grid, music_prompt and add_music on a 20 second project. For add_music the tests
 * follow the order of its work: the file is checked, the edits are read, the song is copied into
 * the bundle's music folder, and the edits are stored with the new track. A failure at any of
 * these steps must leave no copy behind, so the tests count the files in the music folder as well
 * as reading the answer.
 */
#include "agent/tools/project/MusicTools.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "platform/core/UniqueFd.h"

namespace mirovan {
namespace {

struct MusicToolsTest : ::testing::Test {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools{folder.path()};
    ProjectBundle bundle = test::makeProject(folder.path(), 20, test::touchLog({{2, 2.1}, {15, 15.1}}, 20));
    std::string path = R"("project_path":")" + bundle.url().string() + R"(")";

    // The file name goes into the JSON without escaping, so the names used here must not need any.
    MCPToolResult add(const std::filesystem::path& file) {
        return tools.call("add_music", "{" + path + R"(,"file_path":")" + file.string() + "\"}");
    }
    // With an error code, directory_iterator gives an empty range for a folder that doesn't exist
    // instead of throwing, so a project without a music folder yields an empty list.
    std::vector<std::filesystem::path> musicFiles() const {
        std::vector<std::filesystem::path> files;
        std::error_code none;
        for (const auto& entry : std::filesystem::directory_iterator(bundle.musicFolder(), none))
            files.push_back(entry.path());
        return files;
    }
};

TEST_F(MusicToolsTest, TheGridRefusesADropOutsideTheEditAndTheBriefsReadTheProject) {
    // Both ends are excluded: 0 and the full length of 20 s are refused like a negative time.
    for (const char* drop : {"0", "-1", "20"})
        EXPECT_EQ(tools.call("music_grid", "{" + path + R"(,"drop":)" + drop + "}").joinedText(),
                  "drop must be inside the edit, between 0 and 20.0 s.")
            << drop;
    // A drop given as a string is not refused; the call still answers with a grid.
    const MCPToolResult grid = tools.call("music_grid", "{" + path + R"(,"drop":"5"})");
    EXPECT_TRUE(grid.joinedText().starts_with("Musical grid for this 20.0 s edit.")) << grid.joinedText();
    EXPECT_FALSE(tools.call("music_prompt", "{" + path + "}").isError);
    EXPECT_EQ(tools.call("music_grid").joinedText(), "No project. Record one or pass project_path.");
}

TEST_F(MusicToolsTest, AddsACopyAsTheTrackAndChecksTheFileFirst) {
    // Case is ignored, but the dot is needed: "m4a" is a bare name without an extension.
    EXPECT_TRUE(isMusicFileExtension("a.M4A"));
    EXPECT_TRUE(isMusicFileExtension("a.flac"));
    EXPECT_FALSE(isMusicFileExtension("a.ogg"));
    EXPECT_FALSE(isMusicFileExtension("m4a"));

    const auto song = folder / "Song.M4A";
    test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac", "-f", "mp4", song.string()});
    std::ofstream(folder / "tune.ogg") << "x";
    // This name has a refused extension too, so the answer shows that the file's existence is
    // checked before its extension.
    EXPECT_EQ(add(folder / "missing.ogg").joinedText(), "file_path must point to an existing audio file.");
    EXPECT_EQ(add(folder / "tune.ogg").joinedText(), "Use .m4a, .mp3, .wav or .aiff.");
    // The name alone makes no song: a file that holds no sound is refused, nothing copied.
    // A file that is there but holds no music is refused for what it is.
    std::ofstream(folder / "notes.m4a") << "Buy milk.\nCall the studio.\n";
    // Under its .m4a name this is a real media file without sound, unlike notes.m4a, which is
    // plain text.
    const auto movie = folder / "silent.mp4";
    test::makeMovie(movie, 0.3, 30, "libx264", false);
    std::filesystem::copy_file(movie, folder / "silent.m4a");
    // Opening a pipe for reading normally blocks until something writes to it, and /dev/zero has
    // no end, so the kind of file must be known before its content is read. The link also shows
    // that the target's kind counts, not the link's.
    ASSERT_EQ(::mkfifo((folder / "pipe.m4a").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.m4a");
    std::ofstream(folder / "empty.m4a").close();
    const std::string notRegular =
        "file_path must point to an existing audio file: this is not a regular file (it is a pipe, a device or a "
        "folder).";
    const std::string noSound = "file_path must point to an existing audio file: no sound in this file can be decoded.";
    const std::pair<const char*, std::string> refusals[] = {
        {"notes.m4a", noSound},
        {"silent.m4a", noSound},
        {"pipe.m4a", notRegular},
        {"zero.m4a", notRegular},
        {"empty.m4a", "file_path must point to an existing audio file: this file is empty."},
    };
    for (const auto& [name, text] : refusals)
        EXPECT_EQ(add(folder / name).joinedText(), text) << name;
    EXPECT_TRUE(musicFiles().empty());

    // With an editor open, the new track lands in the editor's edits as one undo step.
    auto& editor = tools.host.openEditorOn(bundle);
    EXPECT_EQ(add(song).joinedText(), "Added music to Demo.");
    ASSERT_TRUE(editor.edits.audio.music);
    const MusicTrack& track = *editor.edits.audio.music;
    // The title is the file name without its extension, while track.file is the bare name of the
    // copy inside the music folder.
    EXPECT_EQ(track.title, "Song");
    EXPECT_FALSE(track.ducks);
    EXPECT_DOUBLE_EQ(track.volume, 0.5);
    EXPECT_EQ(editor.undoSteps.size(), 1u);
    ASSERT_EQ(musicFiles().size(), 1u);
    EXPECT_EQ(musicFiles()[0].filename(), track.file);
    EXPECT_EQ(test::readFile(musicFiles()[0]), test::readFile(song));

    // Adding the same song again must pick a new file name, or the earlier copy would be
    // overwritten.
    EXPECT_EQ(add(song).joinedText(), "Added music to Demo.");
    EXPECT_EQ(musicFiles().size(), 2u) << "the earlier copy stays in the bundle";
}

TEST_F(MusicToolsTest, NothingIsCopiedWhenTheEditsCannotBeReadOrStored) {
    const auto song = folder / "song.wav";
    test::ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.2", song.string()});
    // Kept so that the document can be put back for the second half of the test.
    const std::string edits = test::readFile(bundle.editsFile().full());

    std::ofstream(bundle.editsFile().full()) << "{broken";
    EXPECT_TRUE(add(song).joinedText().starts_with("Could not add music: "));
    EXPECT_TRUE(musicFiles().empty()) << "the edits are read before anything is copied";

    // project.json cannot be replaced (the bundle's folder is immutable, the music folder
    // is not): the copy made for it is taken back.
    std::ofstream(bundle.editsFile().full()) << edits;
    // Made beforehand, because nothing can be added to the bundle's folder once it is immutable.
    std::filesystem::create_directory(bundle.musicFolder());
    UniqueFd folderFd(::open(bundle.url().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    // The current flags are read first and one bit is added, so the others survive. Setting this
    // bit takes a privilege on Linux, so the test is also skipped when run without it.
    if (::ioctl(folderFd.get(), FS_IOC_GETFLAGS, &flags) != 0 ||
        ::ioctl(folderFd.get(), FS_IOC_SETFLAGS, &(flags |= FS_IMMUTABLE_FL)) != 0)
        GTEST_SKIP() << "this file system has no immutable folders";
    const MCPToolResult refused = add(song);
    // The flag is cleared before the checks below, since entries of an immutable folder can't be
    // removed and the temporary folder has to be cleaned up.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(folderFd.get(), FS_IOC_SETFLAGS, &flags);
    EXPECT_TRUE(refused.joinedText().starts_with("Could not add music: ")) << refused.joinedText();
    EXPECT_TRUE(musicFiles().empty());
}

}  // namespace
}  // namespace mirovan
