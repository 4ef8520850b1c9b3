#include "media/project/ProjectBundle.h"
#include "model/project/edit/ProjectEdits.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"

namespace mirovan {
namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ProjectBundleTest : public ::testing::Test {
protected:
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
    broken.end = std::nan("");
    EXPECT_ANY_THROW(bundle.writeSegments({broken}));
    EXPECT_EQ(decodeJson<std::vector<VideoSegment>>(parseJson(readText(file))), std::vector{second});
}

TEST_F(ProjectBundleTest, OnlyPlainNamesResolveInsideTheBundle) {
    EXPECT_EQ(bundle.recordingFile("video-0.mov"), bundle.url() / "recording" / "video-0.mov");
    for (const char* name : {"", ".", "..", "../meta.json", "sub/video.mov", "/etc/passwd"}) {
        EXPECT_THROW(bundle.recordingFile(name), BundlePathError) << name;
        EXPECT_FALSE(bundle.musicURL(name)) << name;
    }
    EXPECT_EQ(bundle.musicURL("0A1B2C3D-song.mp3"), bundle.url() / "music" / "0A1B2C3D-song.mp3");
}

TEST_F(ProjectBundleTest, ImportsMusicUnderFreshNames) {
    const auto song = folder / "song.mp3";
    std::ofstream(song) << "not really music";
    const std::string first = bundle.importMusic(song);
    const std::string second = bundle.importMusic(song);
    EXPECT_NE(first, second);
    for (const auto& name : {first, second}) {
        ASSERT_EQ(name.size(), 8u + 1 + 8);
        EXPECT_EQ(name.substr(8), "-song.mp3");
        EXPECT_EQ(readText(*bundle.musicURL(name)), "not really music");
    }
    // Only regular files are copied.
    const auto fifo = folder / "pipe.mp3";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_ANY_THROW(bundle.importMusic(fifo));
    EXPECT_ANY_THROW(bundle.importMusic(folder / "missing.mp3"));
}

TEST_F(ProjectBundleTest, WritesSmartMasksUnderNewNames) {
    const std::string name = bundle.writeSmartMask("frames");
    ASSERT_EQ(name.size(), 36u + 10);
    EXPECT_EQ(name.substr(36), ".smartmask");
    EXPECT_EQ(readText(bundle.url() / "masks" / name), "frames");
    EXPECT_NE(bundle.writeSmartMask("frames"), name);
}

}  // namespace
}  // namespace mirovan
