/*
 * Checks how JSON arguments become changes to an Appearance, first by calling applyLookArguments
 * directly and then by running set_look on a project on disk. The direct tests go through apply,
 * whose LookChanges result holds either one string, the refusal, or a list of strings describing
 * what was written. Two helpers each unwrap one side of it, so the cases compare plain text. The
 * last test compares the stored edits before and after a call, since a refused call must leave
 * them equal and an accepted one must change the look without touching the slices.
 */
#include "agent/tools/project/LookTool.h"

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"

namespace mirovan {
namespace {

LookChanges apply(const std::string& json, Appearance& look) { return applyLookArguments(JSONValue::parse(json), look); }

// An accepted call gives an empty string, so a case that expects a message fails if nothing was
// refused. The look is local and dropped.
std::string refusal(const std::string& json) {
    Appearance look;
    const LookChanges changes = apply(json, look);
    const auto* text = std::get_if<std::string>(&changes);
    return text ? *text : "";
}

// A refusal becomes the single entry "refused", which can't be confused with an empty list of
// changes. The look belongs to the caller, who checks its fields afterwards.
std::vector<std::string> changes(const std::string& json, Appearance& look) {
    const LookChanges result = apply(json, look);
    const auto* list = std::get_if<std::vector<std::string>>(&result);
    return list ? *list : std::vector<std::string>{"refused"};
}

TEST(LookArguments, RefusesTheFirstBadSettingInTableOrder) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The second case names touch_style first, yet the message is about background, so the order
    // in the JSON doesn't matter. Names are case sensitive, and colors of five or eight hex digits
    // are refused. 1e300 fits no integer type, so the range has to be tested before the number is
    // converted.
    const Case cases[] = {
        {R"({"background":"image"})", "background must be wallpaper, gradient, motion, color or ambient."},
        {R"({"touch_style":"ring","background":"Gradient"})",
         "background must be wallpaper, gradient, motion, color or ambient."},
        {R"({"gradient":0})", "gradient must be 1-17."},
        {R"({"gradient":18})", "gradient must be 1-17."},
        {R"({"gradient":1e300})", "gradient must be 1-17."},
        {R"({"motion":17})", "motion must be 1-16."},
        {R"({"color":"#1c1c2"})", "color must be a hex color like #1C1C21."},
        {R"({"color":"#1c1c21ff"})", "color must be a hex color like #1C1C21."},
        {R"({"ambient":"Glow"})", "ambient must be glow or fill."},
        {R"({"camera_feel":"fast"})", "camera_feel must be cinematic, balanced or snappy."},
        {R"({"touch_style":"star"})", "touch_style must be ring, soft, glow or dot."},
        {R"({"touch_color":"white"})", "touch_color must be a hex color like #FFFFFF."},
        {R"({"entrance":"drop"})", "entrance must be blurRise, blurZoom or fly."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.json), c.message) << c.json;
}

TEST(LookArguments, WritesTheSettingsAndDescribesThemInTableOrder) {
    Appearance look;
    // Fractions are cut rather than rounded, so 3.9 selects gradient 3. A phone_size of 2 and a
    // zoom_depth of 1 are not refused but brought to the nearest limit, 0.95 and 1.3.
    EXPECT_EQ(changes(R"({"ambient":"fill","gradient":3.9,"phone_size":2,"zoom_depth":1,"shadow":0.5,
                          "background_blur":12.9,"color":" #1c1c21 ","shows_touches":false,"touch_color":"#ff8000"})",
                      look),
              (std::vector<std::string>{"gradient 3", "color 1C1C21", "ambient fill", "background blur 12",
                                        "phone size 0.95", "shadow 0.5", "zoom depth 1.3", "touch color FF8000",
                                        "touches hidden"}));
    EXPECT_EQ(look.backgroundKind, BackgroundKind::ambient) << "ambient is read after gradient";
    // The argument counts from 1 and the field from 0.
    EXPECT_EQ(look.gradientIndex, 2);
    EXPECT_EQ(look.ambientBase, look.color);
    // Only the description cuts the blur to 12; the look keeps the fraction.
    EXPECT_DOUBLE_EQ(look.wallpaperBlur, 12.9);
    EXPECT_DOUBLE_EQ(look.stagePhoneScale, 0.95);
    EXPECT_DOUBLE_EQ(look.zoomDepth, 1.3);
    EXPECT_FALSE(look.adaptsTouchColor);
    EXPECT_FALSE(look.showsTouches);

    Appearance other;
    // An unknown name and a motion given as a string are passed over without a refusal, and the
    // valid settings beside them still apply.
    EXPECT_EQ(changes(R"({"gradient":17,"zoom_depth":2,"gradient_typo":1,"motion":"3"})", other),
              (std::vector<std::string>{"gradient 17", "zoom depth 2.0"}));
    EXPECT_EQ(other.gradientIndex, 16);
    EXPECT_EQ(other.backgroundKind, BackgroundKind::gradient);
}

TEST(SetLookTool, StoresTheChangedLookOrRefusesWithNothingStored) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    const ProjectBundle bundle = test::makeProject(folder.path(), 10);
    const std::string path = R"("project_path":")" + bundle.url().string() + R"(")";
    const ProjectEdits before = ProjectBundle::readEdits(bundle.editsFile());

    // In the second call neither entry is usable, a string for gradient and an unknown name, so it
    // gets the same answer as a call with no settings.
    for (const std::string& json : {"{" + path + "}", "{" + path + R"(,"gradient":"3","blur":4})"})
        EXPECT_EQ(tools.call("set_look", json).joinedText(), "Pass at least one setting to change.");
    // The touch_style is valid by itself; the comparison below shows that it isn't stored when
    // another setting is refused.
    EXPECT_EQ(tools.call("set_look", "{" + path + R"(,"touch_style":"dot","background":"image"})").joinedText(),
              "background must be wallpaper, gradient, motion, color or ambient.");
    EXPECT_EQ(ProjectBundle::readEdits(bundle.editsFile()), before);

    const MCPToolResult result =
        tools.call("set_look", "{" + path + R"(,"background":"gradient","gradient":3,"phone_size":0.8})");
    EXPECT_EQ(result.joinedText(), "Updated Demo: background gradient, gradient 3, phone size 0.8.");
    const ProjectEdits after = ProjectBundle::readEdits(bundle.editsFile());
    EXPECT_EQ(after.look.gradientIndex, 2);
    EXPECT_DOUBLE_EQ(after.look.stagePhoneScale, 0.8);
    EXPECT_EQ(after.slices, before.slices);
}

}  // namespace
}  // namespace mirovan
