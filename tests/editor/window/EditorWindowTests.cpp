#include "editor/window/EditorWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <stdexcept>

#include "editor/model/EditorModel.h"
#include "editor/window/EditorCommands.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"

namespace mirovan {
namespace {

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
    EXPECT_THROW(EditorWindow(incomplete, "/p/a.mirovan"), std::invalid_argument);
}

TEST_F(EditorWindowTest, OpensThroughALinkAndRegistersTheResolvedBundle) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    std::filesystem::create_directory_symlink(folder.path(), folder.path() / "link");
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
    EXPECT_EQ(window.defaultExport(), ExportSettings{});

    window.rememberExport(ExportSettings{});
    EXPECT_EQ(savedLooks.size(), 1u) << "an unchanged look is saved all the same";

    const ExportSettings chosen{RecordingFrameRate::thirty, RecordingResolution::p1440, RecordingFormat::hevc};
    window.rememberExport(chosen);
    ASSERT_EQ(savedLooks.size(), 2u);
    EXPECT_EQ(savedLooks.back().exportResolution, RecordingResolution::p1440);
    EXPECT_EQ(window.defaultExport(), chosen);

    // A change of the look elsewhere changes the next sheet's settings, not the view.
    appearance.update([](Appearance& look) { look.exportFrameRate = RecordingFrameRate::oneTwenty; });
    EXPECT_EQ(window.defaultExport().frameRate, RecordingFrameRate::oneTwenty);
    EXPECT_EQ(window.view(), view);
}

TEST_F(EditorWindowTest, MenuCommandsActOnTheProjectAndClosingSavesIt) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    EditorWindow window(services(), bundle.url());
    ASSERT_TRUE(window.model());
    EditorCommands& commands = window.commands();
    commands.refresh();
    EXPECT_FALSE(commands.undoAction()->isEnabled());
    EXPECT_TRUE(commands.exportAction()->isEnabled());
    window.model()->setPlayhead(4);
    for (QAction* item : commands.timelineMenu()->actions())
        if (item->text() == "Split at Playhead")
            item->trigger();
    EXPECT_EQ(window.model()->edits().slices.size(), 2u);
    commands.refresh();
    ASSERT_TRUE(commands.undoAction()->isEnabled());
    commands.undoAction()->trigger();
    EXPECT_EQ(window.model()->edits().slices.size(), 1u);
    commands.exportAction()->trigger();
    EXPECT_TRUE(window.model()->isExportRequested.get());

    window.model()->editMotionBlur(true);
    window.close();
    EXPECT_TRUE(window.model()->isClosed());
    EXPECT_NE(editortest::readText(bundle.url() / "project.json").find("\"motionBlur\":true"), std::string::npos);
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
    field->insert("abc");
    window.model()->editMotionBlur(true);
    window.model()->undo();
    window.commands().refresh();
    EXPECT_TRUE(window.commands().undoAction()->isEnabled()) << "the field's undo";
    window.model()->redo();
    window.commands().undoAction()->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(window.model()->edits().motionBlur);
}

TEST_F(EditorWindowTest, WithoutAnEditorOnlyUndoAndRedoStayEnabled) {
    EditorWindow window(services(), folder.path() / "Missing.mirovan");
    window.commands().refresh();
    EXPECT_TRUE(window.commands().undoAction()->isEnabled());
    EXPECT_TRUE(window.commands().redoAction()->isEnabled());
    EXPECT_FALSE(window.commands().exportAction()->isEnabled());
    EXPECT_FALSE(window.commands().timelineMenu()->isEnabled());
}

}  // namespace
}  // namespace mirovan
