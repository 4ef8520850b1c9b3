/*
 * Drives the projects window with real pointer input on an X display and checks the results in the
 * widgets and on disk. Each test writes bundles into a folder of its own, then shows the window
 * over them, and the clicks go through xdotool at global screen coordinates. Work queued on the
 * manual executor runs only while the fixture pumps, so waits go through that helper rather than
 * sleeping. Double clicks arrive in a list kept by the fixture, while trashing is confirmed by the
 * grid shrinking and by what lands under the data folder's Trash.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QWindow>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "fakes/TestApplication.h"
#include "app/AppTestSupport.h"
#include "library/LibraryGrid.h"
#include "library/model/LibraryModel.h"
#include "library/LibraryView.h"
#include "media/project/MedialessBundle.h"
#include "media/project/RecordingThumbnail.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "fakes/X11TestInput.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::xdotool;

// A file that cannot be opened gives an empty string, so the searches in the result fail instead
// of the read itself.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The projects window on a real X display, trashing into the test program's own data
// folder, driven with real clicks.
class LibraryWindowX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ensureApplication();
        // The skip returns from here with root still empty, which TearDown checks, since it runs
        // after a skipped SetUp too.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        dataHome = std::getenv("XDG_DATA_HOME");
        root = dataHome.parent_path() / ("projects-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        // TearDown leaves the trash as it is, so entries from an earlier run go now; a stale
        // Older.mirovan there could satisfy the checks by itself.
        std::filesystem::remove_all(dataHome / "Trash");
        std::filesystem::create_directories(root);
        std::filesystem::create_directories(dataHome);
        AppModel::Platform platform = apptest::testPlatform(main, settings, secrets, analytics);
        platform.projectsFolder = root;
        app = std::make_unique<AppModel>(platform);
    }
    void TearDown() override {
        // The view was built on objects that belong to the app model, so it goes first.
        view.reset();
        app.reset();
        if (!root.empty())
            std::filesystem::remove_all(root);
    }

    // The creation time decides the row, newest first: with 10 and 20, the project made at 20 is
    // row 0 and the other row 1.
    void project(const std::string& name, double createdAt) {
        const ProjectBundle bundle = test::makeMedialessBundle(root, 20, {}, name);
        ProjectMeta meta;
        meta.createdAt = {createdAt};
        meta.duration = 20;
        ProjectBundle::writeMeta(meta, bundle.metaFile());
    }

    // Runs the executor's queued work before each check and answers false once the limit passes. A
    // condition that is never true turns it into a fixed pause during which that work still runs.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return x11test::pumpUntil([&] {
            main.runUntilIdle();
            return done();
        }, limit);
    }

    void open() {
        view = std::make_unique<LibraryView>(
            app->library(), app->stage().recorder(), app->videoImport(),
            [this](const std::filesystem::path& bundle) { opened.push_back(bundle); }, [] {}, main, recordingThumbnail);
        view->resize(900, 640);
        view->move(0, 0);
        view->show();
        ASSERT_TRUE(pump([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }));
        // Needs at least one project in the folder before opening, or this wait runs out.
        ASSERT_TRUE(pump([&] { return !view->grid().items().empty(); }));
        pump([] { return false; }, 300ms);
    }

    QPoint cardCentre(int row) {
        LibraryGrid& grid = view->grid();
        return grid.viewport()->mapToGlobal(grid.cardRect(row).center());
    }

    void moveToTrash(int row) {
        const QPoint at = cardCentre(row);
        xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        xdotool({"click", "3"});
        QMenu* menu = nullptr;
        ASSERT_TRUE(pump([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }));
        const QList<QAction*> actions = menu->actions();
        // The exact count is asserted first because the lines below index up to 3.
        ASSERT_EQ(actions.size(), 4);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("Open in Editor"));
        EXPECT_EQ(actions[1]->text(), QStringLiteral("Show in Files"));
        EXPECT_TRUE(actions[2]->isSeparator());
        ASSERT_EQ(actions[3]->text(), QStringLiteral("Move to Trash"));
        const QPoint item = menu->mapToGlobal(menu->actionGeometry(actions[3]).center());
        xdotool({"mousemove", "--sync", QString::number(item.x()), QString::number(item.y())});
        // Returns right after the click; the caller pumps until the grid has changed.
        xdotool({"click", "1"});
    }

    // Declared ahead of the app and view, so these are destroyed after them.
    ManualExecutor main;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    AnalyticsService analytics{settings, nullptr};
    std::unique_ptr<AppModel> app;
    std::unique_ptr<LibraryView> view;
    std::filesystem::path dataHome;
    std::filesystem::path root;
    std::vector<std::filesystem::path> opened;
};

TEST_F(LibraryWindowX11Test, DoubleClickOpensAndMoveToTrashLeavesATrashInfo) {
    project("Older", 10);
    project("Newer", 20);
    open();
    ASSERT_EQ(view->grid().items().size(), 2u);

    // A single click does nothing; a double click opens that project.
    const QPoint newer = cardCentre(0);
    xdotool({"mousemove", "--sync", QString::number(newer.x()), QString::number(newer.y())});
    xdotool({"click", "1"});
    // Nothing should happen here, so there is no event to wait for, only a set time to let pass.
    pump([] { return false; }, 300ms);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(view->grid().hoveredRow(), 0);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(pump([&] { return !opened.empty(); }));
    EXPECT_EQ(opened.front(), root / "Newer.mirovan");

    moveToTrash(1);
    ASSERT_TRUE(pump([&] { return view->grid().items().size() == 1; }));
    EXPECT_FALSE(std::filesystem::exists(root / "Older.mirovan"));
    EXPECT_TRUE(std::filesystem::exists(dataHome / "Trash" / "files" / "Older.mirovan" / "meta.json"));
    const std::string info = readText(dataHome / "Trash" / "info" / "Older.mirovan.trashinfo");
    // The newline after the path makes the whole value match, not just its beginning.
    EXPECT_NE(info.find("Path=" + (root / "Older.mirovan").string() + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos) << info;
}

TEST_F(LibraryWindowX11Test, ALinkedBundleTrashesOnlyTheLink) {
    // Lies outside the projects folder, so the grid finds the link alone, and TearDown does not
    // remove it.
    const std::filesystem::path elsewhere = root.parent_path() / ("elsewhere-" + std::to_string(::getpid()));
    std::filesystem::create_directories(elsewhere);
    const ProjectBundle real = test::makeMedialessBundle(elsewhere, 20, {}, "Real");
    std::filesystem::create_directory_symlink(real.url(), root / "Linked.mirovan");
    open();
    ASSERT_EQ(view->grid().items().size(), 1u);
    moveToTrash(0);
    ASSERT_TRUE(pump([&] { return view->grid().items().empty(); }));
    // Looks at the trashed entry itself without following it; the next check shows that the target
    // kept its contents.
    EXPECT_TRUE(std::filesystem::is_symlink(dataHome / "Trash" / "files" / "Linked.mirovan"));
    EXPECT_TRUE(std::filesystem::exists(real.url() / "meta.json"));
    std::filesystem::remove_all(elsewhere);
}

}  // namespace
}  // namespace mirovan
