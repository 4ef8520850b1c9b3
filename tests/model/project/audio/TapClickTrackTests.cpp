#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/project/audio/TapClickTrack.h"
#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using testing::slice;

TEST(TapClickTrackTest, OnlyTapsInKeptNormalOrSlowVisibleSlicesClick) {
    const EditTimeline timeline{{slice(0, 5), slice(8, 12, 1.5), slice(14, 16, 1, true), slice(20, 22, 0.5)}};
    const std::vector<TapEvent> taps = {{1, {}}, {6, {}}, {9, {}}, {15, {}}, {21, {}}, {3, {}}, {30, {}}};
    // 6 and 30 are cut out, 9 is sped up, 15 hides the pointer; order is the taps' order.
    const auto times = tapClickTimes(taps, timeline);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 1);
    EXPECT_DOUBLE_EQ(times[1], 5 + 4 / 1.5 + 2 + 1 / 0.5);
    EXPECT_DOUBLE_EQ(times[2], 3);
    EXPECT_TRUE(tapClickTimes(taps, EditTimeline{}).empty());
    EXPECT_TRUE(tapClickTimes({{std::nan(""), {}}}, timeline).empty());
}

TEST(TapClickTrackTest, LengthFollowsDurationTimesRate) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<std::pair<double, double>, size_t> cases[] = {
        {{1, 48000}, 48000u}, {{0.5, 24000}, 12000u}, {{0.00002, 48000}, 0u}, {{0.5, 1}, 0u},
        {{-1, 48000}, 0u},    {{std::nan(""), 48000}, 0u}, {{inf, 48000}, 0u},
    };
    for (const auto& [input, size] : cases)
        EXPECT_EQ(tapClickTrack({0}, input.first, input.second).size(), size) << input.first << " s";
    EXPECT_EQ(tapClickTrack({}, 1, 48000), std::vector<float>(48000, 0.0f));
}

TEST(TapClickTrackTest, ClickIsA30MillisecondDecayingTone) {
    const auto track = tapClickTrack({0.5}, 1, 48000);
    const size_t k0 = 24000;
    EXPECT_EQ(track[k0 - 1], 0.0f);
    EXPECT_EQ(track[k0], 0.0f);  // the sine starts at zero
    for (size_t j : {1u, 7u, 100u, 1439u}) {
        const double u = j / 48000.0;
        const float expected = static_cast<float>(std::sin(2 * M_PI * 2600 * u) * std::exp(-u / 0.006)) * 0.35f;
        EXPECT_FLOAT_EQ(track[k0 + j], expected) << j;
    }
    EXPECT_NE(track[k0 + 1439], 0.0f);
    EXPECT_EQ(track[k0 + 1440], 0.0f);  // 30 ms at 48 kHz
    const auto peak = *std::max_element(track.begin(), track.end());
    EXPECT_GT(peak, 0.25f);
    EXPECT_LT(peak, 0.35f);
}

TEST(TapClickTrackTest, ClicksAreCutAtBothEndsAndClampedWhereTheyOverlap) {
    const auto reference = tapClickTrack({0}, 1, 48000);
    // A click 10 ms before the end keeps only its first 480 samples.
    const auto atEnd = tapClickTrack({0.99}, 1, 48000);
    EXPECT_TRUE(std::equal(atEnd.begin() + 47520, atEnd.end(), reference.begin()));
    // A click 10 ms before the start keeps only its tail.
    const auto beforeStart = tapClickTrack({-0.01}, 1, 48000);
    EXPECT_TRUE(std::equal(beforeStart.begin(), beforeStart.begin() + 960, reference.begin() + 480));
    EXPECT_EQ(beforeStart[960], 0.0f);

    const auto pile = tapClickTrack(std::vector<double>(10, 0.1), 1, 48000);
    EXPECT_EQ(*std::max_element(pile.begin(), pile.end()), 1.0f);
    EXPECT_EQ(*std::min_element(pile.begin(), pile.end()), -1.0f);

    // Times that are not numbers or far beyond any index make no click and no fault.
    const double inf = std::numeric_limits<double>::infinity();
    const auto wild = tapClickTrack({std::nan(""), inf, -inf, 1e300, -1e300, 2}, 1, 48000);
    EXPECT_TRUE(std::all_of(wild.begin(), wild.end(), [](float s) { return s == 0; }));
}

}  // namespace
}  // namespace mirovan
