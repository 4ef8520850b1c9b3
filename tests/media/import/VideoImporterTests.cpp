#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "media/MediaTestSupport.h"
#include "media/import/ImportedVideo.h"
#include "media/import/PatchedMovie.h"
#include "media/import/VideoImportError.h"
#include "media/import/VideoImporter.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/ProjectEdits.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

using test::claimDuration;
using test::putBigEndian;
using test::readBytes;
using test::spreadFrames;
using test::writeBytes;

// A raw grey movie whose sample description claims a picture of width x height: the
// frames stored are 32 x 32, so none decodes.
void makeClaimedPicture(const std::filesystem::path& file, int width, int height) {
    test::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=32x32:rate=10:duration=1", "-c:v", "rawvideo", "-pix_fmt",
                  "gray", file.string()});
    std::string bytes = readBytes(file);
    const size_t entry = bytes.find("raw ");
    ASSERT_NE(entry, std::string::npos);
    putBigEndian(bytes, entry + 28, static_cast<uint64_t>(width), 2);
    putBigEndian(bytes, entry + 30, static_cast<uint64_t>(height), 2);
    writeBytes(file, bytes);
}

struct ImportRun {
    static Task<void> import(VideoImporter* importer, ImportedVideo video, std::filesystem::path folder,
                             std::optional<ProjectBundle>* bundle) {
        *bundle = co_await importer->importVideo(std::move(video), {std::nullopt, true}, std::move(folder));
    }
};

TEST(ImportedVideoTest, ContainersTheReadersRefuseAndSoundOnlyFilesHaveNoVideo) {
    test::TemporaryFolder folder;
    test::makeMovie(folder / "phone.mkv", 0.5, 10);
    test::ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", "-c:a", "aac", (folder / "sound.mp4").string()});
    for (const char* name : {"phone.mkv", "sound.mp4"}) {
        try {
            ImportedVideo::load(folder / name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const VideoImportError& error) {
            EXPECT_EQ(error.kind(), VideoImportError::Kind::noVideo);
            EXPECT_STREQ(error.what(), "This file has no video Mirovan can read.");
        }
    }
    EXPECT_THROW(ImportedVideo::load(folder / "missing.mp4"), std::exception);
}

TEST(VideoImporterTest, ImportsAnMp4WithSoundAsANewBundle) {
    test::TemporaryFolder folder;
    const auto source = folder / "Demo.MP4";
    test::makeMovie(source, 1.0, 30);
    const ImportedVideo video = ImportedVideo::load(source);
    EXPECT_EQ(video.size, (Size{320, 640}));
    EXPECT_NEAR(video.duration, 1.0, 0.05);
    EXPECT_NEAR(video.frameRate, 30, 1e-9);
    EXPECT_TRUE(video.hasAudio);
    ASSERT_TRUE(video.thumbnail);
    EXPECT_EQ(video.thumbnail->size(), QSize(320, 640));

    // A bundle of that name exists already and must stay untouched.
    const auto projects = folder / "projects";
    std::filesystem::create_directories(projects / "Demo.mirovan");
    ManualExecutor main;
    ThreadPool background(1, "Import.Tests");
    DeviceFrameService frames{main, main, {}, SkinMaskStore({})};
    // Appearance() rather than Appearance{}: GCC 12 wrongly warns that the aggregate form
    // may destroy an unset member.
    VideoImporter importer{frames, Appearance(), background};
    std::optional<ProjectBundle> bundle;
    struct Run {
        static Task<void> import(VideoImporter* importer, ImportedVideo video, std::filesystem::path folder,
                                 std::optional<ProjectBundle>* bundle) {
            *bundle = co_await importer->importVideo(std::move(video), {std::nullopt, true}, std::move(folder));
        }
    };
    auto handle = spawn(main, Run::import(&importer, video, projects, &bundle));
    ASSERT_TRUE(main.runUntil([&] { return handle.isDone(); }, std::chrono::seconds(120)));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->url(), projects / "Demo 2.mirovan");
    EXPECT_TRUE(std::filesystem::is_empty(projects / "Demo.mirovan"));
    EXPECT_EQ(std::filesystem::file_size(bundle->recordingFolder() / "display-0.mp4"), std::filesystem::file_size(source));

    const ProjectContent content = ProjectContent::load(*bundle);
    ASSERT_EQ(content.segments.size(), 1u);
    EXPECT_EQ(content.segments[0].file, "display-0.mp4");
    EXPECT_EQ(content.segments[0].width, 320);
    EXPECT_EQ(content.segments[0].height, 640);
    ASSERT_TRUE(content.audio);
    EXPECT_EQ(content.audio->sampleRate, 48000);
    EXPECT_EQ(content.audio->channels, 2);
    EXPECT_NEAR(static_cast<double>(content.audio->frames), 48000, 48000 * 0.05);
    EXPECT_EQ(std::filesystem::file_size(bundle->recordingFolder() / "audio.pcm"),
              static_cast<uintmax_t>(content.audio->frames * 4));
    EXPECT_TRUE(content.log.samples.empty());
    EXPECT_EQ(content.meta.source, ProjectSource::imported);
    EXPECT_FALSE(content.meta.isIPhone);
    EXPECT_EQ(content.meta.videoSize, (Size{320, 640}));
    EXPECT_EQ(content.meta.placement.stage, (Size{1280, 720}));
    const ProjectEdits edits = ProjectBundle::readEdits(bundle->editsFile());
    ASSERT_EQ(edits.slices.size(), 1u);
    EXPECT_NEAR(edits.slices[0].end, video.duration, 1e-9);
    EXPECT_EQ(edits.cameraMode, CameraMode::zoomBlocks);

    // A source gone before the copy fails the import and leaves no bundle of its own.
    std::filesystem::remove(source);
    std::optional<ProjectBundle> none;
    auto failing = spawn(main, Run::import(&importer, video, projects, &none));
    ASSERT_TRUE(main.runUntil([&] { return failing.isDone(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(none);
    EXPECT_FALSE(std::filesystem::exists(projects / "Demo 3.mirovan"));
    EXPECT_TRUE(std::filesystem::exists(projects / "Demo.mirovan"));
    EXPECT_TRUE(std::filesystem::exists(projects / "Demo 2.mirovan"));
}

// A pipe would block the reader, a device never ends, and neither they nor an empty
// file hold a recording: each is refused for what it is.
TEST(ImportedVideoTest, FilesThatHoldNoRecordingAreRefusedForWhatTheyAre) {
    test::TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.mp4").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.mp4");
    std::ofstream(folder / "empty.mp4").close();
    std::filesystem::create_directory(folder / "folder.mov");
    const struct {
        const char* name;
        VideoImportError::Kind kind;
        const char* text;
    } files[] = {
        {"pipe.mp4", VideoImportError::Kind::notRegularFile,
         "This is not a regular file (it is a pipe, a device or a folder), so it holds no video Mirovan can read."},
        {"zero.mp4", VideoImportError::Kind::notRegularFile, nullptr},
        {"folder.mov", VideoImportError::Kind::notRegularFile, nullptr},
        {"empty.mp4", VideoImportError::Kind::empty, "This file is empty, so it holds no video Mirovan can read."},
    };
    for (const auto& file : files) {
        try {
            ImportedVideo::load(folder / file.name);
            ADD_FAILURE() << file.name << " was accepted";
        } catch (const VideoImportError& error) {
            EXPECT_EQ(error.kind(), file.kind) << file.name;
            if (file.text) {
                EXPECT_STREQ(error.what(), file.text);
            }
        }
    }
}

// Frames seconds apart are a slide show, whatever duration the header claims; a screen
// that stood still for seconds between busy stretches is a recording like any other.
TEST(ImportedVideoTest, FramesSecondsApartAreNoScreenRecordingButAStillScreenIs) {
    test::TemporaryFolder folder;
    // With a key frame every second, and with ffmpeg's own key frames (the movie's edit
    // of 10 s then holds a single frame).
    const struct {
        const char* keyFrames;
        double claimed;  // 0: the header's 10 s
    } cases[] = {{"30", 0}, {"30", 23.0 * 3600}, {"250", 23.0 * 3600}};
    for (const auto& sparseCase : cases) {
        const auto sparse = folder / "Sparse.mp4";
        test::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=270x600:rate=30:duration=10", "-c:v", "libx264", "-preset",
                      "ultrafast", "-g", sparseCase.keyFrames, "-pix_fmt", "yuv420p", sparse.string()});
        spreadFrames(sparse);
        if (sparseCase.claimed > 0)
            claimDuration(sparse, sparseCase.claimed);
        const std::string label = std::string("key frames every ") + sparseCase.keyFrames + ", claiming " +
                                  std::to_string(sparseCase.claimed) + " s";
        try {
            ImportedVideo::load(sparse);
            ADD_FAILURE() << "frames 512 s apart were accepted: " << label;
        } catch (const VideoImportError& error) {
            EXPECT_EQ(error.kind(), VideoImportError::Kind::tooFewPictures) << label;
            EXPECT_STREQ(error.what(),
                         "This video shows a new picture less than once a second, so it is no screen "
                         "recording Mirovan can edit.");
        }
    }
    // 2 s of frames, the screen still for 5 s (no frames stored), 2 s of frames again.
    const auto still = folder / "Still.mp4";
    test::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=270x600:rate=30:duration=9", "-vf",
                  "select='not(between(t,2,7))'", "-fps_mode", "vfr", "-c:v", "libx264", "-preset", "ultrafast",
                  "-pix_fmt", "yuv420p", still.string()});
    const ImportedVideo video = ImportedVideo::load(still);
    EXPECT_NEAR(video.duration, 9.0, 0.2);
}

// No picture to show, or one no phone makes, is refused before anything decodes it.
TEST(ImportedVideoTest, PicturesOfNoOrImplausibleSizeHaveNoVideo) {
    test::TemporaryFolder folder;
    const struct {
        const char* name;
        int width, height;
    } claims[] = {{"none.mov", 0, 0}, {"line.mov", 65535, 1}, {"huge.mov", 16000, 16000}};
    for (const auto& claim : claims) {
        makeClaimedPicture(folder / claim.name, claim.width, claim.height);
        try {
            ImportedVideo::load(folder / claim.name);
            ADD_FAILURE() << claim.name << " was accepted";
        } catch (const VideoImportError& error) {
            EXPECT_EQ(error.kind(), VideoImportError::Kind::noVideo) << claim.name;
        }
    }
    // The same movie with its true size imports.
    makeClaimedPicture(folder / "true.mov", 32, 32);
    EXPECT_EQ(ImportedVideo::load(folder / "true.mov").size, (Size{32, 32}));
}

// A header may claim hours, days or years; the import keeps what the file holds, so
// the sampler looks at one second of frames and the edit ends there.
TEST(VideoImporterTest, DurationIsBoundByTheSamplesTheFileHolds) {
    test::TemporaryFolder folder;
    ManualExecutor main;
    ThreadPool background(1, "Import.Tests");
    DeviceFrameService frames{main, main, {}, SkinMaskStore({})};
    VideoImporter importer{frames, Appearance(), background};
    for (const double claimed : {30.0 * 3600, 49.0 * 86400, 4294967.0, 136.0 * 365 * 86400}) {
        const auto source = folder / "Claimed.mp4";
        test::makeMovie(source, 1.0, 30);
        claimDuration(source, claimed);
        const ImportedVideo video = ImportedVideo::load(source);
        EXPECT_NEAR(video.duration, 1.0, 0.1) << claimed;
        std::optional<ProjectBundle> bundle;
        auto handle = spawn(main, ImportRun::import(&importer, video, folder / "projects", &bundle));
        ASSERT_TRUE(main.runUntil([&] { return handle.isDone(); }, std::chrono::seconds(60))) << claimed;
        ASSERT_TRUE(bundle);
        EXPECT_NEAR(ProjectBundle::readEdits(bundle->editsFile()).slices.at(0).end, 1.0, 0.1);
        std::filesystem::remove_all(bundle->url());
    }
}

// A recording reached through a link is read through the link's target by every step:
// its sound is extracted and its zooms are suggested as for the file itself.
TEST(VideoImporterTest, RecordingBehindALinkImportsAsTheFileItself) {
    test::TemporaryFolder folder;
    const auto real = folder / "real" / "Moving.mp4";
    std::filesystem::create_directories(real.parent_path());
    // A still screen with one small busy corner, where a zoom is suggested.
    test::ffmpeg({"-f", "lavfi", "-i", "color=c=black:size=320x640:rate=30:duration=4", "-f", "lavfi", "-i",
                  "testsrc2=size=80x80:rate=30:duration=4", "-f", "lavfi", "-i", "sine=duration=4",
                  "-filter_complex", "[0][1]overlay=40:400", "-c:a", "aac", "-c:v", "libx264", "-preset",
                  "ultrafast", "-pix_fmt", "yuv420p", real.string()});
    std::filesystem::create_directories(folder / "links");
    std::filesystem::create_symlink(real, folder / "links" / "Moving.mp4");
    ManualExecutor main;
    ThreadPool background(1, "Import.Tests");
    DeviceFrameService frames{main, main, {}, SkinMaskStore({})};
    VideoImporter importer{frames, Appearance(), background};
    std::vector<ProjectEdits> edits;
    for (const auto& source : {real, folder / "links" / "Moving.mp4"}) {
        std::optional<ProjectBundle> bundle;
        auto handle = spawn(main, ImportRun::import(&importer, ImportedVideo::load(source), folder / "projects", &bundle));
        ASSERT_TRUE(main.runUntil([&] { return handle.isDone(); }, std::chrono::seconds(120)));
        ASSERT_TRUE(bundle) << source;
        EXPECT_TRUE(ProjectContent::load(*bundle).audio) << source;
        edits.push_back(ProjectBundle::readEdits(bundle->editsFile()));
    }
    EXPECT_FALSE(edits[0].zooms.empty());
    EXPECT_EQ(edits[1].zooms.size(), edits[0].zooms.size());
}

// A stop request during the import removes what it made and ends with CancelledError.
TEST(VideoImporterTest, StoppedImportLeavesNoBundle) {
    test::TemporaryFolder folder;
    const auto source = folder / "Long.mp4";
    test::makeMovie(source, 1.0, 30);
    const ImportedVideo video = ImportedVideo::load(source);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(VideoImporter::writeBundle(video, {std::nullopt, true}, folder / "projects", Appearance(),
                                            PhonePlacement{}, stop.get_token()),
                 CancelledError);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "projects"));
}

}  // namespace
}  // namespace mirovan
