#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/ProjectFrameGrabber.h"

namespace mirovan {
namespace {

// Two segments with a gap: a 320 × 640 movie over 0…1 s, and from 2 s a 640 × 360 movie
// whose display matrix stands it upright as 360 × 640.
TEST(ProjectFrameGrabberTest, GrabsTheSegmentShowingEachTimeUprightAndWithinTolerance) {
    test::TemporaryFolder folder;
    const ProjectBundle bundle(folder / "Demo.mirovan");
    bundle.createRecordingDirectory();
    test::makeMovie(bundle.recordingFolder() / "a.mov", 1.0, 30, "libx264", false);
    const auto stored = folder / "stored.mov";
    test::makeMovie(stored, 1.0, 30, "libx264", false, "640x360");
    test::ffmpeg({"-i", stored.string(), "-c", "copy", "-metadata:s:v:0", "rotate=90",
                  (bundle.recordingFolder() / "b.mov").string()});
    const std::vector<VideoSegment> segments{{"a.mov", 0, 1, 320, 640}, {"b.mov", 2, 3, 360, 640}};

    const std::vector<double> times{-1, 0, 0.5, 0.5, 0.99, 1, 1.5, 2, 2.5, 3};
    const auto grabbed = grabFrames(times, segments, bundle, 400);

    struct Case { double time; std::optional<QSize> size; };
    for (const Case& c : {Case{-1, {}}, Case{0, QSize(200, 400)}, Case{0.5, QSize(200, 400)},
                          Case{0.99, QSize(200, 400)}, Case{1, {}}, Case{1.5, {}}, Case{2, QSize(225, 400)},
                          Case{2.5, QSize(225, 400)}, Case{3, {}}}) {
        const auto found = grabbed.find(c.time);
        ASSERT_EQ(found != grabbed.end(), c.size.has_value()) << c.time;
        if (!c.size)
            continue;
        EXPECT_EQ(found->second.image.size(), *c.size) << c.time;
        EXPECT_NEAR(found->second.time, c.time, 0.05) << c.time;
    }
    EXPECT_EQ(grabbed.size(), 5u);  // 0.5 asked twice gives one entry

    // A file that cannot be read gives nothing, and no error.
    EXPECT_TRUE(grabFrames({0.5}, {{"missing.mov", 0, 1, 320, 640}}, bundle, 400).empty());
}

// A grabber kept over requests that go on, jump back and go on again gives each time the
// still a grab of that time alone gives.
TEST(ProjectFrameGrabberTest, AGrabberKeptOverRequestsGivesTheStillsOfSingleGrabs) {
    test::TemporaryFolder folder;
    const ProjectBundle bundle(folder / "Demo.mirovan");
    bundle.createRecordingDirectory();
    test::makeMovie(bundle.recordingFolder() / "a.mov", 2.0, 30, "libx264", false);
    const std::vector<VideoSegment> segments{{"a.mov", 0, 2, 320, 640}};

    ProjectFrameGrabber grabber(segments, bundle);
    for (const std::vector<double>& request : std::vector<std::vector<double>>{{0.2, 0.5}, {0.6, 1.2}, {0.1}, {1.9, 2.5}}) {
        std::vector<std::pair<double, std::optional<GrabbedFrame>>> delivered;
        grabber.grab(request, Size{180, 0}, [&](double time, std::optional<GrabbedFrame> still) {
            delivered.emplace_back(time, std::move(still));
        });
        ASSERT_EQ(delivered.size(), request.size());
        for (std::size_t i = 0; i < request.size(); ++i) {
            const auto& [time, still] = delivered[i];
            EXPECT_EQ(time, request[i]);
            std::optional<GrabbedFrame> alone;
            grabFrames({time}, segments, bundle, Size{180, 0},
                       [&](double, std::optional<GrabbedFrame> grabbed) { alone = std::move(grabbed); });
            ASSERT_EQ(still.has_value(), alone.has_value()) << time;
            if (!still)
                continue;
            EXPECT_EQ(still->time, alone->time) << time;
            EXPECT_EQ(still->image, alone->image) << time;
        }
    }
}

}  // namespace
}  // namespace mirovan
