/*
 * Checks how recorded touches become suggested zoom blocks. `suggestZoomBlocks` takes gestures,
 * the known effects of taps and the recording's length; `keyboardTapTimes`, `groupTapsIntoZooms`
 * and `bridgeZoomGaps` are steps also tested alone. `tap` and `swipe` build the gestures, and
 * `expectSpans` compares the blocks' times.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/project/zoom/ZoomSuggestion.h"

namespace mirovan {
namespace {

TouchGesture tap(double start, Point at = {0.5, 0.3}, double length = 0.1, double reach = 0) {
    return {start, start + length, at, at, reach};
}

TouchGesture swipe(double start) { return {start, start + 0.3, {0.5, 0.5}, {0.5, 0.1}, 0.4}; }

struct Span {
    double start, end;
};

void expectSpans(const std::vector<ZoomBlock>& blocks, const std::vector<Span>& spans) {
    // Ends the helper on a differing count, before the loop could read past the end of `blocks`.
    ASSERT_EQ(blocks.size(), spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(blocks[i].start, spans[i].start, 1e-9) << "block " << i;
        EXPECT_NEAR(blocks[i].end, spans[i].end, 1e-9) << "block " << i;
    }
}

TEST(ZoomSuggestionTest, SingleTapGivesASmoothBlockAimedAtIt) {
    auto blocks = suggestZoomBlocks({tap(5, {0.2, 0.4})}, {}, 20);
    // A block opens 0.8 s before its first tap and closes 1.5 s after its last: 5 - 0.8 = 4.2 and
    // 5 + 1.5 = 6.5.
    expectSpans(blocks, {{4.2, 6.5}});
    EXPECT_EQ(blocks[0].zoom, 1.8);
    EXPECT_EQ(blocks[0].target, (Point{0.2, 0.4}));
    EXPECT_EQ(blocks[0].transition, ZoomTransition::smooth);
    EXPECT_FALSE(blocks[0].isManual);
    EXPECT_FALSE(blocks[0].allowsCrop);
    EXPECT_EQ(blocks[0].origin, ZoomOrigin::edited);
}

TEST(ZoomSuggestionTest, WorkedCases) {
    struct Case {
        const char* name;
        std::vector<TouchGesture> gestures;
        double duration;
        std::vector<Span> expected;
    };
    // Both lists hold quick taps low on the screen; five in a row count as typing, three do not.
    std::vector<TouchGesture> typing, fewKeys;
    for (int i = 0; i < 5; ++i)
        typing.push_back(tap(5 + 0.3 * i, {0.5, 0.8}, 0.1, 0.001));
    for (int i = 0; i < 3; ++i)
        fewKeys.push_back(tap(5 + 0.3 * i, {0.5, 0.8}, 0.1, 0.001));
    // A group cut less than 1.2 s after its start is dropped. The swipe at 5.5 leaves the tap at 5
    // with 4.2 to 5.5, which is 1.3 s, but falls only 0.3 s into the other group, which starts at
    // 5.2. In the spread case the second block starts at 4.7 and would leave the first just 0.5 s.
    // The tap at 8.5 would hold until 10 but stops 0.8 s before the end. In the last case the gap
    // from 4.5 to 5.1 is closed by extending the first block.
    const std::vector<Case> cases{
        {"nearby taps group", {tap(5, {0.3, 0.3}), tap(6, {0.35, 0.32})}, 20, {{4.2, 7.5}}},
        {"a swipe cuts both groups", {tap(5), swipe(5.5), tap(6)}, 20, {{4.2, 5.5}}},
        {"spread taps: only the second", {tap(5, {0.5, 0.1}), tap(5.5, {0.5, 0.9})}, 20, {{4.7, 7.0}}},
        {"early tap starts at 0", {tap(0.3)}, 20, {{0, 1.8}}},
        {"last second ignored", {tap(9.1)}, 10, {}},
        {"tail margin caps the hold", {tap(8.5)}, 10, {{7.7, 9.2}}},
        {"typing gives nothing", typing, 20, {}},
        {"three keys are taps", fewKeys, 20, {{4.2, 7.1}}},
        {"unsorted input", {tap(6, {0.35, 0.32}), tap(5, {0.3, 0.3})}, 20, {{4.2, 7.5}}},
        {"no gestures", {}, 20, {}},
        {"short recording", {tap(0.2)}, 0.9, {}},
        {"taps far apart bridge small gaps only", {tap(3), tap(5.9)}, 20, {{2.2, 5.1}, {5.1, 7.4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSpans(suggestZoomBlocks(c.gestures, {}, c.duration), c.expected);
    }
    // The group aims at its first tap, not at the average (0.45, 0.4).
    EXPECT_EQ(suggestZoomBlocks({tap(5, {0.3, 0.3}), tap(6, {0.6, 0.5})}, {}, 20)[0].target, (Point{0.3, 0.3}));
}

// An effect is matched to its tap by the tap's start time.
TEST(ZoomSuggestionTest, TapEffectsCutOrQuietenGroups) {
    // A navigating tap at 5.5 s ends at 5.6 and cuts the group of the tap at 5 s there.
    auto cut = suggestZoomBlocks({tap(5), tap(5.5)}, {{5.5, TapEffect::navigation}}, 20);
    expectSpans(cut, {{4.2, 5.6}});
    // A tap that changed nothing opens no block on its own…
    EXPECT_TRUE(suggestZoomBlocks({tap(5)}, {{5.0, TapEffect::nothing}}, 20).empty());
    // …but lengthens the block of a zoomed tap just before it.
    expectSpans(suggestZoomBlocks({tap(5), tap(6)}, {{6.0, TapEffect::nothing}}, 20), {{4.2, 7.5}});
    // A local effect leaves the block as it would be with no effect known.
    expectSpans(suggestZoomBlocks({tap(5)}, {{5.0, TapEffect::local}}, 20), {{4.2, 6.5}});
}

TEST(ZoomSuggestionTest, StepsOnTheirOwn) {
    std::vector<TouchGesture> keys;
    for (int i = 0; i < 4; ++i)
        keys.push_back(tap(1 + 0.5 * i, {0.5, 0.7}));
    keys.push_back(tap(3.2, {0.5, 0.2}));  // above the keyboard: ends the run
    EXPECT_EQ(keyboardTapTimes(keys), (std::set<double>{1, 1.5, 2, 2.5}));

    // A gap of 0.5 s is closed by moving the earlier block's end; the gap of 0.8 s below stays
    // open.
    auto bridged = bridgeZoomGaps({ZoomBlock{.start = 2, .end = 4}, ZoomBlock{.start = 4.5, .end = 6}});
    EXPECT_EQ(bridged[0].end, 4.5);
    auto apart = bridgeZoomGaps({ZoomBlock{.start = 2, .end = 4}, ZoomBlock{.start = 4.8, .end = 6}});
    EXPECT_EQ(apart[0].end, 4);

    // A tap whose time is not a number is ignored.
    EXPECT_TRUE(groupTapsIntoZooms({{std::nan(""), {0.5, 0.5}}}, {}, {}, 20).empty());
    // A cut point shorter than 1.2 s after a group's start drops the group.
    EXPECT_TRUE(groupTapsIntoZooms({{5, {0.5, 0.5}}}, {}, {5.0}, 20).empty());
}

}  // namespace
}  // namespace mirovan
