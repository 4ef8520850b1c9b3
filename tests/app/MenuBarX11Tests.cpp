#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <fstream>

#include "app/SettingsView.h"
#include "app/StageProgramX11Fixture.h"
#include "fakes/X11TestInput.h"
#include "library/ImportFailureAlert.h"
#include "library/VideoImportFlow.h"
#include "media/MediaTestSupport.h"
#include "ui/ChildrenOfType.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;
using x11test::xdotool;

// The program's own menu bar on a real X display, opened and chosen from with real
// clicks and keys.
class MenuBarX11Test : public apptest::StageProgramX11Fixture {
protected:
    void SetUp() override {
        StageProgramX11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        bar = childOfType<QMenuBar>(stage);
        ASSERT_NE(bar, nullptr);
    }

    QMenu* menu(const QString& title) const {
        for (QAction* action : bar->actions())
            if (action->menu() && action->text().remove('&') == title)
                return action->menu();
        return nullptr;
    }

    // The menu's items in order, a divider as "—".
    static QStringList items(const QMenu& menu) {
        QStringList titles;
        for (const QAction* action : menu.actions())
            titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return titles;
    }

    static void click(QPoint global) {
        xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
        xdotool({"click", "1"});
    }

    void openMenu(QMenu* opened) {
        click(bar->mapToGlobal(bar->actionGeometry(opened->menuAction()).center()));
        ASSERT_TRUE(pumpUntil([&] { return opened->isVisible(); }));
    }

    void choose(QMenu* opened, const QString& title) {
        for (QAction* action : opened->actions())
            if (action->text() == title) {
                // A popup takes clicks once it is mapped and has the pointer grab.
                ASSERT_TRUE(pumpUntil([&] { return opened->windowHandle() && opened->windowHandle()->isExposed(); }));
                click(opened->mapToGlobal(opened->actionGeometry(action).center()));
                return;
            }
        FAIL() << "no item " << title.toStdString();
    }

    SettingsView* shownSettings() const {
        QWidget* window = app->window("settings");
        return window && window->isVisible() ? childOfType<SettingsView>(window) : nullptr;
    }

    QMenuBar* bar = nullptr;
};

TEST_F(MenuBarX11Test, MenusHoldTheirItemsInOrder) {
    QStringList titles;
    for (const QAction* action : bar->actions())
        titles << action->text().remove('&');
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Present", "Window", "Device", "Help"}));
    ASSERT_NE(menu("File"), nullptr);
    EXPECT_EQ(items(*menu("File")),
              (QStringList{"Open Project…", "Import Video…", "Export…", "—", "Record", "Pause Recording", "—",
                           "Welcome to Mirovan", "Settings…", "—", "Quit Mirovan"}));
    ASSERT_NE(menu("Edit"), nullptr);
    EXPECT_EQ(items(*menu("Edit")), (QStringList{"Undo", "Redo", "—", "Cut", "Copy", "Paste", "Select All"}));
    ASSERT_NE(menu("Window"), nullptr);
    EXPECT_EQ(items(*menu("Window")).mid(0, 5), (QStringList{"Minimize", "Zoom", "—", "Speaker Notes", "—"}));
    ASSERT_NE(menu("Help"), nullptr);
    EXPECT_EQ(items(*menu("Help")),
              (QStringList{"Welcome to Mirovan", "Set Up Phone…", "—", "Report a Bug…", "Send Feedback…", "—",
                           "What's New", "Mirovan Website", "—", "Check for Updates…", "About Mirovan"}));
    ASSERT_NE(menu("Device"), nullptr);
    EXPECT_EQ(items(*menu("Device")),
              (QStringList{"Type on Phone", "Retry Connection", "Restore Device", "—", "Set Up Phone…", "—",
                           "Allow MCP for AI agents", "Copy Claude Code Setup Command"}));
}

// The Window menu ends with the open windows; choosing one brings it forward.
TEST_F(MenuBarX11Test, TheWindowMenuListsTheOpenWindows) {
    app->openWindow("library");
    QWidget* library = app->window("library");
    ASSERT_TRUE(pumpUntil([&] { return library->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(focus(*stage));
    QMenu* window = menu("Window");
    ASSERT_NE(window, nullptr);
    openMenu(window);
    const QStringList listed = items(*window).mid(5);
    EXPECT_TRUE(listed.contains(QStringLiteral("Mirovan")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Projects")));
    choose(window, QStringLiteral("Projects"));
    EXPECT_TRUE(pumpUntil([&] { return library->isActiveWindow(); }));
    // Opened again, the list is not doubled.
    ASSERT_NO_FATAL_FAILURE(focus(*stage));
    openMenu(window);
    EXPECT_EQ(items(*window).mid(5).size(), listed.size());
    xdotool({"key", "Escape"});
}

TEST_F(MenuBarX11Test, SettingsOpenFromTheFileMenuAndWithCtrlComma) {
    QMenu* file = menu("File");
    ASSERT_NE(file, nullptr);
    openMenu(file);
    choose(file, QStringLiteral("Settings…"));
    ASSERT_TRUE(pumpUntil([&] { return shownSettings() != nullptr; }));
    EXPECT_FALSE(file->isVisible());
    // Taller than this screen, the window fits it and its form scrolls to the last row.
    QWidget* window = app->window("settings");
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry())) << "window " << window->frameGeometry().height() << " px";
    auto* scroll = childOfType<QScrollArea>(window);
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(shownSettings()->height(), scroll->viewport()->height());
    const QPoint inside = scroll->viewport()->mapToGlobal(scroll->viewport()->rect().center());
    xdotool({"mousemove", "--sync", QString::number(inside.x()), QString::number(inside.y())});
    QScrollBar& bar = *scroll->verticalScrollBar();
    bool atTheEnd = false;
    for (int wheel = 0; wheel < 40 && !atTheEnd; ++wheel) {
        xdotool({"click", "5"});
        atTheEnd = pumpUntil([&] { return bar.value() == bar.maximum(); }, std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(atTheEnd);
    window->close();
    ASSERT_TRUE(pumpUntil([&] { return app->window("settings") == nullptr; }));

    stage->activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return stage->isActiveWindow(); }));
    xdotool({"key", "ctrl+comma"});
    ASSERT_TRUE(pumpUntil([&] { return shownSettings() != nullptr; }));
}

TEST_F(MenuBarX11Test, HelpOpensTheWelcomeGuideAndThePhoneSetup) {
    QMenu* help = menu("Help");
    ASSERT_NE(help, nullptr);
    openMenu(help);
    choose(help, QStringLiteral("Set Up Phone…"));
    ASSERT_TRUE(pumpUntil([&] { return app->window("phone-setup") && app->window("phone-setup")->isVisible(); }));
    // Without a window manager the new window lies over the menu bar.
    app->window("phone-setup")->close();
    ASSERT_TRUE(pumpUntil([&] { return app->window("phone-setup") == nullptr; }));
    stage->activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return stage->isActiveWindow(); }));
    openMenu(help);
    choose(help, QStringLiteral("Welcome to Mirovan"));
    ASSERT_TRUE(pumpUntil([&] { return app->window("welcome") && app->window("welcome")->isVisible(); }));
    // It opens whole on the screen, over the middle of the stage window.
    QWidget* welcome = app->window("welcome");
    EXPECT_TRUE(welcome->screen()->availableGeometry().contains(welcome->frameGeometry()));
    const QPoint offset = welcome->frameGeometry().center() - stage->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 30) << offset.x() << ", " << offset.y();
}

// "Import Video…" opens the projects window and asks for the file over it, so the stage
// does not come back in front; a file that is no video ends in one "Can't Import" alert.
TEST_F(MenuBarX11Test, ImportVideoAsksOverTheProjectsWindowAndAFailureIsOneAlert) {
    const test::TemporaryFolder folder;
    const std::filesystem::path notes = folder / "notes.txt";
    std::ofstream(notes) << "not a movie";
    // The panel runs an event loop of its own: it is answered from a timer.
    QPointer<QFileDialog> panel;
    QWidget* panelWindow = nullptr;
    QTimer answer;
    answer.setInterval(50);
    int ticksSinceTyped = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!open)
            return;
        if (panel) {
            // A busy machine can lose the keys: type again into the name field, and never
            // leave the panel's own event loop running for good.
            if (++ticksSinceTyped % 60 != 0)
                return;
            if (ticksSinceTyped > 240) {
                ADD_FAILURE() << "the file panel did not take the typed path";
                open->reject();
                return;
            }
            if (auto* field = open->findChild<QLineEdit*>()) {
                field->clear();
                field->setFocus();
            }
        } else {
            panel = open;
            panelWindow = open->parentWidget() ? open->parentWidget()->window() : nullptr;
        }
        // Typed as a user would: the file name field has the focus.
        xdotool({"type", "--delay", "10", QString::fromStdString(notes.string())});
        xdotool({"key", "Return"});
    });
    answer.start();
    QMenu* file = menu("File");
    ASSERT_NE(file, nullptr);
    openMenu(file);
    choose(file, QStringLiteral("Import Video…"));
    // The flow probes the file on the model's executor.
    const auto settle = [&](const std::function<bool()>& done) {
        return pumpUntil([&] {
            executor.runUntilIdle();
            return done();
        });
    };
    ASSERT_TRUE(settle([&] { return ImportFailureAlert::shown() != nullptr; }));
    QWidget* library = app->window("library");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    EXPECT_EQ(panelWindow, library);

    QMessageBox* alert = ImportFailureAlert::shown();
    ASSERT_TRUE(pumpUntil([&] { return alert->windowHandle() && alert->windowHandle()->isExposed(); }));
    EXPECT_EQ(alert->text(), QStringLiteral("Can't Import"));
    EXPECT_FALSE(alert->informativeText().isEmpty());
    // Over the window the user was in (without a window manager, whichever has the focus).
    ASSERT_NE(alert->parentWidget(), nullptr);
    EXPECT_TRUE(alert->parentWidget()->window() == library || alert->parentWidget()->window() == stage);
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    int alerts = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        alerts += window->isVisible() && qobject_cast<QMessageBox*>(window) != nullptr;
    EXPECT_EQ(alerts, 1);
    click(alert->button(QMessageBox::Ok)->mapToGlobal(alert->button(QMessageBox::Ok)->rect().center()));
    ASSERT_TRUE(settle([&] { return ImportFailureAlert::shown() == nullptr; }));
    EXPECT_FALSE(app->model().videoImport().failure());
    // The projects window stays in front of the stage where they overlap.
    const QPoint shared = library->geometry().center();
    ASSERT_TRUE(stage->frameGeometry().contains(shared));
    EXPECT_EQ(QApplication::topLevelAt(shared), library);
}

}  // namespace
}  // namespace mirovan
