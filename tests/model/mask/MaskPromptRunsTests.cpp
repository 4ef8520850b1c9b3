/*
 * Checks how a mask's prompts share out its time and where a followed shape is blanked. A mask has
 * a first prompt, the anchor, and a list of later ones: addingFix edits them, promptSpans divides
 * a time range among given times, and promptRuns also gives empty prompts a stretch of their own.
 * trackFromFrames then clears the frames of such a stretch. The prompts come from two helpers,
 * real with one click and empty with neither box nor click.
 */
#include "model/mask/MaskPromptRuns.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

SmartMaskPrompt real(double time) { return SmartMaskPrompt{time, std::nullopt, {{{0.5, 0.5}, true}}, std::nullopt}; }
SmartMaskPrompt empty(double time) { return SmartMaskPrompt{time, std::nullopt, {}, std::nullopt}; }

TEST(MaskPromptRuns, AFixReplacesFixesAtItsMomentAndARealOneTheFirstPrompt) {
    MaskRegion mask;
    mask.shapePrompt = real(1.0);
    mask.shapeFixes = {real(2.97), real(3.10)};
    // 2.97 is 0.03 s from the new time and gives way, while 3.10 is 0.10 s away and stays. The new
    // entry goes to the back, so the list keeps the order of adding, not of time.
    MaskRegion fixed = addingFix(mask, real(3.0));
    ASSERT_EQ(fixed.shapeFixes.size(), 2u);
    EXPECT_EQ(fixed.shapeFixes[0].time, 3.10);
    EXPECT_EQ(fixed.shapeFixes[1].time, 3.0);

    MaskRegion replaced = addingFix(mask, real(1.02));
    EXPECT_EQ(replaced.shapePrompt->time, 1.02);
    EXPECT_EQ(replaced.shapeFixes, mask.shapeFixes);

    MaskRegion absent = addingFix(mask, empty(1.0));
    EXPECT_EQ(absent.shapePrompt, mask.shapePrompt) << "an empty prompt never replaces the first";
    EXPECT_EQ(absent.shapeFixes.back(), empty(1.0));
}

TEST(MaskPromptRuns, SpansMeetAtMidpointsAndAlwaysHoldTheirOwnTime) {
    EXPECT_EQ(promptSpans({4}, 1, 9), (std::vector<PromptSpan>{{1, 9}}));
    // Spans come back in time order whatever order the times had: 2 and 6 meet at (2 + 6) / 2 = 4.
    EXPECT_EQ(promptSpans({6, 2}, 1, 9), (std::vector<PromptSpan>{{1, 4}, {4, 9}}));
    // The time 12 lies past the end 9, so the span stretches to reach it.
    EXPECT_EQ(promptSpans({12}, 1, 9), (std::vector<PromptSpan>{{1, 12}}));
    EXPECT_TRUE(promptSpans({}, 1, 9).empty());
}

TEST(MaskPromptRuns, EmptyPromptsRunTowardTheNeighbouringRealPromptAwayFromTheAnchor) {
    MaskRegion mask;
    mask.shapePrompt = real(2);
    mask.shapeFixes = {real(8), empty(5)};
    auto runs = promptRuns(mask, 0, 10);
    ASSERT_EQ(runs.size(), 3u);
    // The real prompts at 2 and 8 divide the range at 5, and the empty prompt's run comes after
    // theirs in the list.
    EXPECT_EQ(runs[0].span, (PromptSpan{0, 5}));
    EXPECT_EQ(runs[1].span, (PromptSpan{5, 10}));
    EXPECT_EQ(runs[2].span, (PromptSpan{5, 8}));

    mask.shapePrompt = real(8);
    mask.shapeFixes = {real(2), empty(5)};
    runs = promptRuns(mask, 0, 10);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_DOUBLE_EQ(runs[2].span.lower, 2);
    // Here the run goes back from 5 to the real prompt at 2. It ends a sixtieth of a second late
    // so that the moment 5 itself falls inside, since a run's upper end is left out.
    EXPECT_DOUBLE_EQ(runs[2].span.upper, 5 + 1.0 / 60.0);

    MaskRegion onlyEmpty;
    onlyEmpty.shapePrompt = empty(3);
    runs = promptRuns(onlyEmpty, 0, 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].span, (PromptSpan{3, 10}));

    MaskRegion pastTheEnd;
    pastTheEnd.shapePrompt = real(1);
    pastTheEnd.shapeFixes = {empty(12)};
    EXPECT_EQ(promptRuns(pastTheEnd, 0, 10).size(), 1u) << "an inverted run is left out";
}

TEST(MaskPromptRuns, FollowedFramesAreEmptiedWhereTheTargetIsAbsentButNotAtRealPrompts) {
    SmartMaskFrames frames;
    frames.side = 2;
    for (int i = 0; i <= 10; ++i) {
        frames.times.push_back(i);
        frames.pixels.insert(frames.pixels.end(), 4, 255);
    }
    MaskRegion mask;
    mask.shapePrompt = real(2);
    mask.shapeFixes = {real(8), empty(5)};
    SmartMaskFrames tracked = trackFromFrames(mask, frames, 0, 10);
    // The empty stretch is 5 to 8 without 8, so frames 5, 6 and 7 turn to zero and frame 8, at a
    // real prompt, keeps its 255.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(tracked.cellsOf(i)[0] == 0, i >= 5 && i < 8) << "frame " << i;

    MaskRegion plain;
    plain.shapePrompt = real(2);
    EXPECT_EQ(trackFromFrames(plain, frames, 0, 10), frames);
    EXPECT_TRUE(needsShapeTracking(plain));
    plain.shapeFile = "A.smartmask";
    EXPECT_FALSE(needsShapeTracking(plain));
    EXPECT_FALSE(needsShapeTracking(MaskRegion{}));
}

}  // namespace
}  // namespace mirovan
