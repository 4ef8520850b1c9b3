/*
 * Checks that the panel for opening a project treats a bundle, which is a folder on disk, as a
 * single item. The fixture lays out a bundle, a plain folder and two decoys. One test reads the
 * rows from the panel's own list view and activates the bundle there; the other drives
 * selectFile() and accept() without looking at the list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <QAbstractItemView>

#include "fakes/EventWaiting.h"
#include "fakes/TestApplication.h"
#include "library/OpenProjectPanel.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

class OpenProjectPanelTest : public ::testing::Test {
protected:
    // The decoys test the filter from both sides: notes.txt is a file and must not be listed,
    // while Clip.mirovan.txt is a folder that has the extension only in the middle of its name and
    // must count as plain.
    OpenProjectPanelTest() {
        apptest::ensureApplication();
        std::filesystem::create_directories(bundle / "recording");
        std::ofstream(bundle / "meta.json") << "{}";
        std::filesystem::create_directories(plain);
        std::ofstream(folder / "notes.txt") << "not a project";
        std::filesystem::create_directories(folder / "Clip.mirovan.txt");
    }

    // The two paths below are built from this folder, so it has to be declared before them.
    testing::TemporaryFolder folder;
    std::filesystem::path bundle = folder / "Demo.mirovan";
    std::filesystem::path plain = folder / "Plain";
};

TEST_F(OpenProjectPanelTest, ListsFoldersAndBundlesAndShowsABundleAsOneItem) {
    OpenProjectPanel panel(folder.path());
    QAbstractItemView* list = nullptr;
    // The dialog may hold several item views, so the one wanted is picked by its object name.
    for (auto* view : panel.findChildren<QAbstractItemView*>())
        if (view->objectName() == QStringLiteral("listView"))
            list = view;
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* entries = list->model();
    // The folder is read on a thread of the file model, which may rebuild its rows (and
    // the view its root) while it fills in, so indexes are looked up afresh at each use.
    const auto shownNames = [&] {
        std::set<QString> names;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < entries->rowCount(root); ++row)
            names.insert(entries->index(row, 0, root).data().toString());
        return names;
    };
    // A persistent index follows its row if the model inserts or moves others; a name that is not
    // listed gives an invalid one.
    const auto indexOf = [&](const QString& name) {
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < entries->rowCount(root); ++row)
            if (entries->index(row, 0, root).data().toString() == name)
                return QPersistentModelIndex(entries->index(row, 0, root));
        return QPersistentModelIndex();
    };
    // The wait ends at three or more names, not at the exact set, and the extra turn of the event
    // loop gives a wrongly listed fourth entry time to appear before the comparison.
    apptest::pumpEventsUntil([&] { return shownNames().size() >= 3; }, std::chrono::seconds(10));
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(shownNames(), (std::set<QString>{"Clip.mirovan.txt", "Demo.mirovan", "Plain"}));
    const QPersistentModelIndex demo = indexOf("Demo.mirovan");
    ASSERT_TRUE(demo.isValid());
    // The bundle does hold a recording folder on disk, so the model must be hiding its contents.
    EXPECT_FALSE(entries->hasChildren(demo));

    // Opening the bundle (a double click) chooses it.
    emit list->activated(demo);
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    EXPECT_EQ(panel.chosenProject(), bundle);
}

TEST_F(OpenProjectPanelTest, ChoosesABundleWholeAndBrowsesIntoPlainFolders) {
    {
        // Choosing a plain folder browses into it; nothing is chosen.
        OpenProjectPanel panel(folder.path());
        panel.selectFile(QString::fromStdString(plain.string()));
        panel.accept();
        EXPECT_NE(panel.result(), QDialog::Accepted);
        EXPECT_FALSE(panel.chosenProject());
        EXPECT_EQ(panel.directory().absolutePath().toStdString(), plain.string());
    }
    OpenProjectPanel panel(folder.path());
    panel.selectFile(QString::fromStdString(bundle.string()));
    panel.accept();
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    EXPECT_EQ(panel.chosenProject(), bundle);
}

}  // namespace
}  // namespace mirovan
