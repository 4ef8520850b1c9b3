/*
 * Checks the order of the timeline lanes, the snapping of a time to nearby points, and the JSON
 * form of two small values. A lane order is stored as comma-separated names; decoding repairs
 * whatever it reads, so the result holds each lane once. Moving a lane by drop, shift or direct
 * placement returns a new order.
 */
#include <gtest/gtest.h>

#include "model/project/edit/CameraMode.h"
#include "model/project/recording/TapEvent.h"
#include "model/project/edit/TimelineLane.h"

namespace mirovan {
namespace {

using L = TimelineLane;

TEST(LaneOrderTest, DecodeKeepsValidNamesAndCompletesTheOrder) {
    struct Case {
        const char* text;
        std::vector<L> expected;
    };
    // Valid names keep their given order and the missing lanes follow in default order. Blanks
    // around a name are ignored; empty, repeated, unknown and wrongly capitalised names are
    // skipped.
    const std::vector<Case> cases{
        {"zoom,clip", {L::zoom, L::clip, L::phone, L::mic, L::music, L::masks, L::captions, L::camera, L::takes, L::taps}},
        {"zoom, clip", {L::zoom, L::clip, L::phone, L::mic, L::music, L::masks, L::captions, L::camera, L::takes, L::taps}},
        {"masks,,masks,banana", {L::masks, L::clip, L::phone, L::mic, L::music, L::zoom, L::captions, L::camera, L::takes, L::taps}},
        {"", LaneOrder::defaultOrder()},
        {"Zoom", LaneOrder::defaultOrder()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaneOrder::decodeOrder(c.text), c.expected) << c.text;
    // Encoding completes the order too, so an empty list is written as the full default.
    EXPECT_EQ(LaneOrder::encodeOrder({}), "clip,phone,mic,music,zoom,masks,captions,camera,takes,taps");
    EXPECT_EQ(LaneOrder::decodeOrder(LaneOrder::encodeOrder({L::taps, L::mic})).front(), L::taps);
}

TEST(LaneOrderTest, DroppingAndShiftingLanes) {
    auto order = LaneOrder::defaultOrder();
    // A lane dragged down lands after its target and one dragged up lands before it, which lets a
    // drop reach either end of the list.
    auto clipOntoMic = LaneOrder::dropOrder(order, L::clip, L::mic);
    EXPECT_EQ(std::vector<L>(clipOntoMic.begin(), clipOntoMic.begin() + 4), (std::vector<L>{L::phone, L::mic, L::clip, L::music}));
    auto micOntoClip = LaneOrder::dropOrder(order, L::mic, L::clip);
    EXPECT_EQ(std::vector<L>(micOntoClip.begin(), micOntoClip.begin() + 4), (std::vector<L>{L::mic, L::clip, L::phone, L::music}));
    EXPECT_EQ(LaneOrder::dropOrder(order, L::zoom, L::taps).back(), L::zoom);
    EXPECT_EQ(LaneOrder::dropOrder(order, L::zoom, L::zoom), order);
    EXPECT_EQ(LaneOrder::shiftOrder(order, L::zoom, -10).front(), L::zoom);
    EXPECT_EQ(LaneOrder::shiftOrder(order, L::zoom, 10).back(), L::zoom);
    // The zoom lane starts at index 4, so a shift by 1 puts it at 5; the larger shifts above stop
    // at the ends.
    EXPECT_EQ(LaneOrder::shiftOrder(order, L::zoom, 1)[5], L::zoom);
    EXPECT_EQ(LaneOrder::moveLane(order, L::taps, L::clip).front(), L::taps);
}

TEST(SnapTimeTest, NearestWithinToleranceFirstWinsTies) {
    // Both points are exactly 1.0 away: the tolerance is inclusive, and the earlier entry wins.
    EXPECT_EQ(snapTime({1.0, 3.0}, 2.0, 1.0), 1.0);
    EXPECT_EQ(snapTime({1.0, 3.0}, 2.0, 0.5), std::nullopt);
    EXPECT_EQ(snapTime({}, 2.0, 5), std::nullopt);
    // The points need not be sorted; 2.2 is chosen by its distance of 0.2.
    EXPECT_EQ(snapTime({5.0, 2.2}, 2.0, 0.25), 2.2);
}

TEST(SmallDocumentValuesTest, CameraModeTextsAreExact) {
    EXPECT_EQ(decodeJson<CameraMode>(Json("zoomBlocks")), CameraMode::zoomBlocks);
    EXPECT_THROW(decodeJson<CameraMode>(Json("Recorded")), JsonDecodeError);
    EXPECT_EQ(encodeJson(CameraMode::recorded), Json("recorded"));
}

TEST(SmallDocumentValuesTest, TapRoundTripsAndNeedsPoint) {
    TapEvent tap{1.25, {0.1, 0.9}};
    EXPECT_EQ(decodeJson<TapEvent>(encodeJson(tap)), tap);
    // A tap without a point is refused instead of being given a default position.
    EXPECT_THROW(decodeJson<TapEvent>(parseJson(R"({"time":1})")), JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
