/*
 * Checks the mapping between recording time and edited time that EditTimeline builds from a list
 * of slices, then the step to the nearest edit point and the JSON form of a single ClipSlice.
 * `outputTime` goes from recording to edited time and has no answer for material that was cut,
 * `clampedOutputTime` always gives one, and `sourceTime` goes the other way. `sliceIndex` takes
 * edited time. The coding tests fix which keys a slice needs and which values it refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using testing::slice;

TEST(EditTimelineTest, SingleSpedUpSliceMapsBothWays) {
    EditTimeline timeline{{slice(2, 10, 2)}};
    EXPECT_DOUBLE_EQ(timeline.outputDuration(), 4);
    // (6 - 2) / 2 = 2 edited seconds; in the other direction, edited time 1 below is 2 + 1 × 2 =
    // 4.
    EXPECT_EQ(timeline.outputTime(6), 2.0);
    EXPECT_EQ(timeline.outputTime(1), std::nullopt);
    EXPECT_DOUBLE_EQ(timeline.clampedOutputTime(1), 0);
    EXPECT_DOUBLE_EQ(timeline.clampedOutputTime(12), 4);
    EXPECT_DOUBLE_EQ(timeline.sourceTime(1), 4);
    EXPECT_DOUBLE_EQ(timeline.sourceTime(4), 10);
    EXPECT_DOUBLE_EQ(timeline.sourceTime(-1), 2);
    // NaN compares false with everything, so it needs a defined result: the start of the first
    // slice.
    EXPECT_DOUBLE_EQ(timeline.sourceTime(std::nan("")), 2);
}

TEST(EditTimelineTest, GapBetweenSlicesIsCutOut) {
    EditTimeline timeline{{slice(0, 5), slice(8, 12)}};
    EXPECT_EQ(timeline.outputTime(6), std::nullopt);
    // A time inside the gap lands on the join, where the first slice's five seconds end.
    EXPECT_DOUBLE_EQ(timeline.clampedOutputTime(6), 5);
    EXPECT_DOUBLE_EQ(timeline.sourceTime(5), 8);  // a boundary shows the next slice's start
    EXPECT_EQ(timeline.sliceIndex(5), 1u);
    // Times beyond either end give the last or the first slice, not an empty result.
    EXPECT_EQ(timeline.sliceIndex(100), 1u);
    EXPECT_EQ(timeline.sliceIndex(-3), 0u);
}

TEST(EditTimelineTest, TouchingSlicesGiveSharedInstantToTheEarlierOne) {
    // Both slices place the shared instant at edited time 5: (5 - 0) / 1 for the first and 5 + (5
    // - 5) / 2 for the second.
    EditTimeline timeline{{slice(0, 5), slice(5, 9, 2)}};
    EXPECT_EQ(timeline.outputTime(5), 5.0);
}

TEST(EditTimelineTest, EmptyAndBackwardSlicesAddNothing) {
    // Without slices the clamped lookups fall back to 0, while the optional ones stay empty.
    EditTimeline empty;
    EXPECT_EQ(empty.outputDuration(), 0);
    EXPECT_EQ(empty.sourceTime(3), 0);
    EXPECT_EQ(empty.clampedOutputTime(3), 0);
    EXPECT_EQ(empty.outputTime(3), std::nullopt);
    EXPECT_EQ(empty.sliceIndex(3), std::nullopt);

    EditTimeline withBackward{{slice(0, 2), slice(7, 4), slice(10, 12)}};
    EXPECT_DOUBLE_EQ(withBackward.outputDuration(), 4);
    EXPECT_DOUBLE_EQ(withBackward.sourceTime(2), 10);  // the empty slice is never chosen
    // The backward slice has no length but still counts as a list position, so the third slice is
    // index 2.
    EXPECT_EQ(withBackward.sliceIndex(2), 2u);
}

// Every kept recording time maps to an edited time and back to itself, across slices
// with different speeds and gaps between them.
TEST(EditTimelineTest, TimeMapsRoundTripAcrossSpeedsAndGaps) {
    // The slices take up edited times 0 to 3, 3 to 5, 5 to 10 and 10 to 10.25. For example, 7.3
    // maps to 3 + 1.3 / 2 = 3.65.
    EditTimeline timeline{{slice(1, 4, 1), slice(6, 10, 2), slice(10.5, 13, 0.5), slice(20, 21, 4)}};
    // The slice ends 4, 10 and 13 are left out because they do not come back: 4 maps to edited
    // time 3, which shows the next slice's start, 6.
    for (double t : {1.0, 2.5, 3.99, 6.0, 7.3, 9.99, 10.5, 11.75, 12.9, 20.0, 20.6}) {
        auto u = timeline.outputTime(t);
        ASSERT_TRUE(u.has_value()) << t;
        EXPECT_NEAR(timeline.sourceTime(*u), t, 1e-9) << t;
    }
    for (double u = 0; u < timeline.outputDuration(); u += 0.37) {
        double t = timeline.sourceTime(u);
        auto back = timeline.outputTime(t);
        ASSERT_TRUE(back.has_value()) << u;
        EXPECT_NEAR(*back, u, 1e-9) << u;
    }
    EXPECT_DOUBLE_EQ(timeline.outputDuration(), 3 + 2 + 5 + 0.25);
}

TEST(EditTimelineTest, NearestEditPointSkipsPointsWithinAMillisecond) {
    std::vector<double> points{0, 3.0005, 3.002, 7};
    // 3.0005 is only 0.5 ms away and counts as the current position; 3.002 is 2 ms away and is
    // taken.
    EXPECT_EQ(nearestEditPoint(points, EditPointDirection::forward, 3.0), 3.002);
    EXPECT_EQ(nearestEditPoint(points, EditPointDirection::backward, 3.0), 0.0);
    EXPECT_EQ(nearestEditPoint(points, EditPointDirection::forward, 7.0), std::nullopt);
}

TEST(ClipSliceCodingTest, OptionalFlagsDefaultAndAreWrittenBack) {
    auto json = parseJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":1,"end":2.5,"speed":1})");
    // A missing flag reads as false, yet saving writes it out, so a load and a save can add keys
    // to a slice.
    auto decoded = decodeJson<ClipSlice>(json);
    EXPECT_FALSE(decoded.hidesPointer);
    EXPECT_FALSE(decoded.isPauseSpeedup);
    EXPECT_EQ(writeJson(encodeJson(decoded)),
              R"({"end":2.5,"hidesPointer":false,"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","isPauseSpeedup":false,"speed":1,"start":1})");
}

TEST(ClipSliceCodingTest, RefusesMissingKeysAndUnusableSpeedsOrTimes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // JSON text has no form for NaN or infinity, so the bad values are set on the Json object
    // directly, without going through the parser.
    Json base = {{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"start", 0}, {"end", 1}, {"speed", 1}};
    EXPECT_NO_THROW(decodeJson<ClipSlice>(base));
    for (const char* key : {"id", "start", "end", "speed"}) {
        Json missing = base;
        missing.erase(key);
        EXPECT_THROW(decodeJson<ClipSlice>(missing), JsonDecodeError) << key;
    }
    for (double speed : {0.0, -1.0, nan, inf}) {
        Json bad = base;
        bad["speed"] = speed;
        EXPECT_THROW(decodeJson<ClipSlice>(bad), JsonDecodeError) << speed;
    }
    for (const char* key : {"start", "end"}) {
        Json bad = base;
        bad[key] = inf;
        EXPECT_THROW(decodeJson<ClipSlice>(bad), JsonDecodeError) << key;
    }
    Json wrongShape = base;
    // A number is not accepted in place of a boolean, even for an optional flag.
    wrongShape["hidesPointer"] = 1;
    EXPECT_THROW(decodeJson<ClipSlice>(wrongShape), JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
