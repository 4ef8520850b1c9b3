/*
 * Checks the time arithmetic behind copying and placing timeline blocks: the spans a clipboard
 * covers, the free gap around a time, the fitting of a proposed range between neighbours, and the
 * hashing of block references. Spans are half-open, so one block may start exactly where another
 * ends.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "model/project/edit/BlockClipboard.h"

namespace mirovan {
namespace {

TEST(BlockClipboardTest, SpansStartEndAndIds) {
    BlockClipboard empty;
    EXPECT_EQ(empty.startTime(), 0);
    EXPECT_EQ(empty.endTime(), 0);
    EXPECT_TRUE(empty.ids().empty());

    BlockClipboard clipboard;
    clipboard.zooms.push_back(ZoomBlock{.start = 5, .end = 7});
    clipboard.captions.push_back(CaptionLine{.start = 2, .end = 3, .text = {}});
    // The spans follow the kinds, zooms before captions, and not time. The start is therefore the
    // smallest over both kinds, 2 from the caption, and the end the largest, 7 from the zoom.
    EXPECT_EQ(clipboard.spans(), (std::vector<TimeSpan>{{5, 7}, {2, 3}}));
    EXPECT_EQ(clipboard.startTime(), 2);
    EXPECT_EQ(clipboard.endTime(), 7);
    EXPECT_EQ(clipboard.ids(), (std::vector<Uuid>{clipboard.zooms[0].id, clipboard.captions[0].id}));
}

TEST(BlockClipboardTest, FreeGapAround) {
    const std::vector<TimeSpan> spans{{1, 2}, {4, 6}};
    struct Case {
        double t;
        std::optional<TimeSpan> expected;
    };
    // Time 1 lies inside the span 1 to 2, so there is no gap. Time 7 lies after the last span, so
    // its gap runs on to the limit, 10.
    for (const auto& c : std::vector<Case>{{3, TimeSpan{2, 4}},
                                           {2, TimeSpan{2, 4}},  // a span's end is free
                                           {1, std::nullopt},
                                           {7, TimeSpan{6, 10}}}) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(freeGapAround(spans, c.t, 10), c.expected);
    }
    EXPECT_EQ(freeGapAround({}, 3, 10), (TimeSpan{0, 10}));
}

TEST(BlockClipboardTest, FitBetweenNeighbours) {
    const std::vector<TimeSpan> neighbours{{0, 2}, {5, 9}};
    // The midpoint 2.5 picks the gap 2 to 5. The flag keeps the length of 2 s, so the block slides
    // right to start at 2.
    EXPECT_EQ(fitBetweenNeighbours(neighbours, true, 1.5, 3.5, 20), (TimeSpan{2, 4}));
    // The upper neighbour starts at the midpoint and still bounds the block from above.
    EXPECT_EQ(fitBetweenNeighbours(neighbours, true, 4, 6, 20), (TimeSpan{3, 5}));
    // Without the flag each end is held on its own: 1 becomes 2 and 6 becomes 5, so the length
    // changes.
    EXPECT_EQ(fitBetweenNeighbours(neighbours, false, 1, 6, 20), (TimeSpan{2, 5}));
    // A moved block longer than its gap is cut at the upper neighbour.
    EXPECT_EQ(fitBetweenNeighbours(neighbours, true, 2, 7, 20), (TimeSpan{2, 5}));
    // With no neighbours only 0 and the limit count: 22 is 2 s too far, so the whole block moves
    // back by 2 s.
    EXPECT_EQ(fitBetweenNeighbours({}, true, 18, 22, 20), (TimeSpan{16, 20}));
}

TEST(BlockClipboardTest, RefsAreHashedAndComparedByKindAndId) {
    Uuid id = Uuid::random();
    std::unordered_set<BlockRef> refs{{BlockKind::zoom, id}, {BlockKind::take, id}, {BlockKind::zoom, id}};
    EXPECT_EQ(refs.size(), 2u);
}

}  // namespace
}  // namespace mirovan
