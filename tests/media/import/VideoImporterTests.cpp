#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/import/ImportedVideo.h"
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

}  // namespace
}  // namespace mirovan
