#include "agent/tools/project/TextPlaces.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

Rect box(double x, double y, double w = 0.2, double h = 0.04) { return {{x, y}, {w, h}}; }

std::vector<std::pair<double, double>> spans(const std::vector<TextPlace>& places) {
    std::vector<std::pair<double, double>> out;
    for (const TextPlace& place : places)
        out.emplace_back(place.start, place.end);
    return out;
}

TEST(FollowSightings, LinksNeighbouringPicturesAndSplitsAtGapsJumpsAndSizeChanges) {
    using Spans = std::vector<std::pair<double, double>>;
    EXPECT_TRUE(followSightings({}, 0.25, 10).empty());

    // Seen once: no keys, the box grown by a quarter of its smaller side.
    const auto single = followSightings({{0.1, box(0.4, 0.5)}}, 0.25, 0.3);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(spans(single), (Spans{{0, 0.3}}));
    EXPECT_TRUE(single[0].keys.empty());
    EXPECT_NEAR(single[0].rect.minX(), 0.39, 1e-12);
    EXPECT_NEAR(single[0].rect.width(), 0.22, 1e-12);
    EXPECT_NEAR(single[0].rect.height(), 0.06, 1e-12);

    // Missing from one picture (0.5 s apart): two places.
    EXPECT_EQ(spans(followSightings({{1, box(0.4, 0.5)}, {1.5, box(0.4, 0.5)}}, 0.25, 10)),
              (Spans{{0.75, 1.45}, {1.25, 1.95}}));
    // A jump of more than a quarter, or a height more than doubled: a new place.
    EXPECT_EQ(followSightings({{1, box(0.1, 0.5)}, {1.25, box(0.5, 0.5)}}, 0.25, 10).size(), 2u);
    EXPECT_EQ(followSightings({{1, box(0.4, 0.5)}, {1.25, box(0.4, 0.5, 0.2, 0.09)}}, 0.25, 10).size(), 2u);
    // The same text twice in one picture: two tracks, even when they touch.
    EXPECT_EQ(followSightings({{1, box(0.4, 0.5)}, {1, box(0.4, 0.52)}}, 0.25, 10).size(), 2u);
}

TEST(FollowSightings, PredictsSteadyMotionAndClipsToThePicture) {
    // Each step moves 0.24: only the prediction keeps it within reach after the first step.
    std::vector<SampledTextSighting> sightings;
    for (int i = 0; i < 4; ++i)
        sightings.push_back({i * 0.25, box(0.0, 0.02 + 0.24 * i, 0.5, 0.04)});
    const auto places = followSightings(sightings, 0.25, 0.9);
    ASSERT_EQ(places.size(), 1u);
    const std::vector<MaskKey>& keys = places[0].keys;
    ASSERT_EQ(keys.size(), 5u) << "four seen, and one where the text was heading";
    EXPECT_DOUBLE_EQ(places[0].end, 0.9) << "capped at the duration";
    EXPECT_DOUBLE_EQ(keys[0].rect.minX(), 0) << "clipped at the picture's edge";
    EXPECT_NEAR(keys[0].rect.minY(), 0.01, 1e-12);
    EXPECT_EQ(places[0].rect, keys[0].rect);
    // Each key also covers its neighbours' grown boxes (each 0.06 high), so the mask covers
    // both all the way from one key to the next.
    EXPECT_NEAR(keys[1].rect.minY(), 0.01, 1e-12);
    EXPECT_NEAR(keys[1].rect.maxY(), 0.02 + 0.48 + 0.05, 1e-12);
    // Still moving 0.96 a second when last seen at 0.75 s: covered on along its way to 0.9 s,
    // beyond the picture's edge.
    EXPECT_DOUBLE_EQ(keys[4].time, 0.9);
    EXPECT_NEAR(keys[4].rect.minY(), keys[3].rect.minY(), 1e-12);
    EXPECT_NEAR(keys[4].rect.maxY(), keys[3].rect.maxY() + 0.96 * 0.15, 1e-12);
}

TEST(FollowSightings, TextStandingStillIsHeldWithoutKeysBeyondItsOwn) {
    const auto places = followSightings({{1, box(0.4, 0.5)}, {1.25, box(0.4, 0.5)}}, 0.25, 10);
    ASSERT_EQ(places.size(), 1u);
    ASSERT_EQ(places[0].keys.size(), 2u);
    EXPECT_EQ(places[0].keys[0].rect, places[0].keys[1].rect);
    EXPECT_EQ(places[0].start, 0.75);
    EXPECT_EQ(places[0].end, 1.7);
}

}  // namespace
}  // namespace mirovan
