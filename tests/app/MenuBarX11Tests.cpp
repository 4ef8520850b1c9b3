#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "app/AppFixtures.h"
#include "app/SettingsView.h"
#include "fakes/X11TestInput.h"
#include "ui/ChildrenOfType.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;
using x11test::xdotool;

// The program's own menu bar on a real X display, opened and chosen from with real
// clicks and keys.
class MenuBarX11Test : public ::testing::Test, protected apptest::ProgramFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        settings.setBool(WelcomeView::kSeenKey, true);
        start(platform());
        app->launch({});
        stage = app->window("stage");
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return stage->isActiveWindow(); }));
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

    QWidget* stage = nullptr;
    QMenuBar* bar = nullptr;
};

TEST_F(MenuBarX11Test, MenusHoldTheirItemsInOrder) {
    QStringList titles;
    for (const QAction* action : bar->actions())
        titles << action->text().remove('&');
    EXPECT_EQ(titles, (QStringList{"File", "View", "Present", "Window", "Device", "Help"}));
    ASSERT_NE(menu("File"), nullptr);
    EXPECT_EQ(items(*menu("File")), (QStringList{"Open Project…", "Import Video…", "—", "Record", "Pause Recording",
                                                  "—", "Welcome to Mirovan", "Settings…"}));
    ASSERT_NE(menu("Help"), nullptr);
    EXPECT_EQ(items(*menu("Help")),
              (QStringList{"Welcome to Mirovan", "Set Up Phone…", "—", "Report a Bug…", "Send Feedback…", "—",
                           "What's New", "Mirovan Website", "—", "Check for Updates…", "About Mirovan"}));
    ASSERT_NE(menu("Device"), nullptr);
    EXPECT_EQ(items(*menu("Device")),
              (QStringList{"Type on Phone", "Retry Connection", "Restore Device", "—", "Set Up Phone…", "—",
                           "Allow MCP for AI agents", "Copy Claude Code Setup Command"}));
}

TEST_F(MenuBarX11Test, SettingsOpenFromTheFileMenuAndWithCtrlComma) {
    QMenu* file = menu("File");
    ASSERT_NE(file, nullptr);
    openMenu(file);
    choose(file, QStringLiteral("Settings…"));
    ASSERT_TRUE(pumpUntil([&] { return shownSettings() != nullptr; }));
    EXPECT_FALSE(file->isVisible());
    app->window("settings")->close();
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
}

}  // namespace
}  // namespace mirovan
