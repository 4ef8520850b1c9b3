// A bundle whose documents claim a day over seconds of media opens as what the media hold,
// and the sound preview mixes only those seconds.
#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "media/LargestAllocation.h"
#include "media/project/ProjectAudioMixer.h"
#include "media/project/RecordedProject.h"
#include "media/project/UnreadableMovies.h"
#include "model/project/edit/EditTimeline.h"

namespace mirovan {
namespace {

using namespace editortest;

constexpr double kRecorded = 3;
constexpr double kDay = 24 * 60 * 60;

class EditorRecordedLengthTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open() {
        EditorServices services(main);
        services.workers = &main;
        services.mixer = &ProjectAudioMixer::mix;
        return EditorModel::open(bundle, services);
    }
    // The first mix, run here so that its allocations are seen.
    std::size_t firstMixLargestAllocation() {
        test::LargestAllocation largest;
        main.advance(Seconds(EditorAudio::kRebuildDelay + 0.05));
        main.runUntilIdle();
        return largest.bytes();
    }
    // meta.json, segments.json, audio.json and project.json all say a day was recorded.
    void claimADay() {
        ProjectMeta meta = ProjectContent::load(bundle).meta;
        meta.duration = kDay;
        ProjectBundle::writeMeta(meta, bundle.metaFile());
        bundle.writeSegments({VideoSegment{"video-0.mov", 0, kDay, 320, 640}});
        bundle.writeTrackInfo(AudioTrackInfo{"audio.pcm", 0, 48000, 2, int64_t(kDay * 48000)}, "audio");
        ProjectBundle::writeEdits(test::plainEdits(kDay), bundle.editsFile());
    }

    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", kRecorded, true);
};

TEST_F(EditorRecordedLengthTest, ARealRecordingOpensWithItsWholeCutAndItsWholeSound) {
    auto model = open();
    ASSERT_EQ(model->edits().slices.size(), 1u);
    EXPECT_EQ(model->edits().slices[0].start, 0);
    EXPECT_EQ(model->edits().slices[0].end, kRecorded);
    firstMixLargestAllocation();
    EXPECT_NEAR(double(model->audio()->samples()->size()), kRecorded * EditorAudio::kSampleRate, 2);
}

TEST_F(EditorRecordedLengthTest, ADayClaimedOverSecondsOfMediaOpensAsTheSecondsAndMixesOnlyThem) {
    claimADay();
    auto model = open();
    const double output = EditTimeline{model->edits().slices}.outputDuration();
    EXPECT_NEAR(output, kRecorded, 0.05);
    // A day at 24 kHz would ask for about 8 GB in one piece.
    EXPECT_LT(firstMixLargestAllocation(), std::size_t{16} << 20);
    EXPECT_GE(double(model->audio()->samples()->size()), kRecorded * EditorAudio::kSampleRate - 2);
    EXPECT_LE(double(model->audio()->samples()->size()), output * EditorAudio::kSampleRate + 2);
}

TEST_F(EditorRecordedLengthTest, WithoutAnEditDocumentTheFirstCutIsTheMediaToo) {
    claimADay();
    std::filesystem::remove(bundle.editsFile().full());
    auto model = open();
    ASSERT_EQ(model->edits().slices.size(), 1u);
    EXPECT_NEAR(model->edits().slices[0].end, kRecorded, 0.05);
    EXPECT_LT(firstMixLargestAllocation(), std::size_t{16} << 20);
}

// A movie that plays for less than the cut (a sync still running, say) opens as what it
// holds, with saving off: the longer cut on disk is still there when the rest comes back.
TEST_F(EditorRecordedLengthTest, ACutRunningPastAShortenedMovieIsOpenedWithinItAndNotWrittenOver) {
    ProjectEdits edits = test::plainEdits(kRecorded);
    edits.slices = test::twoSliceCut();
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    const std::string before = test::fileBytes(bundle.editsFile().full());
    const ProjectBundle shorter = test::makeRecordedProject(folder.path(), "Short", 0.5, true);
    for (const char* file : {"video-0.mov", "audio.pcm"})
        std::filesystem::copy_file(shorter.recordingFolder() / file, bundle.recordingFolder() / file,
                                   std::filesystem::copy_options::overwrite_existing);

    auto model = open();
    EXPECT_NEAR(EditTimeline{model->edits().slices}.outputDuration(), 0.5, 0.05);
    ASSERT_TRUE(model->saving().saveError().get());
    EXPECT_EQ(*model->saving().saveError().get(),
              "Changes can't be saved to Demo. Its cut runs past the end of the recording's movie, so project.json "
              "is left as it was.");
    model->editMotionBlur(true);
    const auto outcome = model->close(folder.path() / "Recovered");
    EXPECT_TRUE(outcome.closed);
    EXPECT_TRUE(outcome.recoveryCopy);
    EXPECT_EQ(test::fileBytes(bundle.editsFile().full()), before);
}

}  // namespace
}  // namespace mirovan
