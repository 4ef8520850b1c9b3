/*
 * Checks what the scenes tool answers: the wording of each action, the order of texts and
 * pictures, the ring drawn on a frame, and paging. The tests write a touch log into a bundle, call
 * the tool through the fixture and flatten the answer with texts. An index into that list is also
 * the index of the content item, so imageAt can decode the picture found at the same place. The
 * ring test needs a project with a recorded movie; the paging test does without one and gets texts
 * only.
 */
#include "agent/tools/project/ScenesTool.h"

#include <gtest/gtest.h>

#include <cmath>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "media/project/RecordedProject.h"
#include "agent/tools/project/ToolGeometry.h"

namespace mirovan {
namespace {

// Keeps one entry per content item, with a placeholder for each picture, so positions match those
// in the result.
std::vector<std::string> texts(const MCPToolResult& result) {
    std::vector<std::string> out;
    for (const JSONValue& item : result.content)
        out.push_back(*item["type"]->asString() == "text" ? *item["text"]->asString() : "<image>");
    return out;
}

// Throws if the index is past the end; data that is not a JPEG gives a null image, which callers
// have to check for.
QImage imageAt(const MCPToolResult& result, std::size_t index) {
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(*result.content.at(index)["data"]->asString()));
    return QImage::fromData(bytes, "JPEG");
}

TEST(ActionText, TellsTapsLongPressesAndSwipesApartInDevicePixels) {
    const Size screen{1080, 2400};
    // Positions are fractions of the screen: 0.5 x 1080 = 540, and 0.50175 x 2400 = 1204.2, which
    // reads 1204.
    EXPECT_EQ(actionText({1, 1.1, {}, {}, 0.02}, {0.5, 0.50175}, {}, screen), "tap at 540,1204");
    EXPECT_EQ(actionText({1, 1.5, {}, {}, 0}, {0.1, 0.1}, {}, screen), "long press at 108,240");
    EXPECT_EQ(actionText({1, 1.5, {}, {}, 0.031}, {0.1, 0.1}, {0.9, 0.1}, screen), "swipe from 108,240 to 972,240");
    // A point that went through the placement's arithmetic lands a hair off the pixel it
    // was sent to: it reads as that pixel, not the one before.
    const Point sent{std::nextafter(540.0 / 1080, 0.0), std::nextafter(1900.0 / 2400, 0.0)};
    // Cutting off the decimals would give 539,1899 here, as both products may fall just below the
    // whole pixel.
    EXPECT_EQ(actionText({1, 1.5, {}, {}, 0.2}, sent, {0.5, 0.25}, screen), "swipe from 540,1900 to 540,600");
}

TEST(ScenesTool, ShowsEachActionsScreenWithARingAndTheFinalScreen) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 2.0, false);
    RecordingLog log = test::touchLog({{0.05, 0.2, {0.5, 0.5}}, {0.25, 0.9, {0.25, 0.25}, Point{0.75, 0.25}}}, 2.0);
    // Two moments are flagged in the log, but the edit below removes the one at 1.5 s, so the
    // answer may mention only 0.5 s.
    log.flags = {0.5, 1.5};
    bundle.writeLog(log);
    ProjectEdits edits = ProjectBundle::readEdits(bundle.editsFile());
    edits.removedFlags = {1.5};
    ProjectBundle::writeEdits(edits, bundle.editsFile());

    const MCPToolResult result = tools.call("scenes", R"({"project_path":")" + bundle.url().string() + R"("})");
    ASSERT_FALSE(result.isError) << result.joinedText();
    const std::vector<std::string> items = texts(result);
    // Eight items: the heading, the marked moments, a line and a picture for each of the two
    // actions, and the same pair for the final screen.
    ASSERT_EQ(items.size(), 8u) << result.joinedText();
    EXPECT_EQ(items[0],
              "Actions 1-2 of 2. Each frame is the screen right before the action, the red ring marks where the "
              "finger lands. Screen 320x640 device pixels; frames are scaled down, so convert image coordinates to "
              "device pixels for set_zooms.");
    EXPECT_EQ(items[1], "Marked moments at 0.5 s: the presenter flagged these results as worth reading.");
    // Times carry one decimal: the touches start at 0.05 s and 0.25 s and read 0.1 and 0.2.
    EXPECT_TRUE(items[2].starts_with("Action 1 at 0.1 s: tap at ")) << items[2];
    EXPECT_EQ(items[3], "<image>");
    EXPECT_TRUE(items[4].starts_with("Action 2 at 0.2 s: swipe from ")) << items[4];
    EXPECT_EQ(items[6], "Final screen after the last action.");
    EXPECT_EQ(items[7], "<image>");

    // The frame is the recorded screen at most 720 pixels a side, ringed in red where the
    // finger landed; the final screen has no ring.
    const QImage first = imageAt(result, 3);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(320, 640));
    ProjectAccess access(tools.host);
    const auto renderer = access.makeRenderer(ProjectContent::load(bundle), edits);
    const Point touch = videoRelativePoint(*renderer, {0.5, 0.5});
    // Looks 0.045 of the width, or 14.4 pixels, to the right of the touch, where the ring's line
    // runs; the centre of the ring would show the screen itself.
    const QPoint onRing(int(std::lround(touch.x * 320 + 0.045 * 320)), int(std::lround(touch.y * 640)));
    const QColor ring = first.pixelColor(onRing);
    // The limits are loose because JPEG does not keep colours exactly.
    EXPECT_GT(ring.red(), 200);
    EXPECT_LT(ring.green(), 90);
    const QColor plain = imageAt(result, 7).pixelColor(onRing);
    EXPECT_NEAR(plain.red(), test::kRecordedColour.red(), 12);
    EXPECT_NEAR(plain.green(), test::kRecordedColour.green(), 12);
}

TEST(ScenesTool, PagesTenActionsAtATime) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    std::vector<test::Touch> touches;
    for (int i = 0; i < 25; ++i)
        touches.push_back({1.0 + i, 1.1 + i});
    const ProjectBundle bundle = test::makeProject(folder.path(), 30, test::touchLog(touches, 30));
    // The argument is pasted in before the closing brace, so it must bring its own comma; an empty
    // string leaves from_action out.
    auto page = [&](const std::string& from) {
        return texts(tools.call("scenes", R"({"project_path":")" + bundle.url().string() + "\"" + from + "}"));
    };
    const auto firstPage = page("");
    EXPECT_TRUE(firstPage.front().starts_with("Actions 1-10 of 25.")) << firstPage.front();
    EXPECT_EQ(firstPage.back(), "More actions follow. Call scenes with from_action 11 to see them.");
    // A fraction is cut down, not rounded: 2.9 starts at action 2. A number in quotes is not taken
    // as a number, so the page starts at 1.
    EXPECT_TRUE(page(R"(,"from_action":2.9)").front().starts_with("Actions 2-11 of 25."));
    EXPECT_TRUE(page(R"(,"from_action":"3")").front().starts_with("Actions 1-10 of 25."));
    const auto lastPage = page(R"(,"from_action":21)");
    EXPECT_TRUE(lastPage.front().starts_with("Actions 21-25 of 25."));
    EXPECT_EQ(lastPage.back(), "Final screen after the last action.") << "no frames to show in a bundle without video";
    // A start past the end is pulled back to the last action, which gives a page of one.
    EXPECT_TRUE(page(R"(,"from_action":99)").front().starts_with("Actions 25-25 of 25."));

    const ProjectBundle still = test::makeProject(folder.path(), 3, {}, "Still");
    const auto none = texts(tools.call("scenes", R"({"project_path":")" + still.url().string() + R"("})"));
    EXPECT_TRUE(none.front().starts_with("No actions. Each frame is the screen")) << none.front();
    EXPECT_EQ(none.back(), "Final screen after the last action.");
}

}  // namespace
}  // namespace mirovan
