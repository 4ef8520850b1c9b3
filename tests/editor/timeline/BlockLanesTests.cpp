/*
 * Checks the names, symbols and colours that zooms and masks get on their timeline blocks. A
 * zoom's title depends on its origin and on how far the recorded focus travels during it; a mask's
 * motion name depends on which of its fields are filled.
 */
#include "editor/timeline/BlockLanes.h"

#include <gtest/gtest.h>

#include "model/project/recording/LiveSample.h"

namespace mirovan {
namespace {

LiveSample sample(double time, double x, double y) {
    LiveSample s;
    s.time = time;
    s.focus = {x, y};
    return s;
}

TEST(BlockLanesTest, ZoomBlocksAreNamedByTheirFactorAndWhereTheyCameFrom) {
    ZoomBlock zoom;
    zoom.start = 1;
    zoom.end = 3;
    zoom.zoom = 2;
    const std::vector<LiveSample> travelling{sample(0.5, 0, 0), sample(1, 0.5, 0.5), sample(2, 0.55, 0.5)};
    // The sample at 3 s falls exactly on the zoom's end and is not counted; if it were, the jump
    // to 0.9 would make this zoom a moving one. The travelling samples differ by 0.05 between 1 s
    // and 2 s, which is enough.
    const std::vector<LiveSample> still{sample(1, 0.25, 0.25), sample(2, 0.29, 0.25), sample(3, 0.9, 0.9)};
    struct Case {
        ZoomOrigin origin;
        bool isManual;
        const std::vector<LiveSample>* samples;
        std::string title, shortTitle, symbol;
        bool isSuggestion;
    };
    // The edited and suggested rows use the travelling samples too, yet get the plain title:
    // movement is named for recorded zooms. For an edited zoom, isManual picks the symbol.
    const std::vector<Case> cases{
        {ZoomOrigin::recorded, false, &travelling, "Moving Zoom 2.0×", "Move 2.0×",
         "arrow.up.and.down.and.arrow.left.and.right", false},
        // 0.04 away is not moving; the sample at 3 s lies past the zoom's end.
        {ZoomOrigin::recorded, false, &still, "Zoom 2.0×", "2.0×", "record.circle", false},
        {ZoomOrigin::edited, true, &travelling, "Zoom 2.0×", "2.0×", "viewfinder", false},
        {ZoomOrigin::edited, false, &travelling, "Zoom 2.0×", "2.0×", "hand.tap", false},
        {ZoomOrigin::suggested, false, &travelling, "Zoom 2.0×", "2.0×", "sparkles", true},
    };
    for (const Case& c : cases) {
        zoom.origin = c.origin;
        zoom.isManual = c.isManual;
        const TimedBlock block = BlockLanes::zoomBlock(zoom, *c.samples);
        EXPECT_EQ(block.title, c.title);
        EXPECT_EQ(block.shortTitle, c.shortTitle);
        EXPECT_EQ(block.systemImage, c.symbol);
        EXPECT_EQ(block.isSuggestion, c.isSuggestion);
    }
    // The loop left the origin at suggested. Set back to recorded, the zoom still isn't moving,
    // because there are no samples.
    zoom.origin = ZoomOrigin::recorded;
    EXPECT_FALSE(BlockLanes::isMovingZoom(zoom, {}));
    zoom.transition = ZoomTransition::cut;
    EXPECT_TRUE(BlockLanes::zoomBlock(zoom, {}).endsWithCut);
}

TEST(BlockLanesTest, AMaskShowsItsEffectAndHowItMoves) {
    MaskRegion mask;
    EXPECT_EQ(BlockLanes::maskMotionName(mask), "Stay Put");
    // Each step fills one more field and clears none, so the names show the precedence: text over
    // shape, shape over a track, and a track over staying put.
    mask.track.edit().push_back(MaskKey{});
    EXPECT_EQ(BlockLanes::maskMotionName(mask), "Follow Content");
    mask.shapeFile = "x.smartmask";
    EXPECT_EQ(BlockLanes::maskMotionName(mask), "Follow Shape");
    mask.textTarget = "Total";
    EXPECT_EQ(BlockLanes::maskMotionName(mask), "Follow Text");
    EXPECT_EQ(BlockLanes::maskMotionSymbol(mask), "text.viewfinder");
    mask.style = MaskStyle::highlight;
    EXPECT_EQ(BlockLanes::maskEffectName(mask.style), "Spotlight");
    EXPECT_EQ(BlockLanes::maskColor(MaskStyle::redact), QColor::fromRgbF(0.45f, 0.47f, 0.52f));
}

}  // namespace
}  // namespace mirovan
