/*
 * Checks how set_zooms turns regions tied to action numbers into the zoom blocks and clip slices
 * stored in project.json. All tests share one log of seven touches, whose spacing decides what is
 * refused, split into follow shots or merged. Each test sends a JSON list through zooms and reads
 * the outcome back from disk with stored, so it sees what was really written. The last two tests
 * cover the effects on clip speed and length, and the limit on how far a zoom goes.
 */
#include <gtest/gtest.h>

#include "agent/tools/project/ProjectAccess.h"
#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "media/project/ProjectContent.h"

namespace mirovan {
namespace {

// Actions: 1 at 2 s; 2–4 a quick run in three places; 5 alone; 6 and 7 on one spot.
const std::vector<test::Touch> kTouches = {{2, 2.1, {0.5, 0.3}},   {5, 5.1, {0.5, 0.3}},    {5.6, 5.7, {0.2, 0.8}},
                                           {6.3, 6.4, {0.8, 0.8}}, {15, 15.1, {0.5, 0.5}}, {20, 20.1, {0.5, 0.5}},
                                           {21, 21.1, {0.5, 0.5}}};

// The members build on one another in the order declared: the folder must exist before the tools
// and the bundle, and path needs the bundle's location.
struct ZoomToolTest : ::testing::Test {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools{folder.path()};
    ProjectBundle bundle = test::makeProject(folder.path(), 30, test::touchLog(kTouches, 30));
    // Only a fragment of JSON: zooms adds the braces around it and the list after it.
    std::string path = R"("project_path":")" + bundle.url().string() + R"(")";

    MCPToolResult zooms(const std::string& list) {
        return tools.call("set_zooms", "{" + path + R"(,"zooms":)" + list + "}");
    }
    ProjectEdits stored() const { return ProjectBundle::readEdits(bundle.editsFile()); }
    // The region is in device pixels of the 320 x 640 screen. Anything in extra must start with a
    // comma.
    static std::string region(int first, const std::string& extra = "") {
        return R"({"first_action":)" + std::to_string(first) + R"(,"x":40,"y":100,"width":120,"height":80)" + extra +
               "}";
    }
};

TEST_F(ZoomToolTest, RefusesBadActionsRegionsAndZoomsTooCloseToTheActionBefore) {
    struct Case {
        std::string element;
        std::string message;
    };
    const std::string first = "first_action must be an action number from scenes.";
    const std::string last = "last_action must not come before first_action.";
    const std::string area = "Give x, y, width and height of the region in device pixels.";
    // The log has seven actions, so 0, -1 and 8 are out of range. A last_action of 8 gets the same
    // message as one that comes too early. Action 3 is pressed at 5.6 s, just 0.5 s after action 2
    // lets go, and so cannot have a zoom of its own; within the run 2-4 it is accepted.
    const Case cases[] = {
        {R"({"first_action":0,"x":1,"y":1,"width":1,"height":1})", first},
        {R"({"first_action":-1,"x":1,"y":1,"width":1,"height":1})", first},
        {R"({"first_action":8,"x":1,"y":1,"width":1,"height":1})", first},
        {R"({"first_action":"2","x":1,"y":1,"width":1,"height":1})", first},
        {R"({"first_action":5,"last_action":3,"x":1,"y":1,"width":1,"height":1})", last},
        {R"({"first_action":5,"last_action":8,"x":1,"y":1,"width":1,"height":1})", last},
        {R"({"first_action":1,"x":1,"y":1,"width":0,"height":1})", area},
        {R"({"first_action":1,"y":1,"width":10,"height":1})", area},
        {region(3), "Actions 3-3 are too close to the previous action to zoom."},
    };
    // A valid zoom goes first each time, so the message must come from the second element and the
    // whole list must be dropped for it.
    for (const Case& c : cases)
        EXPECT_EQ(zooms("[" + region(1) + "," + c.element + "]").joinedText(), c.message) << c.element;
    EXPECT_EQ(zooms("{}").joinedText(), "zooms must be a list.");
    EXPECT_TRUE(stored().zooms.empty()) << "a refused call stores nothing, also not the good first element";
}

TEST_F(ZoomToolTest, PlansFollowShotsHoldsAndMergesAndReportsThemInEditTime) {
    // The list is given out of time order on purpose: 5, 2-4, 6-7, then 1.
    const MCPToolResult result =
        zooms("[" + region(5, R"(,"follows_taps":false,"holds_result":true)") + "," +
              region(2, R"(,"last_action":4)") + "," + region(6, R"(,"last_action":7)") + "," + region(1) + "]");
    ASSERT_FALSE(result.isError) << result.joinedText();
    const std::vector<ZoomBlock> blocks = stored().zooms;
    std::vector<std::pair<double, double>> spans;
    for (const ZoomBlock& block : blocks) {
        // A zoom starts 1 s before its first press and ends 0.05 s after the last release: action
        // 1, pressed from 2 to 2.1 s, gives 1 to 2.15. Holding the result moves the end to 2.5 s
        // after the release, 15.1 + 2.5 = 17.6. Within a run the camera moves on 0.35 s before the
        // next press: 5.6 - 0.35 = 5.25.
        spans.emplace_back(block.start, block.end);
        EXPECT_TRUE(block.isManual && block.allowsCrop && block.origin == ZoomOrigin::edited);
        EXPECT_GE(block.zoom, 1.2);
        EXPECT_LE(block.zoom, 3);
    }
    // In time order: action 1; the run 2–4 as three follow shots; 5 with its hold as one
    // block; 6 and 7 on one spot as one, ending 0.8 s before nothing (the last).
    const std::vector<std::pair<double, double>> expected = {{1, 2.15},   {4, 5.25},   {5.25, 5.95},
                                                             {5.95, 6.45}, {14, 17.6}, {19, 21.15}};
    ASSERT_EQ(spans.size(), expected.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(spans[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(spans[i].second, expected[i].second, 1e-9) << i;
    }
    EXPECT_NE(blocks[1].target, blocks[2].target) << "each follow shot centres on its tap";
    const std::string text = result.joinedText();
    // Four zooms were asked for, but the run 2-4 takes three camera moves, hence 1 + 3 + 1 + 1 =
    // 6. The clip plays whole at normal speed, so edit times equal recording times here.
    EXPECT_TRUE(text.starts_with("Set 4 zooms, 6 camera moves:\n- 1.0-2.1 s in the edit, ")) << text;
    EXPECT_NE(text.find("\n- 6.0-6.5 s in the edit, "), std::string::npos) << text;
    // The last shot of the run lasts 6.45 - 5.95 = 0.5 s and so gets the remark.
    EXPECT_NE(text.find("x (short: under a second on screen)\n- 14.0-17.6 s in the edit, "), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nWide gaps between them show the whole screen. If a held result is short, drop "
                               "holds_result or establishes for that zoom."));

    EXPECT_EQ(zooms("[]").joinedText(), "Removed all zooms.");
    EXPECT_TRUE(stored().zooms.empty());
}

TEST_F(ZoomToolTest, AZoomPlaysAtNormalSpeedAndTheClipStretchesToCoverIt) {
    ProjectEdits edits = stored();
    // The clip now stops at 14 s, just where the zoom on action 5 begins, so that zoom would have
    // nothing to play over.
    edits.slices[0].end = 14;
    edits.slices[0].speed = 4;
    edits.slices[0].isPauseSpeedup = true;
    ProjectBundle::writeEdits(edits, bundle.editsFile());

    ASSERT_FALSE(zooms("[" + region(1) + "," + region(5) + "]").isError);
    const std::vector<ClipSlice> slices = stored().slices;
    // Cut at the zooms' edges: 0-1, 1-2.15, 2.15-14, 14-15.15 and 15.15-15.65 s. Only the second
    // and fourth play at normal speed; the others, the added tail included, keep speed 4 and the
    // pause mark.
    ASSERT_EQ(slices.size(), 5u);
    EXPECT_DOUBLE_EQ(slices.back().end, 15.15 + 0.5) << "0.5 s past the last zoom";
    for (const ClipSlice& slice : slices) {
        const bool zoomed = (slice.start == 1 && slice.end == 2.15) || slice.start == 14;
        EXPECT_EQ(slice.speed, zoomed ? 1 : 4) << slice.start;
        EXPECT_EQ(slice.isPauseSpeedup, !zoomed) << slice.start;
    }
}

TEST_F(ZoomToolTest, AWholeScreenRegionStillZoomsUntilSeventyPercentOfTheScreenShows) {
    ASSERT_FALSE(zooms(R"([{"first_action":1,"x":0,"y":0,"width":320,"height":640,"follows_taps":false}])").isError);
    ProjectAccess access(tools.host);
    const auto renderer = access.makeRenderer(ProjectContent::load(bundle), stored());
    const double share = renderer->videoRect().height() / renderer->scene().stageSize.height;
    ASSERT_EQ(stored().zooms.size(), 1u);
    // For example, a screen that takes up 0.8 of the stage's height gives 1 / (0.7 x 0.8), about
    // 1.79; at 0.4 the result, 3.57, is held to 3.
    EXPECT_NEAR(stored().zooms[0].zoom, std::min(3.0, std::max(1.2, 1 / (0.7 * share))), 1e-9);
}

}  // namespace
}  // namespace mirovan
