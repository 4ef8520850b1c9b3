/*
 * Checks how caption requests in JSON become timed caption lines, first through captionLines
 * directly and then through the set_captions tool on a stored project. Requests give times in
 * seconds of the edit or name a touch action; the resulting lines carry recording time, so the cut
 * in kCut makes the two differ. The tool tests read the edits file back after a call, which shows
 * both what was saved and what a refused call left alone.
 */
#include "agent/tools/project/CaptionsTool.h"

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"

namespace mirovan {
namespace {

// An edit that keeps 0–10 s and 20–30 s of the recording: edit time 10 is recording 20.
const EditTimeline kCut{[] {
    ClipSlice first, second;
    first.end = 10;
    second.start = 20;
    second.end = 30;
    return std::vector<ClipSlice>{first, second};
}()};

// Action 2 at 12 s lies in the removed stretch from 10 to 20 s, so it has no edit time of its own
// and falls on the cut.
const std::vector<TouchGesture> kActions = {{0.2, 0.3, {}, {}, 0}, {12, 12.1, {}, {}, 0}, {22, 22.1, {}, {}, 0}};

std::variant<std::vector<CaptionLine>, std::string> lines(const std::string& json,
                                                          const std::vector<TouchGesture>& actions = kActions) {
    // The JSON must be an array, since its pointer is dereferenced unchecked. The parsed value is
    // a temporary that lives until captionLines returns.
    return captionLines(*JSONValue::parse(json).asArray(), actions, kCut);
}

// Gives an empty string when the captions are accepted, which matches none of the expected
// messages.
std::string refusal(const std::string& json, const std::vector<TouchGesture>& actions = kActions) {
    auto result = lines(json, actions);
    auto* text = std::get_if<std::string>(&result);
    return text ? *text : "";
}

// Expects accepted captions: std::get throws on a refusal, which fails the test. Times are in
// recording seconds.
std::vector<std::tuple<double, double, std::string>> spans(const std::string& json) {
    auto result = lines(json);
    std::vector<std::tuple<double, double, std::string>> out;
    for (const CaptionLine& line : std::get<std::vector<CaptionLine>>(result))
        out.emplace_back(line.start, line.end, line.text);
    return out;
}

TEST(CaptionLines, RefusesTheFirstFaultyElementByItsNumber) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Numbers count from 1, and text is checked before timing. 1e300 has to be range-checked
    // before it becomes an integer. An action given as a string counts as absent, so the message
    // asks for either form. A negative start is refused even when the caption is long enough.
    const Case cases[] = {
        {R"([{"text":"ok","start":0,"end":1}, {"text":" \n "}])", "Caption 2 has no text."},
        {R"([7])", "Caption 1 has no text."},
        {R"([{"text":"a","action":0}])", "Caption 1: action must be an action number from scenes, 1-3."},
        {R"([{"text":"a","action":4}])", "Caption 1: action must be an action number from scenes, 1-3."},
        {R"([{"text":"a","action":1e300}])", "Caption 1: action must be an action number from scenes, 1-3."},
        {R"([{"text":"a","action":"2"}])",
         "Caption 1 needs an action number, or start and end in seconds of the edit."},
        {R"([{"text":"a","start":4,"end":4.5}])", "Caption 1: end must come at least 0.6 s after start."},
        {R"([{"text":"a","start":-1,"end":4}])", "Caption 1: end must come at least 0.6 s after start."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.json), c.message) << c.json;
    EXPECT_EQ(refusal(R"([{"text":"a","action":1}])", {}),
              "Caption 1: action must be an action number from scenes, 1-0.");
}

TEST(CaptionLines, PlacesActionCaptionsJustBeforeTheTouchAndConvertsToRecordingTime) {
    using Span = std::tuple<double, double, std::string>;
    // Action 1 at 0.2 s starts at 0; action 2.7 is action 2, in the cut: edit 10 − 0.35.
    EXPECT_EQ(spans(R"([{"text":" Tap here ","action":1},{"text":"Next","action":2.7,"seconds":0.3}])"),
              (std::vector<Span>{{0, 2.5, "Tap here"}, {9.65, 20.25, "Next"}}));
    // Equal starts: the first is clipped to nothing and dropped; an earlier one is cut at
    // the next start; one past the edit's end is dropped.
    EXPECT_EQ(spans(R"([{"text":"b","start":5,"end":9},{"text":"a","start":4,"end":6},
                        {"text":"c","start":5,"end":6},{"text":"late","start":19.9,"end":25}])"),
              (std::vector<Span>{{4, 5, "a"}, {5, 6, "c"}}));
}

// The folder must stay the first member: the tools and the bundle are built from its path, and
// members are destroyed in reverse order. The path member is a JSON fragment without braces, so a
// test can append further arguments.
struct SetCaptionsTest : ::testing::Test {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools{folder.path()};
    ProjectBundle bundle = test::makeProject(folder.path(), 30, test::touchLog({{5, 5.2}, {20, 20.2}}, 30));
    std::string path = R"("project_path":")" + bundle.url().string() + R"(")";
    ProjectEdits stored() const { return ProjectBundle::readEdits(bundle.editsFile()); }
};

TEST_F(SetCaptionsTest, ReplacesTheCaptionsAndReportsThemInEditTime) {
    // Nothing is cut here, so action 2 at 20 s gives 19.65 to 22.15, printed with one decimal. The
    // report is ordered by start, not by request order, and position 1 is stored as 0.94.
    const MCPToolResult result = tools.call(
        "set_captions",
        "{" + path + R"(,"captions":[{"text":"Open it","action":2},{"text":"Hi","start":1,"end":3}],
                        "style":"karaoke","animation":"pop","position":1})");
    EXPECT_EQ(result.joinedText(), "Set 2 captions:\n- 1.0-3.0 s: Hi\n- 19.6-22.1 s: Open it");
    const ProjectEdits edits = stored();
    ASSERT_EQ(edits.captions.size(), 2u);
    EXPECT_EQ(edits.captionStyle.look, CaptionLook::karaoke);
    EXPECT_EQ(edits.captionStyle.animation, CaptionAnimation::pop);
    EXPECT_DOUBLE_EQ(edits.captionStyle.position, 0.94);

    // Style names are case-sensitive. The empty list in this call would remove the captions, so
    // the unchanged edits below show that a bad style is refused before anything is written.
    EXPECT_EQ(tools.call("set_captions", "{" + path + R"(,"captions":[],"style":"Box"})").joinedText(),
              "style must be box, light, outline, shadow or karaoke.");
    EXPECT_EQ(stored(), edits);
    EXPECT_EQ(tools.call("set_captions", "{" + path + R"(,"captions":{}})").joinedText(), "captions must be a list.");
    EXPECT_EQ(tools.call("set_captions", "{" + path + R"(,"captions":[]})").joinedText(), "Removed all captions.");
    EXPECT_TRUE(stored().captions.empty());
    // Removing the captions leaves the switch that shows them on.
    EXPECT_TRUE(stored().showsCaptions);
}

}  // namespace
}  // namespace mirovan
