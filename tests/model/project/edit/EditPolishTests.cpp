/*
 * Checks how `polished` turns activity times into a cut: slices are trimmed to a margin around the
 * first and last activity, long quiet stretches run at speed 4, and zooms that are not the user's
 * own edits are dropped. The cases build a ProjectEdits by hand and compare the returned copy with
 * it, so the input stays at hand for comparing ids and untouched fields. The last test calls two
 * neighbouring helpers, `uncoveredPieces` and `clippedToSpan`, directly.
 */
#include <gtest/gtest.h>

#include "model/project/edit/EditPolish.h"
#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using testing::slice;

struct Expected {
    double start, end, speed;
    bool isPauseSpeedup;
};

// Ids are left out of this comparison; the cases that depend on them check them separately.
void expectSlices(const std::vector<ClipSlice>& slices, const std::vector<Expected>& expected) {
    // On a size mismatch ASSERT_EQ returns from this helper, which keeps the loop from indexing
    // past the shorter list; the calling test itself goes on.
    ASSERT_EQ(slices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(slices[i].start, expected[i].start, 1e-9);
        EXPECT_NEAR(slices[i].end, expected[i].end, 1e-9);
        EXPECT_EQ(slices[i].speed, expected[i].speed);
        EXPECT_EQ(slices[i].isPauseSpeedup, expected[i].isPauseSpeedup);
    }
}

ZoomBlock manualZoom(double start, double end) {
    return ZoomBlock{.start = start, .end = end, .isManual = true, .origin = ZoomOrigin::edited};
}

TEST(EditPolishTest, SpeedsUpThePausesInsideTheKeptSpan) {
    ProjectEdits edits;
    edits.slices = {slice(0, 60)};
    // The kept span runs from 10 - 0.6 = 9.4 to 40 + 1.2 = 41.2. A pause starts 0.4 s after one
    // activity and ends 0.4 s before the next, so 10 and 20 give 10.4 to 19.6.
    auto result = polished(edits, {}, {10, 20, 40}, std::nullopt, true, 60);
    expectSlices(result.slices, {{9.4, 10.4, 1, false},
                                 {10.4, 19.6, 4, true},
                                 {19.6, 20.4, 1, false},
                                 {20.4, 39.6, 4, true},
                                 {39.6, 41.2, 1, false}});
    // The first piece keeps the id of the slice it was cut from.
    EXPECT_EQ(result.slices[0].id, edits.slices[0].id);
}

TEST(EditPolishTest, TrimsToTheActivity) {
    ProjectEdits edits;
    edits.slices = {slice(0, 60)};
    expectSlices(polished(edits, {}, {10, 40}, std::nullopt, false, 60).slices, {{9.4, 41.2, 1, false}});

    edits.slices = {slice(0, 20)};
    // 0.3 - 0.6 and 20 + 1.2 both fall outside the recording, so the span is clamped to 0 and 20.
    expectSlices(polished(edits, {}, {0.3, 20}, std::nullopt, false, 20).slices, {{0, 20, 1, false}});

    edits.slices = {slice(0, 5), slice(50, 60)};
    // The span 19.4 to 31.2 meets neither slice, so nothing of the cut is left.
    EXPECT_TRUE(polished(edits, {}, {20, 30}, std::nullopt, false, 60).slices.empty());
}

TEST(EditPolishTest, WithoutActivityOnlyZoomsAndAspectChange) {
    ProjectEdits edits;
    edits.aspect = CanvasAspect::free;
    edits.slices = {slice(0, 30)};
    ZoomBlock kept = manualZoom(1, 2);
    ZoomBlock suggested = ZoomBlock{.start = 3, .end = 4, .isManual = true, .origin = ZoomOrigin::suggested};
    ZoomBlock recorded = ZoomBlock{.start = 5, .end = 6, .isManual = true, .origin = ZoomOrigin::recorded};
    ZoomBlock automatic = ZoomBlock{.start = 7, .end = 8, .isManual = false};
    // Being manual is not enough to survive: `suggested` and `recorded` are manual too, but only
    // `kept` has the origin `edited`.
    edits.zooms = {suggested, kept, recorded, automatic};
    edits.unknownKeys = UnknownKeys{};

    auto result = polished(edits, {}, {}, CanvasAspect::portrait, true, 30);
    EXPECT_EQ(result.slices, edits.slices);
    EXPECT_EQ(result.zooms, std::vector<ZoomBlock>{kept});
    EXPECT_EQ(result.aspect, CanvasAspect::portrait);
    // Putting the two changed fields back lets one whole-document comparison cover all the others.
    result.zooms = edits.zooms;
    result.aspect = edits.aspect;
    EXPECT_EQ(result, edits);  // nothing else changed
}

TEST(EditPolishTest, KeptZoomsAreNotSpedUp) {
    ProjectEdits edits;
    edits.slices = {slice(0, 60)};
    edits.zooms = {manualZoom(25, 30)};
    auto result = polished(edits, {}, {10, 20, 40}, std::nullopt, true, 60);
    expectSlices(result.slices, {{9.4, 10.4, 1, false},
                                 {10.4, 19.6, 4, true},
                                 {19.6, 20.4, 1, false},
                                 {20.4, 25, 4, true},
                                 {25, 30, 1, false},
                                 {30, 39.6, 4, true},
                                 {39.6, 41.2, 1, false}});

    edits.zooms = {manualZoom(20, 39)};  // leaves only 39 … 39.6, under a second
    // The unsped remainder merges into the closing slice, 19.6 to 41.2, which leaves three slices.
    result = polished(edits, {}, {10, 20, 40}, std::nullopt, true, 60);
    EXPECT_EQ(result.slices.size(), 3u);
    EXPECT_EQ(result.slices[2].speed, 1);
}

TEST(EditPolishTest, PausesNearSliceEdgesAreNotCutThere) {
    ProjectEdits edits;
    // A slice boundary 0.03 s from the pause start 10.4: no cut there, and the second
    // slice, which lies inside the pause widened by 0.05 s, is sped up whole.
    edits.slices = {slice(0, 10.43), slice(10.43, 19.6), slice(19.6, 60)};
    auto result = polished(edits, {}, {10, 20, 40}, std::nullopt, true, 60);
    EXPECT_NEAR(result.slices[0].end, 10.43, 1e-12);
    EXPECT_EQ(result.slices[0].speed, 1);
    EXPECT_EQ(result.slices[1].speed, 4);
    EXPECT_EQ(result.slices[1].id, edits.slices[1].id);
}

TEST(EditPolishTest, ActivityAfterTheEndLeavesTheCutAlone) {
    ProjectEdits edits;
    edits.slices = {slice(0, 10)};
    // The span would start at 12 - 0.6 = 11.4, past the end of the recording at 10, so the slices
    // come back as they were instead of being trimmed to nothing.
    auto result = polished(edits, {}, {12}, std::nullopt, true, 10);
    EXPECT_EQ(result.slices, edits.slices);
}

TEST(EditPolishTest, UncoveredPiecesAndClipping) {
    auto pieces = uncoveredPieces({manualZoom(2, 3), manualZoom(5, 5.5)}, 0, 10);
    EXPECT_EQ(pieces, (std::vector<LiveSamples::TimeRange>{{0, 2}, {3, 5}, {5.5, 10}}));
    // Pieces of exactly one second are still returned; the half-second ones in the next check are
    // dropped.
    EXPECT_EQ(uncoveredPieces({manualZoom(1, 9)}, 0, 10), (std::vector<LiveSamples::TimeRange>{{0, 1}, {9, 10}}));
    EXPECT_TRUE(uncoveredPieces({manualZoom(0.5, 9.5)}, 0, 10).empty());

    // The span is in recording time, so the slice at speed 2 is cut at 4 like any other and keeps
    // its speed.
    auto clipped = clippedToSpan({slice(0, 5, 2), slice(6, 8), slice(9, 12)}, 4, 10);
    expectSlices(clipped, {{4, 5, 2, false}, {6, 8, 1, false}, {9, 10, 1, false}});
}

}  // namespace
}  // namespace mirovan
