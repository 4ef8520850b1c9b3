#include "media/import/MotionSampler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/import/PatchedMovie.h"

namespace mirovan {
namespace {

// A file of a few megabytes may claim a day: the sampler reads a fixed number of frames
// spread over it instead of one every 0.2 s, and ends in moments.
TEST(MotionSamplerTest, ALongClaimedDurationSpreadsAFixedNumberOfFrames) {
    test::TemporaryFolder folder;
    const auto movie = folder / "Day.mp4";
    test::makeMovie(movie, 10.0, 30, "libx264", false, "90x200");
    test::spreadFrames(movie);
    const double day = 23.0 * 3600;
    test::claimDuration(movie, day);

    // Stops a sampler that would walk the day at 0.2 s, so the test fails rather than hangs.
    std::stop_source giveUp;
    std::jthread watchdog([&giveUp](std::stop_token done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done.stop_requested() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        giveUp.request_stop();
    });
    const auto samples = sampleMotion(movie, 90, 200, day, giveUp.get_token());
    EXPECT_FALSE(giveUp.stop_requested()) << "the sampler was still reading after a minute";
    ASSERT_GE(samples.size(), 2u);
    EXPECT_LT(samples.size(), 3000u);
    // Frames are read in equal steps of a 3000th of the day.
    const double step = day / 3000;
    const auto offStep = std::count_if(samples.begin(), samples.end(), [step](const MotionSample& sample) {
        return std::abs(sample.time / step - std::round(sample.time / step)) > 1e-6;
    });
    EXPECT_EQ(offStep, 0);
}

// Up to ten minutes, a frame every 0.2 s as for any recording.
TEST(MotionSamplerTest, AShortVideoIsReadEveryFifthOfASecond) {
    test::TemporaryFolder folder;
    const auto movie = folder / "Short.mp4";
    test::makeMovie(movie, 1.0, 30, "libx264", false);
    const auto samples = sampleMotion(movie, 320, 640, 1.0);
    ASSERT_EQ(samples.size(), 4u);
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(samples[i].time, 0.2 * double(i + 1), 1e-9);
}

}  // namespace
}  // namespace mirovan
