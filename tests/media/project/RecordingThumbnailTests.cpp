/*
 * Checks the thumbnail made from a recorded bundle, both its size and colour and the cases where
 * there must be none. Each test records a real one-second clip, then replaces only the segment
 * list and asks again, so a changed answer comes from the list and not from the movie.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "media/project/RecordingThumbnail.h"
#include "media/project/RecordedProject.h"

namespace mirovan {
namespace {

struct RecordingThumbnailTest : ::testing::Test {
    // The folder member is initialised before this body runs, although it is declared further
    // down.
    RecordingThumbnailTest() { std::filesystem::create_directories(folder); }
    ~RecordingThumbnailTest() override { std::filesystem::remove_all(folder); }

    // Replaces the list that makeRecordedProject wrote and leaves the movie in place. The stream
    // closes within the statement, so the next read sees the full text.
    void writeSegmentList(const ProjectBundle& bundle, const std::string& text) {
        std::ofstream(bundle.recordingFolder() / "segments.json", std::ios::trunc) << text;
    }

    // The process id keeps test processes that run side by side out of each other's folder, which
    // the destructor deletes.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mirovan-thumbnail-" + std::to_string(::getpid()));
};

TEST_F(RecordingThumbnailTest, TheMiddleOfTheFirstSegmentFittedIntoTheSize) {
    const ProjectBundle bundle = test::makeRecordedProject(folder, "clip", 1, false);
    const auto image = recordingThumbnail(bundle, {520, 320});
    ASSERT_TRUE(image);
    // 320 x 640 into 520 x 320: the height allows a factor of 0.5 and the width 1.625, so the
    // smaller one gives 160 x 320.
    EXPECT_EQ(image->size(), QSize(160, 320));
    const QColor middle = image->pixelColor(80, 160);
    // The tolerance absorbs the rounding of the YUV conversion and the lossy encoding.
    EXPECT_NEAR(middle.red(), test::kRecordedColour.red(), 6);
    EXPECT_NEAR(middle.green(), test::kRecordedColour.green(), 6);
    EXPECT_NEAR(middle.blue(), test::kRecordedColour.blue(), 6);

    // Stored times beyond the movie still give a picture.
    writeSegmentList(bundle, R"([{"file":"video-0.mov","start":0,"end":500,"width":320,"height":640}])");
    EXPECT_TRUE(recordingThumbnail(bundle, {520, 320}));
}

TEST_F(RecordingThumbnailTest, NothingWithoutAReadableSegmentInsideTheBundle) {
    const ProjectBundle bundle = test::makeRecordedProject(folder, "clip", 1, false);
    // This list is well formed and names the movie that the bundle does hold, so the link is the
    // only reason left to refuse it.
    std::ofstream(folder / "outside.json")
        << R"([{"file":"video-0.mov","start":0,"end":1,"width":320,"height":640}])";
    const std::pair<const char*, std::string> cases[] = {
        {"an empty list", "[]"},
        {"no JSON", "not json"},
        {"a name leading out", R"([{"file":"../clip.mirovan/recording/video-0.mov","start":0,"end":1,"width":320,"height":640}])"},
        {"a missing movie", R"([{"file":"video-9.mov","start":0,"end":1,"width":320,"height":640}])"},
    };
    for (const auto& [what, text] : cases) {
        writeSegmentList(bundle, text);
        EXPECT_FALSE(recordingThumbnail(bundle, {520, 320})) << what;
    }
    // The list as a link to a file elsewhere is not read.
    std::filesystem::remove(bundle.recordingFolder() / "segments.json");
    // create_symlink throws if the name is taken, hence the removal before it.
    std::filesystem::create_symlink(folder / "outside.json", bundle.recordingFolder() / "segments.json");
    EXPECT_FALSE(recordingThumbnail(bundle, {520, 320}));
    // Removes the link and not its target, which leaves a bundle with no list at all.
    std::filesystem::remove(bundle.recordingFolder() / "segments.json");
    EXPECT_FALSE(recordingThumbnail(bundle, {520, 320}));
}

}  // namespace
}  // namespace mirovan
