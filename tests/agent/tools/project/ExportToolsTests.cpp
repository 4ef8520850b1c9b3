/*
 * Checks exporting a recorded project to a movie: which settings apply, what the answer says, and
 * what the finished file holds. The fixture's host supplies the look, the editor, the exporter and
 * a main executor that the tests drive by hand. An export call reads the project's saved edits,
 * after an open editor's changes have been stored, and answers with the movie's path plus a
 * warning for content it had to leave out. export_status then waits for a running export or
 * repeats the last result.
 */
#include "agent/tools/project/ExportTools.h"

#include <fstream>

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "media/project/RecordedProject.h"

namespace mirovan {
namespace {

// Resolution and format are matched exactly, as strings. Anything else is ignored without an error
// and the look decides, with its resolution raised to 1080p when it is lower. The frame rate comes
// from the look in each case.
TEST(AgentExportSettings, TakesExactTextsAndOtherwiseTheLookAtLeast1080p) {
    Appearance look;
    look.exportFrameRate = RecordingFrameRate::thirty;
    look.exportResolution = RecordingResolution::window;
    look.exportFormat = RecordingFormat::hevc;
    struct Case {
        std::string json;
        RecordingResolution resolution;
        RecordingFormat format;
    };
    // "0p" selects the window's own size, which the 1080p minimum does not raise because it was
    // asked for. "H264" and "1440P" fail on case alone and fall back to the look's HEVC and to
    // 1080p.
    const Case cases[] = {
        {"{}", RecordingResolution::p1080, RecordingFormat::hevc},
        {R"({"resolution":"1440p","format":"h264"})", RecordingResolution::p1440, RecordingFormat::h264},
        {R"({"resolution":"2160p"})", RecordingResolution::p2160, RecordingFormat::hevc},
        {R"({"resolution":"0p"})", RecordingResolution::window, RecordingFormat::hevc},
        {R"({"resolution":1080,"format":"H264"})", RecordingResolution::p1080, RecordingFormat::hevc},
        {R"({"resolution":"1440P"})", RecordingResolution::p1080, RecordingFormat::hevc},
    };
    for (const Case& c : cases) {
        const ExportSettings settings = agentExportSettings(JSONValue::parse(c.json), look);
        EXPECT_EQ(settings, (ExportSettings{RecordingFrameRate::thirty, c.resolution, c.format})) << c.json;
    }
    // A look above the minimum is kept as it is.
    look.exportResolution = RecordingResolution::p1440;
    EXPECT_EQ(agentExportSettings(JSONValue::parse("{}"), look).resolution, RecordingResolution::p1440);
}

struct ExportToolTest : ::testing::Test {
    // The body runs after the members below are built, so tools is ready here. These values apply
    // because path() passes no settings of its own.
    ExportToolTest() {
        tools.host.look.exportFrameRate = RecordingFrameRate::thirty;
        tools.host.look.exportFormat = RecordingFormat::h264;
    }
    std::string path(const ProjectBundle& bundle) const {
        return R"({"project_path":")" + bundle.url().string() + R"("})";
    }
    // Runs the main executor until the exporter is idle; returns false if that takes more than 120
    // s.
    bool settled() {
        return tools.host.mainExecutor.runUntil([&] { return !tools.host.exporter.state().isBusy(); },
                                                std::chrono::seconds(120));
    }

    // Declared before tools, which is built from its path, and so destroyed after it.
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools{folder.path()};
};

TEST_F(ExportToolTest, ExportsWithTheEditorsUnsavedEditsAndWarnsAboutLostShapes) {
    EXPECT_EQ(tools.call("export_status").joinedText(), "No export has run yet.");
    // A relative path is not accepted as a project, and with no recording to fall back on there is
    // nothing to export.
    EXPECT_EQ(tools.call("export", std::string(R"({"project_path":"relative.mirovan"})")).joinedText(),
              "No project to export. Record one or pass project_path.");

    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1.0, true);
    // The change is made only in the editor's memory, so the movie can be portrait only if the
    // export stores it before rendering.
    auto& editor = tools.host.openEditorOn(bundle);
    editor.edits.aspect = CanvasAspect::portrait;  // not saved yet
    MaskRegion smart;
    smart.end = 1;
    // No such file exists in the bundle. The export must still succeed and report the loss as a
    // second content item.
    smart.shapeFile = "missing.smartmask";
    editor.edits.masks = {smart};

    const MCPToolResult result = tools.call("export", path(bundle));
    ASSERT_FALSE(result.isError) << result.joinedText();
    const auto movie = folder / "exports" / "Demo.mp4";
    ASSERT_EQ(result.content.size(), 2u);
    EXPECT_EQ(*result.content[0]["text"]->asString(), "Exported: " + movie.string());
    EXPECT_TRUE(result.content[1]["text"]->asString()->starts_with("Warning: tracking data is missing for \""));
    const auto info = test::probe(movie);
    EXPECT_EQ(info["streams"][0]["codec_name"], "h264");
    // In portrait the 1080 of "1080p" is the width, and 1080 × 16 / 9 = 1920 is the height.
    EXPECT_EQ(info["streams"][0]["width"], 1080);
    EXPECT_EQ(info["streams"][0]["height"], 1920) << "the editor's portrait edit, saved first";
    EXPECT_EQ(info["streams"][1]["codec_type"], "audio");

    // The status repeats the path alone, without the warning.
    EXPECT_EQ(tools.call("export_status").joinedText(), "Exported: " + movie.string()) << "repeated until the next";
}

// Under a memory cap, or with a file that is no song, the movie used to lose its music
// without a word.
TEST_F(ExportToolTest, AnExportWithoutItsSongSaysWhy) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1.0, true);
    std::filesystem::create_directories(bundle.musicFolder());
    // The file exists where the edits expect it, so the export fails to decode it rather than to
    // find it.
    std::ofstream(bundle.musicFolder() / "ABCDEF12-notes.m4a") << "these are notes, not music";
    ProjectEdits edits = test::plainEdits(1.0);
    MusicTrack song;
    song.file = "ABCDEF12-notes.m4a";
    song.title = "Notes";
    edits.audio.music = song;
    // No editor is open in this test, so the edits have to be on disk before the call.
    ProjectBundle::writeEdits(edits, bundle.editsFile());

    const MCPToolResult result = tools.call("export", path(bundle));
    ASSERT_FALSE(result.isError) << result.joinedText();
    ASSERT_EQ(result.content.size(), 2u);
    EXPECT_EQ(*result.content[0]["text"]->asString(), "Exported: " + (folder / "exports" / "Demo.mp4").string());
    // The warning names the track by its title, not by its file name.
    EXPECT_EQ(*result.content[1]["text"]->asString(),
              "The music \"Notes\" couldn't be used: it isn't a sound file Mirovan can read.");
}

TEST_F(ExportToolTest, RefusesWhileTheStageExportsAndAnswersWithProgressAfterItsBudget) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Long", 6.0, false);
    // Started directly on the host's exporter, as the stage would. Six seconds at 60 frames per
    // second in 2160p make 360 large frames, enough work to be still running during the checks
    // below.
    tools.host.exporter.exportProject(bundle, std::nullopt,
                                      {RecordingFrameRate::sixty, RecordingResolution::p2160, RecordingFormat::hevc},
                                      tools.host.frameService, tools.host.backdrop);
    EXPECT_EQ(tools.call("export", path(bundle)).joinedText(), "Another export is running.");

    std::optional<MCPToolResult> status;
    // Called without the fixture's call helper because the answer has to stay pending. The
    // callback writes to status by reference, so status must outlive it.
    tools.tools->call("export_status", JSONValue::Object{}, [&](MCPToolResult r) { status = std::move(r); });
    tools.host.mainExecutor.runUntilIdle();
    EXPECT_FALSE(status) << "waits for the export";
    // Moves the manual clock past the tool's waiting budget without a real wait of 45 s. Running
    // out of budget is not an error: the answer carries the progress instead.
    tools.host.mainExecutor.advance(Seconds(45));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->joinedText().starts_with("Still exporting, ")) << status->joinedText();
    EXPECT_TRUE(status->joinedText().ends_with("% rendered. Call export_status to keep waiting."));
    EXPECT_FALSE(status->isError);
    // Stops the export and waits for it to settle, so that it no longer works in the folder when
    // the fixture removes it.
    tools.host.exporter.cancel();
    settled();
}

TEST_F(ExportToolTest, TheMovieShowsTheStagesWallpaperOrTheLooksOwnPictureBehindThePhone) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Backdrop", 0.3, false);
    // Each corner of the movie shows the quarter of the picture that covers it.
    const auto expectPicture = [&](const MCPToolResult& result, const char* which) {
        ASSERT_FALSE(result.isError) << result.joinedText();
        const std::string text = result.joinedText();
        // The path is whatever follows the first ": ", so this works only while the answer holds
        // no further text such as a warning.
        const QImage frame = test::firstMovieFrame(text.substr(text.find(": ") + 2));
        ASSERT_FALSE(frame.isNull()) << text;
        const QImage picture = test::quarteredPicture();
        // The points lie 5 % in from the edges, where the backdrop shows beside the phone. The
        // tolerance of 24 out of 255 per channel absorbs the loss of video coding.
        for (const auto& [x, y] : {std::pair{0.05, 0.05}, {0.95, 0.05}, {0.05, 0.95}, {0.95, 0.95}}) {
            const QColor shown = test::colourAt(frame, x, y);
            const QColor painted = test::colourAt(picture, x, y);
            EXPECT_NEAR(shown.red(), painted.red(), 24) << which << " at " << x << ", " << y;
            EXPECT_NEAR(shown.green(), painted.green(), 24) << which << " at " << x << ", " << y;
            EXPECT_NEAR(shown.blue(), painted.blue(), 24) << which << " at " << x << ", " << y;
        }
    };
    ProjectEdits edits = ProjectBundle::readEdits(bundle.editsFile());
    edits.look.backgroundKind = BackgroundKind::wallpaper;  // the look a new recording has
    // Blur would mix the colours of neighbouring quarters.
    edits.look.wallpaperBlur = 0;
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    tools.host.wallpaper = std::make_shared<const QImage>(test::quarteredPicture());
    expectPicture(tools.call("export", path(bundle)), "the wallpaper");

    // With the wallpaper gone, the same picture can reach the second movie only through the look's
    // image path.
    tools.host.wallpaper.reset();
    edits.look.backgroundKind = BackgroundKind::image;
    edits.look.imagePath = test::saveQuarteredPicture(folder / "Backdrop.png");
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    expectPicture(tools.call("export", path(bundle)), "the look's picture");
}

TEST_F(ExportToolTest, AFolderThatIsNoRecordingFailsAtOnceWithTheLoadersReason) {
    std::filesystem::create_directories(folder / "Broken.mirovan");
    // The metadata is valid JSON but empty, so the folder looks like a project until the loader
    // reads it.
    std::ofstream(folder / "Broken.mirovan" / "meta.json") << "{}";
    const MCPToolResult result = tools.call("export", path(ProjectBundle(folder / "Broken.mirovan")));
    EXPECT_TRUE(result.isError);
    EXPECT_TRUE(result.joinedText().starts_with("Export failed: ")) << result.joinedText();
}

}  // namespace
}  // namespace mirovan
