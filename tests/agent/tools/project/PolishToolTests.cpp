/*
 * Runs polish on a 30 second project with two touches and checks the trimmed slices, the zooms,
 * the format and the text of the answer. Without an open editor the result is read back from the
 * edits file; with one, it must arrive in the editor as a single undo step while the file stays as
 * it was. The remaining cases cover formats that are refused or passed over, and edits that can't
 * be read.
 */
#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "model/project/edit/EditTimeline.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

struct PolishToolTest : ::testing::Test {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools{folder.path()};
    ProjectBundle bundle = test::makeProject(folder.path(), 30, test::touchLog({{5, 5.2}, {20, 20.2}}, 30));

    std::string path() const { return R"("project_path":")" + bundle.url().string() + R"(")"; }
    ProjectEdits stored() const { return ProjectBundle::readEdits(bundle.editsFile()); }
};

TEST_F(PolishToolTest, TrimsToTheActivityKeepsHandSetZoomsAndSetsPortraitForAnAnySizeProject) {
    ProjectEdits edits = stored();
    // Both blocks cover the same 5 to 6 s and differ in isManual and origin, so how a zoom came
    // about decides whether it stays, not where it lies.
    ZoomBlock manual;
    manual.start = 5;
    manual.end = 6;
    manual.isManual = true;
    ZoomBlock suggested = manual;
    suggested.isManual = false;
    suggested.origin = ZoomOrigin::suggested;
    edits.zooms = {manual, suggested};
    ProjectBundle::writeEdits(edits, bundle.editsFile());

    const MCPToolResult result = tools.call("polish", "{" + path() + "}");
    ASSERT_FALSE(result.isError) << result.joinedText();
    const ProjectEdits polished = stored();
    ASSERT_FALSE(polished.slices.empty());
    // The first touch starts at 5 s and the last ends at 20.2 s, so the cut leaves 0.6 s before
    // and 1.2 s after them.
    EXPECT_DOUBLE_EQ(polished.slices.front().start, 4.4);
    EXPECT_DOUBLE_EQ(polished.slices.back().end, 21.4);
    EXPECT_EQ(polished.aspect, CanvasAspect::portrait);
    ASSERT_EQ(polished.zooms.size(), 1u);
    EXPECT_EQ(polished.zooms[0].id, manual.id);
    const double length = EditTimeline{polished.slices}.outputDuration();
    // 21.4 - 4.4 = 17.0 s is what the trimmed span would last at normal speed.
    EXPECT_LT(length, 17.0) << "the long pause plays faster";
    EXPECT_EQ(result.joinedText(),
              "Polished Demo: 30.0 s \u2192 " + formatFixed(length, 1) + " s, format 9:16, 1 zooms.");
}

TEST_F(PolishToolTest, AFormatIsTakenOnlyAsOneOfTheFourExactTexts) {
    // Spaces around a valid format are not trimmed, so the last two are refused as well.
    for (const char* format : {"Any Size", "9x16", " 9:16", "9:16 "}) {
        const MCPToolResult result = tools.call("polish", "{" + path() + R"(,"format":")" + format + "\"}");
        EXPECT_TRUE(result.isError);
        EXPECT_EQ(result.joinedText(), "format must be 9:16, 1:1, 16:9 or 4:3.") << format;
    }
    EXPECT_EQ(stored().aspect, CanvasAspect::free) << "a refused call stores nothing";

    EXPECT_FALSE(tools.call("polish", "{" + path() + R"(,"format":"16:9"})").isError);
    EXPECT_EQ(stored().aspect, CanvasAspect::widescreen);
    // A number is treated as no format at all. The widescreen stored above is then kept, since
    // portrait is chosen only for a project whose aspect is still free.
    const MCPToolResult kept = tools.call("polish", "{" + path() + R"(,"format":1.78})");
    EXPECT_NE(kept.joinedText().find("format 16:9"), std::string::npos) << kept.joinedText();
}

TEST_F(PolishToolTest, AnOpenEditorGetsTheCutAsOneUndoStepAndFailuresNameTheCause) {
    auto& editor = tools.host.openEditorOn(bundle);
    const ProjectEdits before = editor.edits;
    ASSERT_FALSE(tools.call("polish", "{" + path() + "}").isError);
    ASSERT_EQ(editor.undoSteps.size(), 1u);
    // An undo step holds the edits as they were before the change.
    EXPECT_EQ(editor.undoSteps[0], before);
    EXPECT_EQ(editor.edits.aspect, CanvasAspect::portrait);
    EXPECT_EQ(stored(), before) << "the editor saves its own document";

    EXPECT_EQ(tools.call("polish").joinedText(), "No project. Record one or pass project_path.");
    // The editor has to go first: while it is open the edits come from it, and the broken file
    // would not be read.
    tools.host.editors.clear();
    std::ofstream(bundle.editsFile().full()) << "{not json";
    const MCPToolResult broken = tools.call("polish", "{" + path() + "}");
    EXPECT_TRUE(broken.isError);
    // With a start position of 0, rfind matches only at the beginning, so this is a prefix test
    // that leaves the wording of the cause open.
    EXPECT_EQ(broken.joinedText().rfind("Could not polish: ", 0), 0u) << broken.joinedText();
}

}  // namespace
}  // namespace mirovan
