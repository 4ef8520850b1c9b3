/*
 * Checks how MotionSample::zoomBlocks turns a list of screen changes into zoom blocks on a
 * timeline. Small changes close together form a run, a run becomes a block with some lead and
 * tail, and large changes limit or cancel it. The cases pass a duration of 10 and compare only
 * start and end; separate tests look at the aim and the joining of blocks.
 */
#include <gtest/gtest.h>

#include "model/project/recording/MotionSample.h"

namespace mirovan {
namespace {

// The amounts 0.01 and 0.5 lie on either side of the limit between a small and a large change.
MotionSample small(double time, Rect region = {{0.7, 0.8}, {0.1, 0.1}}) { return {time, 0.01, region}; }
MotionSample large(double time) { return {time, 0.5, Rect{{0, 0}, {1, 1}}}; }

struct Span {
    double start, end;
};

void expectSpans(const std::vector<ZoomBlock>& blocks, const std::vector<Span>& spans) {
    // The assertion leaves this function when the counts differ, so the loop indexes neither list
    // past its end.
    ASSERT_EQ(blocks.size(), spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(blocks[i].start, spans[i].start, 1e-9) << i;
        EXPECT_NEAR(blocks[i].end, spans[i].end, 1e-9) << i;
    }
}

TEST(MotionSampleTest, WorkedCases) {
    struct Case {
        const char* name;
        std::vector<MotionSample> samples;
        std::vector<Span> expected;
    };
    // A run's block starts 0.5 before its first change and ends 1.2 after its last, so changes at
    // 2.0 to 2.4 give 1.5 to 3.6. A large change at 3.2 cuts the end to 3.2, and one at 4.0 keeps
    // the start from going back to 3.7. At 9.5 the block would be held to 9.0 to 10, which is too
    // short to keep.
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"too small", {{1, 0.002, Rect{{0, 0}, {0.1, 0.1}}}, {1.2, 0.2, std::nullopt}}, {}},
        {"three small changes", {small(2.0), small(2.2), small(2.4)}, {{1.5, 3.6}}},
        {"settled by a large change", {small(2.0), small(2.2), small(2.4), large(2.8)}, {}},
        {"closed by a late large change", {small(2.0), small(2.2), small(2.4), large(3.2)}, {{1.5, 3.2}}},
        {"starts at the large change", {large(4.0), small(4.2)}, {{4.0, 5.4}}},
        {"too near the end", {small(9.5)}, {}},
        {"unsorted", {small(2.4), small(2.0), small(2.2)}, {{1.5, 3.6}}},
        {"a thin tall region is passed over", {small(2.0, {{0.5, 0.2}, {0.03, 0.5}})}, {}},
        {"a narrow short region is used", {small(2.0, {{0.5, 0.2}, {0.03, 0.2}})}, {{1.5, 3.2}}},
        {"a large region is passed over", {small(2.0, {{0, 0}, {0.7, 0.7}})}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSpans(MotionSample::zoomBlocks(c.samples, 10), c.expected);
    }
}

TEST(MotionSampleTest, BlockIsAimedAtTheRunsCentre) {
    // Together the regions reach from 0.1 to 0.4 across and from 0.1 to 0.3 down, so the middle is
    // (0.25, 0.2).
    auto blocks = MotionSample::zoomBlocks({small(2.0, {{0.1, 0.1}, {0.1, 0.1}}), small(2.2, {{0.3, 0.2}, {0.1, 0.1}})}, 10);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(blocks[0].target.x, 0.25, 1e-12);
    EXPECT_NEAR(blocks[0].target.y, 0.2, 1e-12);
    EXPECT_EQ(blocks[0].zoom, 1.8);
    EXPECT_FALSE(blocks[0].isManual);
    EXPECT_EQ(blocks[0].origin, ZoomOrigin::edited);
}

TEST(MotionSampleTest, OverlappingRunsBecomeOneBlock) {
    // The second change makes the union too tall, so a new run opens at 2.2; their blocks
    // overlap and are joined, aimed at the first run's centre.
    auto blocks = MotionSample::zoomBlocks(
        {small(2.0, {{0.1, 0.1}, {0.1, 0.1}}), small(2.2, {{0.1, 0.7}, {0.1, 0.1}}), small(2.4, {{0.1, 0.7}, {0.1, 0.1}})},
        10);
    // The runs alone would give 1.5 to 3.2 and 1.7 to 3.6.
    expectSpans(blocks, {{1.5, 3.6}});
    EXPECT_NEAR(blocks[0].target.y, 0.15, 1e-12);
}

TEST(MotionSampleTest, EqualityComparesRegions) {
    EXPECT_EQ(small(1), small(1));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_NE(small(1), (MotionSample{1, 0.01, std::nullopt}));
    EXPECT_NE(small(1), small(1, {{0, 0}, {0.1, 0.1}}));
}

}  // namespace
}  // namespace mirovan
