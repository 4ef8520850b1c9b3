/*
 * Exercises ProjectBundle against a real temporary folder: what it writes, which names it resolves
 * and what it refuses. The fixture gives each test a bundle path with nothing created at it, so a
 * test has to call createRecordingDirectory before writing segments. Results are compared with the
 * bytes on disk as well as decoded, which catches a writer and a reader that agree on a bad
 * format. Names returned by importMusic and writeSmartMask are looked up inside the bundle again
 * to find the stored copy.
 */
#include "media/project/ProjectBundle.h"
#include "media/project/AudioFileDecoder.h"
#include "media/project/MediaError.h"
#include "media/project/MediaInput.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/ProjectEdits.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"

namespace mirovan {
namespace {

// Yields an empty string when the file can't be opened, so a missing file shows up as a failed
// comparison and not as an exception.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

class ProjectBundleTest : public ::testing::Test {
protected:
    // Has to stay declared before `bundle`, whose path is built from it.
    test::TemporaryFolder folder;
    ProjectBundle bundle{folder / "Recording 2026-01-02 at 10.11.12.mirovan"};
    VideoSegment segment{"video-0.mov", 0, 1.5, 320, 640};
};

TEST_F(ProjectBundleTest, WritesTheLayoutAsSortedCompactJson) {
    EXPECT_ANY_THROW(bundle.writeSegments({segment}));  // no "recording" folder yet
    bundle.createRecordingDirectory();
    bundle.createRecordingDirectory();  // already there: no error

    bundle.writeSegments({segment});
    bundle.writeWebcamSegments({VideoSegment{"webcam-0.mov", 0.5, 1.5, 640, 480}});
    bundle.writeLog(RecordingLog{});
    // The second argument picks the document: "audio" goes to audio.json, "voice" to voice.json.
    bundle.writeTrackInfo(AudioTrackInfo{"audio.pcm", 0.25, 48000, 2, 48000}, "audio");
    bundle.writeTrackInfo(AudioTrackInfo{"voice.pcm", 0.0, 48000, 1, 24000}, "voice");
    ProjectBundle::writeEdits(ProjectEdits{}, bundle.editsFile());

    const auto recording = bundle.url() / "recording";
    EXPECT_EQ(readText(recording / "segments.json"),
              R"([{"end":1.5,"file":"video-0.mov","height":640,"start":0,"width":320}])");
    EXPECT_EQ(readText(recording / "audio.json"),
              R"({"channels":2,"file":"audio.pcm","frames":48000,"sampleRate":48000,"start":0.25})");
    for (const char* name : {"webcam.json", "events.json", "voice.json"})
        EXPECT_TRUE(std::filesystem::is_regular_file(recording / name)) << name;
    const std::string edits = readText(bundle.url() / "project.json");
    EXPECT_EQ(edits, writeJson(parseJson(edits)));  // already sorted and compact
    EXPECT_EQ(decodeJson<ProjectEdits>(parseJson(edits)), ProjectEdits{});
}

TEST_F(ProjectBundleTest, RewritesReplaceAndFailedWritesKeepTheOldFile) {
    bundle.createRecordingDirectory();
    bundle.writeSegments({segment});
    VideoSegment second{"video-1.mov", 2, 3, 320, 640};
    bundle.writeSegments({second});
    const auto file = bundle.url() / "recording" / "segments.json";
    EXPECT_EQ(decodeJson<std::vector<VideoSegment>>(parseJson(readText(file))), std::vector{second});

    VideoSegment broken = second;
    // JSON has no notation for NaN, so encoding fails. The file must still hold `second`
    // afterwards, which rules out emptying it before the new text is ready.
    broken.end = std::nan("");
    EXPECT_ANY_THROW(bundle.writeSegments({broken}));
    EXPECT_EQ(decodeJson<std::vector<VideoSegment>>(parseJson(readText(file))), std::vector{second});
}

TEST_F(ProjectBundleTest, OnlyPlainNamesResolveInsideTheBundle) {
    EXPECT_EQ(bundle.recordingFile("video-0.mov").full(), bundle.url() / "recording" / "video-0.mov");
    // The two lookups refuse differently: recordingFile throws, while musicURL returns an empty
    // optional that a caller has to test before dereferencing.
    for (const char* name : {"", ".", "..", "../meta.json", "sub/video.mov", "/etc/passwd"}) {
        EXPECT_THROW(bundle.recordingFile(name), BundlePathError) << name;
        EXPECT_FALSE(bundle.musicURL(name)) << name;
    }
    EXPECT_EQ(bundle.musicURL("0A1B2C3D-song.mp3")->full(), bundle.url() / "music" / "0A1B2C3D-song.mp3");
}

TEST_F(ProjectBundleTest, ImportsMusicUnderFreshNames) {
    const auto song = folder / "song.mp3";
    std::ofstream(song) << "not really music";
    const std::string first = bundle.importMusic(song);
    const std::string second = bundle.importMusic(song);
    EXPECT_NE(first, second);
    for (const auto& name : {first, second}) {
        // An eight-character prefix, a dash and the eight characters of "song.mp3" make 17. The
        // length is asserted because substr(8) throws on a shorter string.
        ASSERT_EQ(name.size(), 8u + 1 + 8);
        EXPECT_EQ(name.substr(8), "-song.mp3");
        EXPECT_EQ(readText(bundle.musicURL(name)->full()), "not really music");
    }
    // Only regular files are copied.
    const auto fifo = folder / "pipe.mp3";
    // A blocking open of a FIFO with no writer waits until one appears, so the import has to turn
    // it down without such an open for this test to end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_ANY_THROW(bundle.importMusic(fifo));
    EXPECT_ANY_THROW(bundle.importMusic(folder / "missing.mp3"));
}

TEST_F(ProjectBundleTest, ImportsASongPickedThroughALinkAndShortensNamesTooLongForThePrefix) {
    std::filesystem::create_directories(folder / "library");
    std::ofstream(folder / "library" / "a1b2.mp3") << "linked music";
    std::filesystem::create_symlink(folder / "library" / "a1b2.mp3", folder / "Song.mp3");
    // The stored name comes from the link, "Song.mp3", and the content from the file it leads to,
    // "a1b2.mp3".
    const std::string linked = bundle.importMusic(folder / "Song.mp3");
    EXPECT_EQ(linked.substr(8), "-Song.mp3");
    EXPECT_EQ(readText(bundle.musicURL(linked)->full()), "linked music");
    EXPECT_FALSE(std::filesystem::is_symlink(bundle.musicFolder() / linked));

    // A file name can take 255 bytes, and prefix and dash use 9, leaving 246 for the original. At
    // 247 bytes one letter goes and the extension stays. The last case must not split a character:
    // 242 bytes are left before ".mp3", "x" and 120 two-byte letters take 241, and one more letter
    // would end at 243.
    const struct {
        std::string name;
        std::string storedEnd;
    } cases[] = {
        {std::string(246 - 4, 'a') + ".mp3", std::string(242, 'a') + ".mp3"},  // fits exactly
        {std::string(247 - 4, 'a') + ".mp3", std::string(242, 'a') + ".mp3"},
        {std::string(255 - 5, 'b') + ".flac", std::string(241, 'b') + ".flac"},
        {"x" + repeated("\xc3\xa9", 125) + ".mp3", "x" + repeated("\xc3\xa9", 120) + ".mp3"},  // é: 2 bytes
    };
    for (const auto& test : cases) {
        const auto source = folder / test.name;
        std::ofstream(source) << "song";
        const std::string stored = bundle.importMusic(source);
        EXPECT_LE(stored.size(), 255u);
        EXPECT_EQ(stored.substr(9), test.storedEnd) << test.name.size();
        EXPECT_EQ(readText(bundle.musicURL(stored)->full()), "song");
    }
}

TEST_F(ProjectBundleTest, ALinkedFolderInsideTheBundleIsNeitherReadNorWritten) {
    // A bundle made elsewhere whose folders lead to a private folder of the user's.
    const auto outside = folder / "private";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "audio.pcm") << "private bytes";
    // Well-formed and naming a file that exists, so a load that followed the link would find
    // something to decode.
    std::ofstream(outside / "segments.json") << R"([{"end":1,"file":"audio.pcm","height":2,"start":0,"width":2}])";
    std::filesystem::create_directories(bundle.url());
    ProjectBundle::writeMeta(ProjectMeta{}, bundle.metaFile());
    for (const char* name : {"recording", "music", "masks"})
        std::filesystem::create_directory_symlink(outside, bundle.url() / name);

    EXPECT_ANY_THROW(ProjectContent::load(bundle));
    EXPECT_THROW(openRegularFileForReading(bundle.recordingFile("audio.pcm")), MediaError);
    EXPECT_THROW(MediaInput(bundle.recordingFile("segments.json")), MediaError);
    EXPECT_FALSE(AudioFileDecoder::decode(*bundle.musicURL("audio.pcm"), false, 48000));
    // Building a path opens nothing, so it still works here; the refusals above come when a path
    // is opened.
    EXPECT_TRUE(bundle.segmentFiles({segment})[0].path == bundle.recordingFile("video-0.mov"));

    // Each writer has to fail without leaving anything at the far end of the link, temporary files
    // included, which the listing below confirms.
    EXPECT_ANY_THROW(bundle.createRecordingDirectory());
    EXPECT_ANY_THROW(bundle.writeSegments({segment}));
    EXPECT_ANY_THROW(bundle.writeLog(RecordingLog{}));
    EXPECT_ANY_THROW(bundle.writeTrackInfo(AudioTrackInfo{"audio.pcm", 0, 48000, 2, 1}, "audio"));
    EXPECT_ANY_THROW(bundle.writeSmartMask("frames"));
    std::ofstream(folder / "song.mp3") << "music";
    EXPECT_ANY_THROW(bundle.importMusic(folder / "song.mp3"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(outside))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"audio.pcm", "segments.json"}));
    EXPECT_EQ(readText(outside / "audio.pcm"), "private bytes");
}

TEST_F(ProjectBundleTest, WritesSmartMasksUnderNewNames) {
    // No folder is made first, so writeSmartMask has to create "masks" itself. The name is a stem
    // of 36 characters, the length of a UUID in text form, and the ten of ".smartmask".
    const std::string name = bundle.writeSmartMask("frames");
    ASSERT_EQ(name.size(), 36u + 10);
    EXPECT_EQ(name.substr(36), ".smartmask");
    EXPECT_EQ(readText(bundle.url() / "masks" / name), "frames");
    // The name doesn't follow from the content: the same bytes stored twice give two files.
    EXPECT_NE(bundle.writeSmartMask("frames"), name);
}

}  // namespace
}  // namespace mirovan
