/*
 * Opens whole editor windows on projects on disk and checks what opening, editing, exporting and
 * closing leave in the model, the register of open editors, the analytics events and the files.
 * The order of events on closing is tested with a frame held on another thread: HeldPipeline hands
 * out HeldPlayers, whose frames block in a shared HeldDrawing until somebody waits for the player.
 * The log in HeldDrawing then tells whether the frame or the close ended first.
 */
#include "editor/window/EditorWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "editor/model/EditorModel.h"
#include "editor/model/ProjectFramePipeline.h"
#include "editor/window/EditorCommands.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "platform/core/SerialExecutor.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/WallpaperAccessNote.h"

namespace mirovan {
namespace {

// Preview frames drawn on a thread of their own, the first one held there until let go:
// what a slow picture looks like to the editor. Keeps the order of what happened.
class HeldDrawing {
public:
    // Runs on the player's thread. It reports that it is holding, then sleeps until the release.
    // m_released is not set back, so later frames pass straight through, each with its own log
    // entry. The entry is written before the job ends, and so before the thread can be idle.
    void drawFrame() {
        std::unique_lock lock(m_mutex);
        m_holding = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        m_log.push_back("frame ended");
    }
    // Stays true once the first frame has begun, even after its release, so a caller that polls
    // cannot miss it.
    bool isHolding() {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }
    void noteWaitedFor() {
        std::lock_guard lock(m_mutex);
        m_waitedFor = true;
        m_changed.notify_all();
    }
    // Lets the frame go once someone waits for it, or after `patience` when nobody does.
    void releaseWhenWaitedFor(std::chrono::seconds patience) {
        std::unique_lock lock(m_mutex);
        // The condition is tested before sleeping, so a note made earlier is not lost. If nobody
        // waits within the patience, the frame is let go all the same: the test then fails on the
        // order of the log and does not hang.
        m_changed.wait_for(lock, patience, [this] { return m_waitedFor; });
        m_released = true;
        m_changed.notify_all();
    }
    void note(std::string event) {
        std::lock_guard lock(m_mutex);
        m_log.push_back(std::move(event));
    }
    // Returns a copy taken under the lock, so the caller can compare it while the drawing thread
    // may still add to the log.
    std::vector<std::string> log() {
        std::lock_guard lock(m_mutex);
        return m_log;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // These flags and the log are guarded by m_mutex. Each flag goes from false to true once and
    // never back.
    bool m_holding = false;
    bool m_waitedFor = false;
    bool m_released = false;
    std::vector<std::string> m_log;
};

class HeldPlayer final : public FramePlayer {
public:
    explicit HeldPlayer(std::shared_ptr<HeldDrawing> drawing) : m_drawing(std::move(drawing)) {}
    Task<void> prime(double) override { co_return; }
    Task<PlaybackFrame> frame(double, double) override {
        // The job holds its own reference to the drawing, so it does not depend on the player's.
        // As a named local it lives in the coroutine's frame, and so stays valid until the awaited
        // work is done.
        auto work = [drawing = m_drawing] {
            drawing->drawFrame();
            return PlaybackFrame{};
        };
        co_return co_await runBlocking(m_thread, work);
    }
    void waitUntilIdle() override {
        // The note has to come before the wait, since it is what gets the held frame released. The
        // other way round, this call would block until the releaser's patience ran out.
        m_drawing->noteWaitedFor();
        m_thread.waitUntilIdle();
    }

private:
    std::shared_ptr<HeldDrawing> m_drawing;
    SerialExecutor m_thread{"Mirovan.TestDraw"};
};

// The project's own pipeline, with held players.
class HeldPipeline final : public FramePipeline {
public:
    HeldPipeline(const ProjectContent& content, DeviceFrameService& frames, std::shared_ptr<HeldDrawing> drawing)
        : m_pipeline(content, frames, m_backdrop), m_drawing(std::move(drawing)) {}
    void rebuild(const ProjectEdits& edits, double detail, bool reusesLayers) override {
        m_pipeline.rebuild(edits, detail, reusesLayers);
    }
    bool hasRenderer() const override { return m_pipeline.hasRenderer(); }
    // All players share one drawing, so the hold and the log cover the whole pipeline whichever
    // player draws.
    std::shared_ptr<FramePlayer> makePlayer() override { return std::make_shared<HeldPlayer>(m_drawing); }
    std::optional<PhonePlacement> placement() const override { return m_pipeline.placement(); }

private:
    // Declared before m_pipeline, which is given it in the constructor, and so also destroyed
    // after it.
    BackgroundPictureSource m_backdrop{[] { return WallpaperPicture{}; }};
    ProjectFramePipeline m_pipeline;
    std::shared_ptr<HeldDrawing> m_drawing;
};

class EditorWindowTest : public ::testing::Test, protected editortest::WindowFixture {
protected:
    bool sent(const std::string& event) const {
        const auto& events = analyticsClient.events;
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

TEST_F(EditorWindowTest, IsRefusedWithoutAnExportFinishedHandler) {
    EditorWindow::Services incomplete = services();
    incomplete.onExportFinished = nullptr;
    // A project that is missing does not throw, as a test further down shows, so the exception
    // here points to the handler and not to the path.
    EXPECT_THROW(EditorWindow(incomplete, "/p/a.mirovan"), std::invalid_argument);
}

TEST_F(EditorWindowTest, OpensThroughALinkAndRegistersTheResolvedBundle) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    std::filesystem::create_directory_symlink(folder.path(), folder.path() / "link");
    // The path goes through a link, a "." and a trailing slash, yet the editor is found under
    // bundle.url(). One project thus has one key, whichever way it was reached.
    EditorWindow window(services(), folder.path() / "link" / "./Demo.mirovan/");
    ASSERT_TRUE(window.model());
    ASSERT_NE(window.view(), nullptr);
    EXPECT_EQ(openEditors.editor(bundle.url()), window.model());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Demo \u2014 Editing a recording \u00b7 0:10"));
    EXPECT_TRUE(sent("editor_opened"));
    EXPECT_GE(window.minimumWidth(), 900);
    EXPECT_GE(window.minimumHeight(), 620);
}

TEST_F(EditorWindowTest, AProjectThatCannotOpenShowsWhyAndIsNeitherRegisteredNorReported) {
    const std::filesystem::path missing = folder.path() / "Missing.mirovan";
    EditorWindow window(services(), missing);
    EXPECT_FALSE(window.model());
    EXPECT_EQ(window.view(), nullptr);
    auto* description = window.findChild<QLabel*>(QStringLiteral("failure-description"));
    ASSERT_NE(description, nullptr);
    EXPECT_FALSE(description->text().isEmpty());
    EXPECT_FALSE(sent("editor_opened"));
    EXPECT_EQ(openEditors.editor(missing), nullptr);
}

TEST_F(EditorWindowTest, ExportSettingsComeFromTheLookAndEveryExportWritesThemBack) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    EditorWindow window(services(), bundle.url());
    EditorView* view = window.view();
    // The fixture's look is a fresh one, and its export fields give the same settings as a default
    // ExportSettings.
    EXPECT_EQ(window.defaultExport(), ExportSettings{});

    window.rememberExport(ExportSettings{});
    // Each rememberExport call adds one entry to savedLooks, so the count is 1 here and 2 after
    // the next call.
    EXPECT_EQ(savedLooks.size(), 1u) << "an unchanged look is saved all the same";

    const ExportSettings chosen{RecordingFrameRate::thirty, RecordingResolution::p1440, RecordingFormat::hevc};
    window.rememberExport(chosen);
    ASSERT_EQ(savedLooks.size(), 2u);
    EXPECT_EQ(savedLooks.back().exportResolution, RecordingResolution::p1440);
    EXPECT_EQ(window.defaultExport(), chosen);

    // A change of the look elsewhere changes the next sheet's settings, not the view.
    appearance.update([](Appearance& look) { look.exportFrameRate = RecordingFrameRate::oneTwenty; });
    // The settings are taken from the shared look when asked for, not kept from the last
    // rememberExport, which had set thirty.
    EXPECT_EQ(window.defaultExport().frameRate, RecordingFrameRate::oneTwenty);
    EXPECT_EQ(window.view(), view);
}

TEST_F(EditorWindowTest, MenuCommandsActOnTheProjectAndClosingSavesIt) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    EditorWindow window(services(), bundle.url());
    ASSERT_TRUE(window.model());
    EditorCommands& commands = window.commands();
    // Brings the enabled states up to date with the project; call it before reading them, as is
    // done again after the split.
    commands.refresh();
    EXPECT_FALSE(commands.undoAction()->isEnabled());
    EXPECT_TRUE(commands.exportAction()->isEnabled());
    window.model()->setPlayhead(4);
    // The item is found by its text. Should no text match, nothing is triggered and the slice
    // count below stays at 1.
    for (QAction* item : commands.timelineMenu()->actions())
        if (item->text() == "Split at Playhead")
            item->trigger();
    EXPECT_EQ(window.model()->edits().slices.size(), 2u);
    commands.refresh();
    ASSERT_TRUE(commands.undoAction()->isEnabled());
    commands.undoAction()->trigger();
    EXPECT_EQ(window.model()->edits().slices.size(), 1u);
    commands.exportAction()->trigger();
    EXPECT_TRUE(window.model()->view.isExportRequested.get());

    window.model()->editMotionBlur(true);
    window.close();
    // The model outlives the close and can still be asked; it goes with the window.
    EXPECT_TRUE(window.model()->isClosed());
    // The search is for the exact text, so it also relies on project.json being written without a
    // space after the colon.
    EXPECT_NE(editortest::readText(bundle.url() / "project.json").find("\"motionBlur\":true"), std::string::npos);
}

TEST_F(EditorWindowTest, ClosingWaitsForThePreviewFrameStillBeingDrawn) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    auto drawing = std::make_shared<HeldDrawing>();
    EditorWindow::Services held = services();
    // Stands in for the window's usual pipeline. The lambda shares ownership of the drawing, while
    // frames is reached through the fixture.
    held.makePipeline = [this, drawing](const ProjectContent& content) -> std::unique_ptr<FramePipeline> {
        return std::make_unique<HeldPipeline>(content, frames, drawing);
    };
    auto window = std::make_unique<EditorWindow>(held, bundle.url());
    // Closing makes sense only once a frame is being drawn; before that there would be nothing to
    // wait for. Running the executor is what gets the preview to ask for its frame.
    ASSERT_TRUE(executor.runUntil([&] { return drawing->isHolding(); }));

    // Needs a thread of its own because close() blocks this one until the frame ends. If close()
    // did not wait, "close returned" would come first in the log, as the frame is held for up to 5
    // seconds.
    std::thread releaser([drawing] { drawing->releaseWhenWaitedFor(std::chrono::seconds(5)); });
    window->close();
    drawing->note("close returned");
    releaser.join();
    EXPECT_EQ(drawing->log(), (std::vector<std::string>{"frame ended", "close returned"}));
    window.reset();
    // Runs what is still queued with the window already gone but the fixture's services alive.
    executor.runUntilIdle();
}

TEST_F(EditorWindowTest, ClosingEndsTheExportAndRemovesItsMovieBeforeItReturns) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 20);
    auto window = std::make_unique<EditorWindow>(services(), bundle.url());
    ASSERT_TRUE(window->model());
    ProjectExporter& exporter = window->exporter();
    BackgroundPictureSource backdrop{[] { return WallpaperPicture{}; }};
    exporter.exportProject(bundle, window->model()->edits(),
                           {RecordingFrameRate::sixty, RecordingResolution::p1080, RecordingFormat::h264}, frames,
                           backdrop);
    // Ends on the first progress or when the export is no longer busy, so an export that fails
    // early does not use up the 120 seconds; the next check then prints its message.
    ASSERT_TRUE(executor.runUntil([&] { return exporter.state().progress > 0 || !exporter.state().isBusy(); },
                                  std::chrono::seconds(120)));
    ASSERT_EQ(exporter.state().kind, ProjectExporter::State::Kind::exporting) << exporter.state().message;
    const std::filesystem::path movie = folder.path() / "Exports" / "Demo.mp4";
    // The movie has to be there halfway, or finding it gone after the close would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(movie));

    window->close();
    // Checked without running the executor in between, so the removal must have happened inside
    // close().
    EXPECT_FALSE(std::filesystem::exists(movie));
    window.reset();
    executor.runUntilIdle();
}

TEST_F(EditorWindowTest, TextFieldsKeepTheirOwnUndo) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    EditorWindow window(services(), bundle.url());
    auto* field = new QLineEdit(&window);
    window.layout()->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    if (QApplication::focusWidget() != field)
        GTEST_SKIP() << "no keyboard focus on this platform";
    // insert() can be undone in the field, whereas setText() would clear the field's undo history.
    field->insert("abc");
    window.model()->editMotionBlur(true);
    // Leaves the model with nothing to undo, so an enabled Undo below can only come from the text
    // in the field.
    window.model()->undo();
    window.commands().refresh();
    EXPECT_TRUE(window.commands().undoAction()->isEnabled()) << "the field's undo";
    // Now both the model and the field have a step to undo. Undo must take the field's: the text
    // goes and motion blur stays on.
    window.model()->redo();
    window.commands().undoAction()->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(window.model()->edits().motionBlur);
}

TEST_F(EditorWindowTest, WithoutAnEditorOnlyUndoAndRedoStayEnabled) {
    EditorWindow window(services(), folder.path() / "Missing.mirovan");
    window.commands().refresh();
    // There is no model to ask here, so these two do not depend on a project, unlike Export and
    // the timeline menu.
    EXPECT_TRUE(window.commands().undoAction()->isEnabled());
    EXPECT_TRUE(window.commands().redoAction()->isEnabled());
    EXPECT_FALSE(window.commands().exportAction()->isEnabled());
    EXPECT_FALSE(window.commands().timelineMenu()->isEnabled());
}

TEST_F(EditorWindowTest, TheLookTabSaysWhenTheWallpaperIsAStandIn) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    // A desktop that keeps no picture: the stage shows a stand-in.
    WallpaperProvider desktop({executor, executor, WallpaperProvider::requestFor,
                               [](const WallpaperRequest&) { return std::optional<WallpaperFile>(); }});
    ProjectExporter::Services exporting{executor, background, folder.path() / "Exports", nullptr, nullptr, nullptr};
    // The same list as in services(), with desktop in place of the fixture's wallpaper. desktop is
    // declared before the window and so outlives it.
    EditorWindow window({executor, openEditors, frames, desktop, appearance, analytics, [](const ExportSummary&) {},
                         exporting, &settings},
                        bundle.url());
    ASSERT_NE(window.view(), nullptr);
    // The Look tab is what a new window shows.
    BackgroundSection* section = nullptr;
    // dynamic_cast goes by the C++ type and gives null for other widgets, so section is null after
    // the loop if none matched.
    for (QWidget* part : window.view()->inspectorColumn()->findChildren<QWidget*>())
        if ((section = dynamic_cast<BackgroundSection*>(part)))
            break;
    ASSERT_NE(section, nullptr);
    WallpaperAccessNote* note = section->wallpaperNote();
    ASSERT_NE(note, nullptr);
    desktop.reload();
    // A task may queue another, so this goes on until a pass has run nothing; the note is read
    // only after that.
    while (executor.runUntilIdle() > 0) {
    }
    EXPECT_TRUE(note->isShowingNote());
    EXPECT_EQ(note->text(), "Approximate wallpaper.");
    window.close();
}

}  // namespace
}  // namespace mirovan
