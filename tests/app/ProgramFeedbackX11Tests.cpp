/*
 * Clicks a button and a menu item with real X pointer events and checks the message box that
 * appears when the system cannot open a folder or a mail address. The fixture puts a failing
 * xdg-open at the front of PATH before the base fixture sets up. Each test then clicks, waits with
 * pumpUntil and takes the box that shownAlert finds among the top-level windows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "app/StageProgramX11Fixture.h"
#include "media/MediaTestSupport.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;
using x11test::xdotool;

void clickAt(QPoint global) {
    xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    xdotool({"click", "1"});
}

// The program on a computer where nothing opens folders, mail or web pages: xdg-open is
// found and answers that it has no program for the address.
class ProgramFeedbackX11Test : public apptest::StageProgramX11Fixture {
protected:
    void SetUp() override {
        const std::filesystem::path opener = tools / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
        // The stream above is a temporary, so the script is written and closed before this line
        // runs. Without the execute bit a search along PATH would pass it over.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        m_path = qgetenv("PATH");
        // In front of the old PATH, so that this script is found before an installed xdg-open.
        qputenv("PATH", QByteArray::fromStdString(tools.path().string()) + ":" + m_path);
        projectsFolder = projects.path();
        // Comes last: what the base sets up must already see the changed PATH and projectsFolder.
        StageProgramX11Fixture::SetUp();
    }
    void TearDown() override { qputenv("PATH", m_path); }

    // The first visible message box, or null while there is none, which lets the tests ask again
    // until it appears.
    static QMessageBox* shownAlert() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* alert = qobject_cast<QMessageBox*>(window); alert && alert->isVisible())
                return alert;
        return nullptr;
    }

    test::TemporaryFolder tools;
    test::TemporaryFolder projects;

private:
    QByteArray m_path;
};

TEST_F(ProgramFeedbackX11Test, OpenFolderThatNothingOpensSaysSo) {
    app->openWindow("library");
    QWidget* library = app->window("library");
    ASSERT_TRUE(pumpUntil([&] { return library->isVisible() && library->windowHandle()->isExposed(); }));
    auto* folder = library->findChild<QToolButton*>(QStringLiteral("libraryOpenFolderButton"));
    ASSERT_NE(folder, nullptr);
    clickAt(folder->mapToGlobal(folder->rect().center()));
    QMessageBox* alert = nullptr;
    // The assignment inside the condition keeps the very box that ended the wait.
    ASSERT_TRUE(pumpUntil([&] { return (alert = shownAlert()) != nullptr; }));
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Can't Open"));
    EXPECT_TRUE(alert->text().contains(QString::fromStdString(projects.path().string())));
    EXPECT_TRUE(alert->text().contains(QStringLiteral("Install a file manager"))) << alert->text().toStdString();
    alert->accept();
}

TEST_F(ProgramFeedbackX11Test, AReportWithoutAMailProgramSaysWhereToWrite) {
    auto* bar = childOfType<QMenuBar>(stage);
    ASSERT_NE(bar, nullptr);
    QMenu* help = bar->actions().back()->menu();
    ASSERT_NE(help, nullptr);
    clickAt(bar->mapToGlobal(bar->actionGeometry(help->menuAction()).center()));
    // Items can be clicked only once the menu is on the screen; an earlier click would miss it.
    ASSERT_TRUE(pumpUntil([&] { return help->isVisible() && help->windowHandle()->isExposed(); }));
    // The item is found by its exact text, ellipsis character included. When none matches, no
    // click is sent and the wait for the box below fails.
    for (QAction* item : help->actions())
        if (item->text() == QStringLiteral("Report a Bug…"))
            clickAt(help->mapToGlobal(help->actionGeometry(item).center()));
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (alert = shownAlert()) != nullptr; }));
    EXPECT_TRUE(alert->text().startsWith(QStringLiteral("No mail program is set up on this computer.")))
        << alert->text().toStdString();
    EXPECT_TRUE(alert->text().contains(QStringLiteral("@"))) << "the address to write to";
    alert->accept();
}

}  // namespace
}  // namespace mirovan
