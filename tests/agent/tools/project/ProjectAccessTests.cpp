/*
 * Checks the layer through which the project tools find a project, read and store its edits, and
 * prepare a renderer. A project comes from a given path or from the host's last recording, and a
 * bundle that is still being recorded is refused for each tool tried here. Edits are taken from an
 * open editor if there is one and go back to it as undo steps; otherwise they are read from and
 * written to the file. The render size tests work out the picture's sides from the screen and the
 * chosen aspect.
 */
#include "agent/tools/project/ProjectAccess.h"

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "model/look/CanvasAspectTitle.h"

namespace mirovan {
namespace {

using test::FakeProjectHost;

// The tests change host after access has been built and access sees it, so host must be declared
// first and outlive it.
struct ProjectAccessTest : ::testing::Test {
    test::TemporaryFolder folder;
    FakeProjectHost host{folder.path()};
    ProjectAccess access{host};
    ProjectBundle bundle = test::makeProject(folder.path(), 10);

    std::optional<ProjectBundle> resolve(const std::string& json) { return access.resolveProject(JSONValue::parse(json)); }
};

TEST_F(ProjectAccessTest, AGivenPathMustBeAnAbsoluteProjectFolderAndOtherwiseNothingIsUsed) {
    // A usable last recording is present, so quietly falling back to it would return a project
    // where the refused paths below expect none.
    host.last = test::makeProject(folder.path(), 5, {}, "Last").url();
    std::filesystem::create_directories(folder / "Plain");
    std::ofstream(folder / "file.txt") << "x";
    std::filesystem::create_directories(folder / "Linked.mirovan");
    std::filesystem::create_symlink(bundle.metaFile().full(), folder / "Linked.mirovan" / "meta.json");
    // Makes Demo.mirovan reachable by its relative name, so that path is refused for being
    // relative and not for being missing.
    std::filesystem::current_path(folder.path());

    // Not a string: the last recording.
    for (const char* json : {R"({})", R"({"project_path":5})", R"({"project_path":null})"})
        EXPECT_EQ(resolve(json), ProjectBundle(*host.last)) << json;
    EXPECT_EQ(resolve(R"({"project_path":")" + bundle.url().string() + R"("})"), bundle);

    // Given but unusable: none, never the last recording.
    const std::vector<std::string> refused = {
        "Demo.mirovan",  // relative, although it exists from the working folder
        "./Demo.mirovan",
        "~/Demo.mirovan",
        "",
        (folder / "Missing.mirovan").string(),
        (folder / "Plain").string(),     // a folder without the project's documents
        (folder / "file.txt").string(),  // a file
        (folder / "Linked.mirovan").string(),  // its meta.json is a link to another bundle's
        "/",
    };
    // The arguments are built as a JSON value, not as text, so the paths need no escaping.
    for (const std::string& path : refused)
        EXPECT_EQ(access.resolveProject(JSONValue::Object{{"project_path", path}}), std::nullopt) << path;
}

TEST_F(ProjectAccessTest, TheLastRecordingCountsOnlyWhileItStillExists) {
    EXPECT_EQ(resolve("{}"), std::nullopt);
    host.last = bundle.url();
    EXPECT_EQ(resolve("{}"), bundle);
    // host.last still names the folder after this, so its existence has to be checked when the
    // project is resolved, not when it was recorded.
    std::filesystem::remove_all(bundle.url());
    EXPECT_EQ(resolve("{}"), std::nullopt);
}

// The bundle the stage is recording into has no edit or segments yet: every project tool
// says it is being recorded rather than passing on a missing file.
TEST(ProjectAccessRecording, ABundleStillBeingRecordedIsRefusedWithWhy) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder / "host");
    const ProjectBundle bundle = test::makeProject(folder.path(), 4, test::touchLog({{1, 1.1}}, 4));
    tools.host.recording = bundle.url();
    const std::string recording = "This project is still being recorded. Stop the recording first.";
    const std::string given = R"({"project_path":")" + bundle.url().string() + R"("})";
    // Only the path is passed. A bare set_look call would normally answer that a setting is
    // needed, so the recording check must come before a tool looks at its own arguments.
    for (const char* tool : {"scenes", "set_captions", "set_zooms", "set_look", "polish", "export", "music_grid"})
        EXPECT_EQ(tools.call(tool, given).joinedText(), recording) << tool;
    // The same refusal holds when the bundle is reached as the last recording, without a path.
    tools.host.last = bundle.url();
    EXPECT_EQ(tools.call("scenes").joinedText(), recording);
    tools.host.recording.reset();
    EXPECT_FALSE(tools.call("scenes").isError);
}

TEST_F(ProjectAccessTest, EditsComeFromTheOpenEditorAndGoBackAsOneUndoStepEach) {
    // Read before the editor opens, to show at the end that the file has not changed.
    ProjectEdits onDisk = access.currentEdits(bundle);
    auto& editor = host.openEditorOn(bundle);
    editor.edits.aspect = CanvasAspect::square;  // unsaved in the editor
    EXPECT_EQ(access.currentEdits(bundle).aspect, CanvasAspect::square);

    ProjectEdits changed = editor.edits;
    access.storeEdits(changed, bundle);
    EXPECT_TRUE(editor.undoSteps.empty()) << "equal edits add no step";
    changed.aspect = CanvasAspect::portrait;
    access.storeEdits(changed, bundle);
    changed.aspect = CanvasAspect::classic;
    access.storeEdits(changed, bundle);
    // Three stores but two steps, since the first store changed nothing. Step 0 holds the unsaved
    // square aspect, so undoing returns to what the editor showed and not to the file.
    ASSERT_EQ(editor.undoSteps.size(), 2u);
    EXPECT_EQ(editor.undoSteps[0].aspect, CanvasAspect::square);
    EXPECT_EQ(ProjectBundle::readEdits(bundle.editsFile()), onDisk) << "the editor saves, not the tool";
}

TEST_F(ProjectAccessTest, WithoutAnEditorTheFileIsWrittenAtOnceAndAFailedWriteKeepsTheOldOne) {
    ProjectEdits edits = access.currentEdits(bundle);
    edits.aspect = CanvasAspect::widescreen;
    access.storeEdits(edits, bundle);
    EXPECT_EQ(ProjectBundle::readEdits(bundle.editsFile()).aspect, CanvasAspect::widescreen);
    const std::string text = test::readFile(bundle.editsFile().full());
    EXPECT_LT(text.find("\"aspect\""), text.find("\"look\"")) << "sorted keys";

    std::filesystem::remove(bundle.editsFile().full());
    std::filesystem::create_directory(bundle.editsFile().full());  // nothing can replace a folder
    edits.aspect = CanvasAspect::square;
    EXPECT_ANY_THROW(access.storeEdits(edits, bundle));
    EXPECT_TRUE(std::filesystem::is_directory(bundle.editsFile().full()));
    // Edits that can't be read must raise an error here too; returning default edits would let a
    // later store replace the user's work.
    EXPECT_ANY_THROW(access.currentEdits(bundle));
}

TEST(ProjectRenderSize, FollowsTheAspectTruncatedToWholePixels) {
    struct Case {
        CanvasAspect aspect;
        Size expected;
    };
    // The shorter side, 800, is kept and the other follows the aspect: 800 x 16 / 9 = 1422.2 gives
    // 1422, and 800 x 4 / 3 = 1066.7 gives 1066, which rounding would have made 1067. A free
    // aspect leaves the size as it is.
    for (const Case& c : {Case{CanvasAspect::free, {1280, 800}}, Case{CanvasAspect::portrait, {800, 1422}},
                          Case{CanvasAspect::widescreen, {1422, 800}}, Case{CanvasAspect::square, {800, 800}},
                          Case{CanvasAspect::classic, {1066, 800}}})
        EXPECT_EQ(ProjectAccess::renderSize({1280, 800}, c.aspect), c.expected) << canvasAspectTitle(c.aspect);
    // Cut to whole pixels, both sides would be 0, so each is raised to at least 1.
    EXPECT_EQ(ProjectAccess::renderSize({0.4, 0}, CanvasAspect::free), (Size{1, 1}));
}

TEST_F(ProjectAccessTest, ARendererIsLaidOutAtTheRenderSize) {
    const ProjectContent content = ProjectContent::load(bundle);
    ProjectEdits edits = access.currentEdits(bundle);
    edits.aspect = CanvasAspect::portrait;
    auto renderer = access.makeRenderer(content, edits);
    ASSERT_NE(renderer, nullptr);
    // Within 600 x 1066, the sides made even for the encoders.
    EXPECT_LE(renderer->size().width, 600);
    EXPECT_EQ(renderer->size().height, 1066);
    // At a height of 1066 this tolerance accepts the even widths 598 and 600, with ratios of
    // 0.5610 and 0.5629, but not 596.
    EXPECT_NEAR(double(renderer->size().width) / renderer->size().height, 0.5625, 0.002);
}

}  // namespace
}  // namespace mirovan
