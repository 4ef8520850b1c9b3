#include "editor/window/EditorWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/AnalyticsService.h"
#include "app/AppTestSupport.h"
#include "app/WallpaperProvider.h"
#include "media/project/OpenEditors.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

TEST(EditorWindowTests, IsRefusedWithoutAnExportFinishedHandler) {
    apptest::ensureApplication();
    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    OpenEditors openEditors;
    DeviceFrameService frames{executor, executor, {}, SkinMaskStore({})};
    WallpaperProvider wallpaper;
    AppearanceSettings appearance{Appearance{}, [](const Appearance&) {}};

    EXPECT_THROW(EditorWindow(EditorWindow::Services{executor, openEditors, frames, wallpaper, appearance, analytics, nullptr},
                              "/p/a.mirovan"),
                 std::invalid_argument);
}

}  // namespace
}  // namespace mirovan

#include <QLineEdit>
#include <QMenu>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/window/EditorCommands.h"

namespace mirovan {
namespace {

class EditorWindowMenuTest : public ::testing::Test {
protected:
    EditorWindowMenuTest() { apptest::ensureApplication(); }
    EditorWindow::Services services() {
        return {executor, openEditors, frames, wallpaper, appearance, analytics, [](const ExportSummary&) {}};
    }

    editortest::Folder folder;
    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    OpenEditors openEditors;
    DeviceFrameService frames{executor, executor, {}, SkinMaskStore({})};
    WallpaperProvider wallpaper;
    AppearanceSettings appearance{Appearance{}, [](const Appearance&) {}};
};

TEST_F(EditorWindowMenuTest, OpensItsProjectAndActsOnIt) {
    const ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    EditorWindow window(services(), bundle.url());
    ASSERT_TRUE(window.model());
    EXPECT_EQ(openEditors.editor(bundle.url()), window.model());
    EditorCommands& commands = window.commands();
    commands.refresh();
    EXPECT_FALSE(commands.undoAction()->isEnabled());
    EXPECT_TRUE(commands.exportAction()->isEnabled());
    EXPECT_TRUE(commands.timelineMenu()->isEnabled());
    // Split at Playhead, then Undo from the menu.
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
    // Closing the window closes the model and saves.
    window.close();
    EXPECT_TRUE(window.model()->isClosed());
    EXPECT_TRUE(std::filesystem::exists(bundle.url() / "project.json"));
}

TEST_F(EditorWindowMenuTest, TextFieldsKeepTheirOwnUndo) {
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
    window.model()->undo();  // the project's history is now empty of undo steps
    window.commands().refresh();
    EXPECT_TRUE(window.commands().undoAction()->isEnabled());
    window.model()->redo();
    window.commands().undoAction()->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(window.model()->edits().motionBlur);
}

TEST_F(EditorWindowMenuTest, WithoutAnEditorOnlyUndoAndRedoStayEnabled) {
    EditorWindow window(services(), folder.path() / "Missing.mirovan");
    EXPECT_FALSE(window.model());
    window.commands().refresh();
    EXPECT_TRUE(window.commands().undoAction()->isEnabled());
    EXPECT_TRUE(window.commands().redoAction()->isEnabled());
    EXPECT_FALSE(window.commands().exportAction()->isEnabled());
    EXPECT_FALSE(window.commands().timelineMenu()->isEnabled());
    EXPECT_EQ(window.commands().playAction()->text(), "Play");
}

}  // namespace
}  // namespace mirovan
