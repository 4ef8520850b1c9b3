/*
 * Checks the zoom block from stored JSON to camera: decoding with fallbacks, lookup by time, the
 * ramps at its edges, framing, and the merging of block lists. It also checks `ZoomFollow`, which
 * turns pointer samples inside a block into keyframes for a moving target. `block`, `blockJson`
 * and `pointerAt` build inputs that set only what a test needs.
 */
#include <gtest/gtest.h>

#include "model/project/zoom/ZoomFollow.h"

namespace mirovan {
namespace {

// Leaves the id at its default. Tests below tell blocks apart by id alone, so they rely on each
// new block getting its own.
ZoomBlock block(double start, double end) {
    ZoomBlock b;
    b.start = start;
    b.end = end;
    return b;
}

// Keys in `extra` replace those of the base, which is how a case can turn `zoom` into null.
// `update` merges objects, so a case with nothing to add passes `Json::object()`.
Json blockJson(Json extra) {
    Json json = {{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"start", 1}, {"end", 2}, {"zoom", 1.8}, {"target", {0.5, 0.5}}};
    json.update(extra);
    return json;
}

// `transition` wins where both keys are present; `isInstant` decides only without it, and with
// neither the block is smooth. Missing keys get defaults, but a key that is present with a bad
// value throws.
TEST(ZoomBlockCodingTest, TransitionFallsBackOnLegacyIsInstant) {
    struct Case {
        Json extra;
        ZoomTransition expected;
    };
    const std::vector<Case> cases{
        {Json::object(), ZoomTransition::smooth},
        {{{"isInstant", true}}, ZoomTransition::cut},
        {{{"isInstant", false}}, ZoomTransition::smooth},
        {{{"transition", "natural"}, {"isInstant", true}}, ZoomTransition::natural},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeJson<ZoomBlock>(blockJson(c.extra)).transition, c.expected) << c.extra.dump();

    auto decoded = decodeJson<ZoomBlock>(blockJson({{"isInstant", true}}));
    EXPECT_FALSE(decoded.isManual);
    EXPECT_FALSE(decoded.allowsCrop);
    EXPECT_EQ(decoded.origin, ZoomOrigin::edited);
    // Encoding writes both keys, so a reader that knows only `isInstant` still sees a cut.
    Json written = encodeJson(decoded);
    EXPECT_EQ(written["transition"], "cut");
    EXPECT_EQ(written["isInstant"], true);
    EXPECT_EQ(decodeJson<ZoomBlock>(written), decoded);

    EXPECT_EQ(decodeJson<ZoomBlock>(blockJson({{"origin", "recorded"}})).origin, ZoomOrigin::recorded);
    for (Json bad : {blockJson({{"origin", "manual"}}), blockJson({{"transition", "Smooth"}}), blockJson({{"zoom", nullptr}})})
        EXPECT_THROW(decodeJson<ZoomBlock>(bad), JsonDecodeError) << bad.dump();
}

TEST(ZoomBlockTest, BlockAtAndEnvelope) {
    // The blocks overlap from 2 to 3, where the first in the list wins. A block includes its start
    // but not its end, so time 3 already belongs to the second and time 5 to none.
    std::vector<ZoomBlock> blocks{block(1, 3), block(2, 5)};
    EXPECT_EQ(ZoomBlock::blockAt(blocks, 1)->id, blocks[0].id);
    EXPECT_EQ(ZoomBlock::blockAt(blocks, 2.5)->id, blocks[0].id);
    EXPECT_EQ(ZoomBlock::blockAt(blocks, 3)->id, blocks[1].id);
    EXPECT_EQ(ZoomBlock::blockAt(blocks, 5), std::nullopt);

    auto b = block(10, 13);
    EXPECT_DOUBLE_EQ(b.envelope(true, 10), 0);
    // Half the height after 0.11 s means a ramp of 0.22 s on this 3 s block, mirrored before its
    // end at 12.89.
    EXPECT_NEAR(b.envelope(true, 10.11), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(b.envelope(true, 11.5), 1);
    EXPECT_NEAR(b.envelope(true, 12.89), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(b.envelope(true, 13), 0);
    // With the first argument false there are no ramps: the value is 1 from the very start.
    EXPECT_DOUBLE_EQ(b.envelope(false, 10), 1);
    EXPECT_NEAR(block(0, 0.3).envelope(true, 0.05), 0.5, 1e-12);  // 0.1 s ramps
    // A block whose end lies before its start gives 0 instead of a negative ramp.
    EXPECT_DOUBLE_EQ(block(2, 1).envelope(true, 1.5), 0);
}

TEST(ZoomBlockTest, CameraAndFraming) {
    // The phone fills the stage, so phone and stage coordinates are the same here.
    PhonePlacement filled{{100, 100}, {{0, 0}, {100, 100}}};
    auto manual = block(0, 1);
    manual.isManual = true;
    manual.zoom = 2;
    manual.target = {0, 0};
    // At zoom 2 half the stage is visible, so the centre cannot come nearer to an edge than 0.25,
    // even for a target in the corner. The second argument caps the zoom: 3 leaves 2 alone, while
    // 1 shows the whole stage.
    EXPECT_EQ(manual.cameraRect(filled, 3), (StageCamera{{0.25, 0.25}, 2}));
    EXPECT_EQ(manual.cameraRect(filled, 1), (StageCamera{{0.5, 0.5}, 1}));
    auto leaning = manual;
    leaning.isManual = false;
    EXPECT_EQ(leaning.cameraRect(filled, 3), StageCamera::leanFocus({0, 0}, 2, {0.5, 0.5}));

    // The zoom is one over the frame's size, kept within 1.2 and 3: 1 / 0.5 is 2, 1 / 0.9 is about
    // 1.11 and rises to 1.2, 1 / 0.2 is 5 and falls to 3. An empty frame gets 3 as well.
    EXPECT_DOUBLE_EQ(ZoomBlock::fitFrame({{0.25, 0.25}, {0.5, 0.5}}, filled).zoom, 2);
    EXPECT_DOUBLE_EQ(ZoomBlock::fitFrame({{0, 0}, {0.9, 0.9}}, filled).zoom, 1.2);
    EXPECT_DOUBLE_EQ(ZoomBlock::fitFrame({{0, 0}, {0.2, 0.2}}, filled).zoom, 3);
    EXPECT_DOUBLE_EQ(ZoomBlock::fitFrame({{0, 0}, {0, 0}}, filled).zoom, 3);
    // The frame's middle is at x = -0.15 + 0.25 = 0.1, which moves to 0.25 so that the view at
    // zoom 2 stays on the stage.
    EXPECT_EQ(ZoomBlock::fitFrame({{-0.15, 0.25}, {0.5, 0.5}}, filled).target, (Point{0.25, 0.5}));
    PhonePlacement flat{{100, 100}, {{0, 0}, {0, 0}}};
    auto degenerate = ZoomBlock::fitFrame({{0.25, 0.25}, {0.5, 0.5}}, flat);
    // A target that is not a number would fail both comparisons, so this also rules out a division
    // by the empty phone area.
    EXPECT_TRUE(degenerate.target.x >= 0 && degenerate.target.x <= 1);
}

TEST(ZoomBlockTest, MergingBlockLists) {
    auto existing = block(4, 6);
    auto touching = block(2, 4), colliding = block(3.9, 5), overlapA = block(7, 9), overlapB = block(8, 10);
    // Suggestions are tested only against existing blocks: 3.9 to 5 runs into 4 to 6 and is
    // dropped, 2 to 4 merely touches it and stays, and the two that overlap each other both stay.
    // The result is sorted by start.
    auto merged = ZoomBlock::mergeSuggestions({existing}, {overlapB, touching, colliding, overlapA});
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0].id, touching.id);
    EXPECT_EQ(merged[0].origin, ZoomOrigin::suggested);
    EXPECT_EQ(merged[1], existing);
    EXPECT_EQ(merged[2].id, overlapA.id);
    EXPECT_EQ(merged[3].id, overlapB.id);

    auto joined = ZoomBlock::mergeOverlapping({block(1, 3), block(2, 5)});
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].end, 5);
    // Blocks that only touch, at 3, are not joined.
    EXPECT_EQ(ZoomBlock::mergeOverlapping({block(1, 3), block(3, 4)}).size(), 2u);
    EXPECT_EQ(ZoomBlock::markRecorded({block(0, 1)})[0].origin, ZoomOrigin::recorded);
}

LiveSample pointerAt(double time, Point pointer) {
    LiveSample sample;
    sample.time = time;
    sample.pointer = pointer;
    return sample;
}

TEST(ZoomFollowTest, TargetTrailsThePointerOnALeash) {
    auto b = block(1, 5);
    b.zoom = 2;
    // The first keyframe is the block's start with its own target, even though the pointer is
    // already at 0.9. At 2 the target follows to 0.75, 0.15 behind the pointer. The repeat at 3,
    // the pointer off the screen at 3.5 and the sample at the block's end add nothing.
    auto follow = ZoomFollow::fromSamples(b, {pointerAt(1, {0.9, 0.5}), pointerAt(2, {0.9, 0.5}), pointerAt(3, {0.9, 0.5}),
                                               pointerAt(3.5, {1.5, 0.5}), pointerAt(5, {0.1, 0.1})});
    ASSERT_EQ(follow.keyframes.size(), 2u);
    EXPECT_EQ(follow.keyframes[0], (ZoomFollow::Keyframe{1, {0.5, 0.5}}));
    EXPECT_EQ(follow.keyframes[1].time, 2);
    EXPECT_NEAR(follow.keyframes[1].target.x, 0.75, 1e-12);
    EXPECT_EQ(follow.target(0), (Point{0.5, 0.5}));
    EXPECT_EQ(follow.target(2), follow.keyframes[1].target);

    // Steps of 0.003 beyond the leash add a keyframe every second step.
    std::vector<LiveSample> steps;
    for (int i = 0; i < 6; ++i)
        steps.push_back(pointerAt(2 + i * 0.1, {0.8 + 0.003 * i, 0.5}));
    auto stepped = ZoomFollow::fromSamples(b, steps);
    // These are the block's start and the pointer at 0.8, 0.806 and 0.812; a step of 0.003 alone
    // is too small to record.
    EXPECT_EQ(stepped.keyframes.size(), 4u);

    auto idle = ZoomFollow::fromSamples(b, {pointerAt(2, {0.6, 0.6})});
    EXPECT_EQ(idle.keyframes.size(), 1u);
    EXPECT_EQ(ZoomFollow{}.target(1), std::nullopt);
}

}  // namespace
}  // namespace mirovan
