/*
 * Checks the operations that query, insert, remove, move and trim the blocks of an edit, whatever
 * their kind. A block is addressed by its kind and id, or by a set of ids for operations on a
 * selection. Moves and trims are proposals: they are fitted to the neighbours, the time limit and,
 * for takes, the media, or refused with the block left as it was. The last test covers the webcam
 * bubble, whose placement comes from a base, project moves or a take's moves.
 */
#include <gtest/gtest.h>

#include "model/project/edit/EditOperations.h"

namespace mirovan {
namespace {

ZoomBlock zoom(double start, double end, ZoomOrigin origin = ZoomOrigin::edited) {
    return ZoomBlock{.start = start, .end = end, .origin = origin};
}
CaptionLine caption(double start, double end) { return CaptionLine{.start = start, .end = end, .text = {}}; }
MaskRegion mask(double start, double end) {
    MaskRegion region;
    region.start = start;
    region.end = end;
    return region;
}
// The default duration of 100 s leaves so much media that it doesn't limit a trim unless a test
// passes a shorter one.
CameraTake take(double start, double length, double offset = 0, double duration = 100) {
    return CameraTake{.start = start,
                      .offset = offset,
                      .length = length,
                      .duration = duration,
                      .video = {},
                      .voice = std::nullopt,
                      .moves = {}};
}

TEST(EditOperationsTest, QueriesFollowKindOrder) {
    ProjectEdits edits;
    edits.zooms = {zoom(1, 2)};
    edits.cameraTakes = {take(3, 2)};
    edits.cameraTakes[0].id = edits.zooms[0].id;  // one id in two kinds: the zoom wins
    edits.captions = {caption(5, 6)};
    edits.masks = {mask(0, 1)};

    // The reference names the kind, so the take is found although a zoom has the same id. Its end
    // is start plus length, 3 + 2 = 5. A search by id alone finds the zoom.
    EXPECT_EQ(blockRange(edits, {BlockKind::take, edits.cameraTakes[0].id}), (TimeSpan{3, 5}));
    EXPECT_EQ(findBlock(edits, edits.zooms[0].id), (BlockRef{BlockKind::zoom, edits.zooms[0].id}));
    EXPECT_EQ(findBlock(edits, Uuid::random()), std::nullopt);
    EXPECT_EQ(allBlockRefs(edits),
              (std::vector<BlockRef>{{BlockKind::zoom, edits.zooms[0].id},
                                     {BlockKind::mask, edits.masks[0].id},
                                     {BlockKind::caption, edits.captions[0].id}}));
    edits.captions.push_back(caption(7, 8));
    // The ids passed are left out, so only the edges of the other caption remain. A dragged block
    // thus doesn't meet its own edges.
    EXPECT_EQ(blockEdges(edits, BlockKind::caption, {edits.captions[0].id}), (std::vector<double>{7, 8}));

    auto copied = copySelection(edits, {edits.zooms[0].id, edits.captions[1].id});
    EXPECT_EQ(copied.zooms, edits.zooms);  // takes with the same id are never copied
    EXPECT_EQ(copied.captions, (std::vector<CaptionLine>{edits.captions[1]}));
    EXPECT_TRUE(copied.masks.empty());
}

TEST(EditOperationsTest, InsertSortsAllButMasksAndSwitchesToZoomBlocks) {
    ProjectEdits edits;
    edits.cameraMode = CameraMode::recorded;
    edits.masks = {mask(5, 6)};
    edits.captions = {caption(4, 5)};
    // No zoom is inserted here, so the camera mode must stay as it is. Only the insertion of zooms
    // further down switches it.
    insertBlocks(edits, {}, {mask(1, 2)}, {caption(1, 2)}, {});
    EXPECT_EQ(edits.masks[1].start, 1);  // appended, unsorted
    EXPECT_EQ(edits.captions[0].start, 1);
    EXPECT_EQ(edits.cameraMode, CameraMode::recorded);

    edits.zooms = {zoom(3, 4)};
    ZoomBlock sameStart = zoom(3, 3.5);
    insertBlocks(edits, {zoom(1, 2), sameStart}, {}, {}, {});
    ASSERT_EQ(edits.zooms.size(), 3u);
    EXPECT_EQ(edits.zooms[0].start, 1);
    EXPECT_EQ(edits.zooms[2].id, sameStart.id);  // inserted after the existing block of equal start
    EXPECT_EQ(edits.cameraMode, CameraMode::zoomBlocks);
}

TEST(EditOperationsTest, RemoveBlocksOfEveryKind) {
    ProjectEdits edits;
    edits.zooms = {zoom(1, 2), zoom(3, 4)};
    edits.cameraTakes = {take(0, 1)};
    // One set of ids removes blocks of different kinds in a single call.
    removeBlocks(edits, {edits.zooms[0].id, edits.cameraTakes[0].id});
    ASSERT_EQ(edits.zooms.size(), 1u);
    EXPECT_EQ(edits.zooms[0].start, 3);
    EXPECT_TRUE(edits.cameraTakes.empty());
}

TEST(EditOperationsTest, ClampedShift) {
    ProjectEdits edits;
    edits.captions = {caption(2, 4), caption(6, 8)};
    Uuid first = edits.captions[0].id, second = edits.captions[1].id;
    // The first caption ends at 4 and the next starts at 6, which leaves 2 s. When both move
    // together they don't block each other, and only the limit counts: 20 - 8 = 12.
    EXPECT_DOUBLE_EQ(clampedShift(edits, {first}, 5, 20), 2);
    EXPECT_DOUBLE_EQ(clampedShift(edits, {first, second}, 5, 20), 5);
    EXPECT_DOUBLE_EQ(clampedShift(edits, {first, second}, 15, 20), 12);

    ProjectEdits lone;
    lone.zooms = {zoom(2, 4)};
    // The block starts at 2, so it can go back by 2 s at most before it would pass 0.
    EXPECT_DOUBLE_EQ(clampedShift(lone, {lone.zooms[0].id}, -10, 20), -2);

    // Masks overlap anything: only the time base holds them.
    lone.masks = {mask(2, 4), mask(4.5, 5)};
    // The mask ends at 4, so 16 s are left up to 20. The other mask at 4.5 doesn't stop it.
    EXPECT_DOUBLE_EQ(clampedShift(lone, {lone.masks[0].id}, 30, 20), 16);
}

TEST(EditOperationsTest, ShiftAndRetime) {
    ProjectEdits edits;
    edits.zooms = {zoom(1, 2, ZoomOrigin::suggested), zoom(5, 7)};
    const BlockRef first{BlockKind::zoom, edits.zooms[0].id};

    shiftBlocks(edits, {first.id}, 0.5);
    EXPECT_EQ(edits.zooms[0].start, 1.5);
    EXPECT_EQ(edits.zooms[0].origin, ZoomOrigin::edited);  // retimed suggestions become edited

    // A zoom of 0.2 s is refused as a whole, not stretched to a shortest length, so the range from
    // the shift above still stands.
    retimeBlock(edits, first, false, 5.0, 5.2, 20);  // too short
    EXPECT_EQ(blockRange(edits, first), (TimeSpan{1.5, 2.5}));
    // The block is 1 s long and the other zoom starts at 5, so it ends there and starts at 4.
    retimeBlock(edits, first, true, 4.5, 5.5, 20);  // into the neighbour: stops at its edge
    EXPECT_EQ(blockRange(edits, first), (TimeSpan{4.0, 5.0}));
    // An unknown id must do nothing; the checks after it would not run if it threw.
    retimeBlock(edits, {BlockKind::zoom, Uuid::random()}, true, 0, 1, 20);  // no such block

    edits.masks = {mask(2, 4)};
    const BlockRef maskRef{BlockKind::mask, edits.masks[0].id};
    // The mask is 2 s long and would end at 21, so it slides back to end at 20 with its length
    // kept.
    retimeBlock(edits, maskRef, true, 19, 21, 20);
    EXPECT_EQ(blockRange(edits, maskRef), (TimeSpan{18, 20}));
    retimeBlock(edits, maskRef, false, 19.9, 19.95, 20);
    EXPECT_EQ(blockRange(edits, maskRef), (TimeSpan{18, 20}));  // only 0.1 s would be left
}

TEST(EditOperationsTest, RetimeTakes) {
    ProjectEdits edits;
    // The take covers 10 to 15 and plays from 1 s into 20 s of media.
    edits.cameraTakes = {take(10, 5, 1, 20)};
    const BlockRef ref{BlockKind::take, edits.cameraTakes[0].id};
    // This reference stays good only while the list isn't reallocated, so the checks below rely on
    // the take being changed in place.
    const CameraTake& t = edits.cameraTakes[0];

    // The end stays at 15 while the start moves. Each second gained at the front is taken from the
    // offset, so only 1 s can be gained: start 9, offset 0, length 6.
    retimeBlock(edits, ref, false, 7, 15, 100);  // leading edge back by 3 s, but only 1 s of media before
    EXPECT_EQ(t.start, 9);
    EXPECT_EQ(t.offset, 0);
    EXPECT_EQ(t.length, 6);

    // The end is still 15, so the shortest length of 0.3 s puts the start at 14.7. The offset
    // grows by the same 5.7 s.
    retimeBlock(edits, ref, false, 30, 31, 100);  // forward past the end leaves 0.3 s
    EXPECT_DOUBLE_EQ(t.length, 0.3);
    EXPECT_DOUBLE_EQ(t.start, 14.7);

    // An unchanged start means that the trailing edge is being dragged. The offset is 5.7, so 14.3
    // s of media remain, far less than the proposal asks for.
    retimeBlock(edits, ref, false, t.start, 60, 100);  // trailing edge: the media runs out first
    EXPECT_DOUBLE_EQ(t.length, 20 - t.offset);

    // A move uses the take's own length of 14.3 s, not the 105 s proposed, and is held to end at
    // 100.
    retimeBlock(edits, ref, true, 95, 200, 100);
    EXPECT_DOUBLE_EQ(t.start, 100 - t.length);
}

// Every move and trim proposed at or past either end of the edit, on a document whose
// take starts after the edited video's end (as it does once slices are cut away), leaves a
// document that reads back: a refused one is set aside and the user's edits are lost.
TEST(EditOperationsTest, MovesAndTrimsAtTheEditsEndsLeaveADocumentThatReadsBack) {
    // Takes lie on the time of the edited video and the other kinds on the time of the recording,
    // so each is tested against its own limit.
    constexpr double recording = 20, output = 10;
    ProjectEdits base;
    base.slices = {ClipSlice{.start = 0, .end = output}};
    base.zooms = {zoom(1, 2)};
    base.captions = {caption(3, 4)};
    base.masks = {mask(5, 6)};
    base.webcamCues = {WebcamCue{.start = 7, .end = 8}};
    // The first take starts 2 s after the output ends. The second has only 0.1 s of unused media,
    // so a trim of its end soon runs out.
    base.cameraTakes = {take(12, 3), take(8, 1.5, 0, 1.6)};
    const std::vector<BlockRef> refs{{BlockKind::zoom, base.zooms[0].id},
                                     {BlockKind::caption, base.captions[0].id},
                                     {BlockKind::mask, base.masks[0].id},
                                     {BlockKind::webcamCue, base.webcamCues[0].id},
                                     {BlockKind::take, base.cameraTakes[0].id},
                                     {BlockKind::take, base.cameraTakes[1].id}};
    for (const BlockRef& ref : refs) {
        const double limit = ref.kind == BlockKind::take ? output : recording;
        const auto range = blockRange(base, ref);
        ASSERT_TRUE(range);
        // The proposals lie before the start, across an end, wholly past the limit, have no
        // length, or run backward, as from a block's start to -1.
        const std::vector<TimeSpan> proposals{{-5, -4},          {-1, 0.1},         {0, limit},
                                              {limit - 0.1, limit + 5}, {limit, limit}, {limit + 5, limit + 6},
                                              {range->first, limit + 5}, {range->first, -1}, {limit + 1, range->second}};
        for (bool keepsLength : {true, false})
            for (const auto& [start, end] : proposals) {
                // Every proposal starts from a fresh copy, so one result can't hide or cause the
                // failure of another. The copy keeps the ids, so the references still find their
                // blocks.
                ProjectEdits edits = base;
                retimeBlock(edits, ref, keepsLength, start, end, limit);
                const auto after = blockRange(edits, ref);
                ASSERT_TRUE(after);
                EXPECT_GE(after->second - after->first, 0) << start << " … " << end;
                // The round trip is the real test, because the reader refuses ranges that the
                // operations must not leave behind.
                EXPECT_NO_THROW(decodeJson<ProjectEdits>(encodeJson(edits)))
                    << static_cast<int>(ref.kind) << (keepsLength ? " move " : " trim ") << start << " … " << end;
            }
    }
    for (double delta : {-100.0, 100.0}) {
        ProjectEdits edits = base;
        BlockIds ids;
        for (const auto& ref : allBlockRefs(edits))
            ids.insert(ref.id);
        // The shift is clamped first and only then applied, for all the listed blocks together, so
        // one delta has to suit each of them.
        shiftBlocks(edits, ids, clampedShift(edits, ids, delta, recording));
        EXPECT_NO_THROW(decodeJson<ProjectEdits>(encodeJson(edits))) << delta;
    }
}

TEST(EditOperationsTest, TrimmingATakePastTheEditsEndIsRefused) {
    ProjectEdits edits;
    edits.cameraTakes = {take(12, 3)};
    const BlockRef ref{BlockKind::take, edits.cameraTakes[0].id};
    // Holding the end to 10 would put it before the take's start at 12 and give a negative length,
    // so the trim changes nothing.
    retimeBlock(edits, ref, false, 12, 14, 10);  // the edit now ends at 10 s
    EXPECT_EQ(edits.cameraTakes[0].start, 12);
    EXPECT_EQ(edits.cameraTakes[0].length, 3);
}

TEST(EditOperationsTest, WebcamPlacementAndMoves) {
    ProjectEdits edits;
    edits.webcam.size = 0.3;
    edits.webcamMoves = {WebcamKeyframe{.time = 2, .center = {0.2, 0.2}, .size = 0.2, .style = std::nullopt}};
    // The takes cover 0 to 10 and 5 to 15, so the time 6 used below lies in both.
    CameraTake early = take(0, 10), late = take(5, 10);
    late.moves = {WebcamKeyframe{.time = 0, .center = {0.1, 0.9}, .size = 0.25, .style = std::nullopt}};
    edits.cameraTakes = {early, late};

    // Overlapping takes: the later one in the list; a take without moves shows the base.
    EXPECT_EQ(webcamPlacementAt(edits, 0, 6).center, (Point{0.1, 0.9}));
    edits.cameraTakes = {late, early};
    // With the order reversed the take without moves wins. It shows the base bubble and doesn't
    // fall through to the other take or to the project's moves.
    EXPECT_EQ(webcamPlacementAt(edits, 0, 6), edits.webcam);
    EXPECT_EQ(webcamPlacementAt(edits, 3, 20).center, (Point{0.2, 0.2}));  // no take: project moves

    edits.cameraTakes = {late};
    // No take covers 30, and time 0 comes before the project move at 2, so this reads the base
    // bubble.
    WebcamBubble doubled = webcamPlacementAt(edits, 0, 30);  // the base bubble
    doubled.size = 0.6;
    doubled.center.x += 0.5;
    // The change is carried over to all stored moves: sizes by the factor 0.6 / 0.3 = 2, centres
    // by the offset 0.5. The project move goes from size 0.2 to 0.4 and from x 0.2 to 0.7, and the
    // take's move from 0.25 to 0.5.
    moveWebcam(edits, doubled, 0, 30);
    // The base would be 0.6 but is held to 0.5. The factor for the moves still comes from the
    // unclamped size; otherwise 0.2 would grow to only about 0.33.
    EXPECT_EQ(edits.webcam.size, 0.5);
    EXPECT_EQ(edits.webcam.center.x, 1.0);  // clamped
    EXPECT_DOUBLE_EQ(edits.webcamMoves[0].size, 0.4);
    EXPECT_DOUBLE_EQ(edits.webcamMoves[0].center.x, 0.7);
    EXPECT_DOUBLE_EQ(edits.cameraTakes[0].moves[0].size, 0.5);
    // Moving the bubble changes where and how large it is, not when its moves happen.
    EXPECT_EQ(edits.webcamMoves[0].time, 2);
}

}  // namespace
}  // namespace mirovan
