// The recording's length comes from what its media hold, not from what its documents say.
#include "media/project/RecordedMedia.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/MedialessBundle.h"
#include "media/project/ProjectContent.h"
#include "media/project/RecordedProject.h"
#include "media/project/UnreadableMovies.h"
#include "model/mask/SmartMaskStore.h"

namespace mirovan {
namespace {

constexpr double kRecorded = 3;
constexpr double kDay = 24 * 60 * 60;

void claimADay(const ProjectBundle& bundle) {
    ProjectMeta meta = ProjectContent::load(bundle).meta;
    meta.duration = kDay;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, kDay, 320, 640}});
}

struct Forgery {
    const char* name;
    std::function<void(const ProjectBundle&)> change;
    double held;  // the recordedDuration expected: what the media hold
};

class RecordedMediaTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
};

TEST_F(RecordedMediaTest, ARecordingAsTheRecorderLeavesItKeepsItsStatedLength) {
    for (const bool withSound : {false, true}) {
        const ProjectBundle bundle = test::makeRecordedProject(folder.path(), withSound ? "Sound" : "Silent", kRecorded,
                                                               withSound);
        const ProjectContent content = ProjectContent::load(bundle);
        EXPECT_EQ(content.recordedDuration(), kRecorded) << withSound;
        ASSERT_TRUE(recordedMediaSeconds(content));
        EXPECT_NEAR(*recordedMediaSeconds(content), kRecorded, 0.05) << withSound;
    }
}

TEST_F(RecordedMediaTest, DocumentsClaimingMoreThanTheMediaHoldAreKeptToTheMedia) {
    const Forgery forgeries[] = {
        {"meta and segments claim a day", claimADay, kRecorded},
        {"the sound's document claims a day too",
         [](const ProjectBundle& bundle) {
             claimADay(bundle);
             bundle.writeTrackInfo(AudioTrackInfo{"audio.pcm", kDay - kRecorded, 48000, 2, int64_t(kDay * 48000)},
                                   "audio");
         },
         kRecorded},
        {"one movie listed again and again",
         [](const ProjectBundle& bundle) {
             claimADay(bundle);
             std::vector<VideoSegment> segments;
             for (int i = 0; i < 1000; ++i)
                 segments.push_back(VideoSegment{"video-0.mov", i * kRecorded, (i + 1) * kRecorded, 320, 640});
             bundle.writeSegments(segments);
         },
         kRecorded},
        {"a webcam that is not there",
         [](const ProjectBundle& bundle) {
             claimADay(bundle);
             bundle.writeWebcamSegments({VideoSegment{"webcam-0.mov", 0, kDay, 320, 240}});
         },
         kRecorded},
    };
    for (const Forgery& forgery : forgeries) {
        const ProjectBundle bundle = test::makeRecordedProject(folder.path(), forgery.name, kRecorded, true);
        forgery.change(bundle);
        const double recorded = ProjectContent::load(bundle).recordedDuration();
        EXPECT_NEAR(recorded, forgery.held, 0.05) << forgery.name;
    }
}

// A screen movie that cannot be read gives no length at all: a length read from it would
// cut the recording's edit down to nothing.
TEST_F(RecordedMediaTest, AScreenMovieThatCannotBeReadIsNamedRatherThanMeasured) {
    for (const test::UnreadableMovie& movie : test::unreadableMovies()) {
        const ProjectBundle bundle = test::makeRecordedProject(folder.path(), movie.kind, kRecorded, false);
        movie.make(bundle.recordingFolder() / "video-0.mov");
        const ProjectContent content = ProjectContent::load(bundle);
        try {
            content.recordedDuration();
            ADD_FAILURE() << movie.kind << " was measured";
        } catch (const UnreadableMovieError& error) {
            EXPECT_EQ(error.file(), "recording/video-0.mov") << movie.kind;
            EXPECT_TRUE(std::string(error.what())
                            .starts_with("The recording's movie recording/video-0.mov can't be "
                                         "read, so the project is left as it was. "))
                << error.what();
        }
        EXPECT_THROW(requireReadableScreenMovies(content), UnreadableMovieError) << movie.kind;
    }
}

// Documents that state a little more than the media hold are believed: a recording's
// first picture comes a moment late, and one cut off loses its last fragment.
TEST_F(RecordedMediaTest, AClaimWithinTheSlackOfTheMediaStands) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Late", kRecorded, false);
    bundle.writeSegments({VideoSegment{"video-0.mov", 1.5, kRecorded + 1.5, 320, 640}});
    EXPECT_EQ(ProjectContent::load(bundle).recordedDuration(), kRecorded + 1.5);
}

// Nothing listed, nothing to measure: the recording of the stage alone keeps its length.
TEST_F(RecordedMediaTest, ABundleListingNoMediaKeepsItsStatedLength) {
    const ProjectContent content = ProjectContent::load(test::makeMedialessBundle(folder.path(), 20));
    EXPECT_FALSE(recordedMediaSeconds(content));
    EXPECT_EQ(content.recordedDuration(), 20);
}

// A smart mask follows the movie's pictures: a frames file longer than the movie can
// hold is not decoded, whatever meta.json claims, and without a movie nothing is.
TEST_F(RecordedMediaTest, AMaskFollowsNoMoreFramesThanTheMovieHolds) {
    const auto framesFile = [](const ProjectBundle& bundle, int count) {
        SmartMaskFrames frames;
        frames.side = 1;
        for (int i = 0; i < count; ++i) {
            frames.times.push_back(i / 120.0);
            frames.pixels.push_back(255);
        }
        const std::vector<uint8_t> encoded = frames.encodedData();
        return bundle.writeSmartMask(std::string(encoded.begin(), encoded.end()));
    };
    const ProjectBundle recorded = test::makeRecordedProject(folder.path(), "Claimed", kRecorded, false);
    claimADay(recorded);
    const ProjectContent content = ProjectContent::load(recorded);
    EXPECT_NEAR(double(recordedPictureLimit(content)), kRecorded * 120, 10);
    const auto limit = [&] { return recordedPictureLimit(content); };
    EXPECT_TRUE(SmartMaskStore().frames(framesFile(recorded, 300), recorded.url(), limit));
    EXPECT_FALSE(SmartMaskStore().frames(framesFile(recorded, 1000), recorded.url(), limit));

    const ProjectContent medialess = ProjectContent::load(test::makeMedialessBundle(folder.path(), kDay));
    EXPECT_EQ(recordedPictureLimit(medialess), 0u);
}

}  // namespace
}  // namespace mirovan
