/*
 * Triggers entries of the Help menu and checks what comes out at the other end: the address handed
 * to the desktop's opener, or the window that appears. The fixture changes PATH before it starts
 * the program and puts it back only after the program is gone. Results arrive later than the
 * trigger, so the tests wait for them with events being handled.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QUrlQuery>

#include <fstream>
#include <sstream>

#include "app/AppFixtures.h"
#include "app/SupportMail.h"
#include "platform/TemporaryFolder.h"
#include "fakes/X11TestInput.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;

// The program's Help menu, with a stand-in for the desktop's opener first on the path
// that writes down the address it is given.
class HelpMenuTest : public ::testing::Test, protected ProgramFixture {
protected:
    HelpMenuTest() {
        const std::filesystem::path opener = folder / "bin" / "xdg-open";
        std::filesystem::create_directories(opener.parent_path());
        // The script writes to a temporary name and then renames it, so once "opened" exists it
        // holds the whole address. printf adds no newline, which keeps the address exact. The
        // stream is a temporary, closed at the end of this statement, before the file can be run.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (folder / "opened").string() << ".tmp'\nmv '"
                              << (folder / "opened").string() << ".tmp' '" << (folder / "opened").string() << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        oldPath = qgetenv("PATH");
        // The old path stays behind the new folder, so the script still finds mv.
        qputenv("PATH", QByteArray::fromStdString((folder / "bin").string()) + ":" + oldPath);
        AppModel::Platform withVersion = platform();
        withVersion.version = "2.1";
        start(withVersion);
        app->launch({});
    }
    ~HelpMenuTest() override {
        app.reset();
        qputenv("PATH", oldPath);
    }

    // Finds an entry by object name, so a changed label does not break the lookup. It answers null
    // when the stage, the menu or the entry is missing, which the tests check before use.
    QAction* helpAction(const QString& name) {
        QWidget* stage = app->window("stage");
        auto* help = stage ? stage->findChild<QMenu*>(QStringLiteral("helpMenu")) : nullptr;
        if (!help)
            return nullptr;
        for (QAction* action : help->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }

    testing::TemporaryFolder folder;
    QByteArray oldPath;
};

TEST_F(HelpMenuTest, ReportABugHandsTheDesktopAMailWhoseBodyIsExactlyTheForm) {
    QAction* report = helpAction(QStringLiteral("reportBug"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->text(), QStringLiteral("Report a Bug\u2026"));
    report->trigger();
    ASSERT_TRUE(x11test::pumpUntil([&] { return std::filesystem::exists(folder / "opened"); }));
    std::ifstream in(folder / "opened");
    std::stringstream address;
    address << in.rdbuf();
    const QUrl url(QString::fromStdString(address.str()));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("support@mirovan.app"));
    // The query is split while still encoded: an ampersand in the body is %26 at this point and
    // cannot be taken for the start of another item. Each value is decoded afterwards.
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Mirovan bug report"));
    const SupportDiagnostics diagnostics = SupportDiagnostics::current("2.1", app->model().device());
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded).toStdString(),
              supportMailBody(SupportMailKind::bugReport, diagnostics));
    // The body above is compared with text built by supportMailBody() itself, so these two literal
    // values pin down the diagnostics independently.
    EXPECT_EQ(diagnostics.lines().front(), "Mirovan 2.1 (2.1)");
    EXPECT_EQ(diagnostics.phone, "None connected");
}

TEST_F(HelpMenuTest, AboutShowsTheCreditsAndUpdatesStayOff) {
    QAction* updates = helpAction(QStringLiteral("checkForUpdates"));
    ASSERT_NE(updates, nullptr);
    EXPECT_FALSE(updates->isEnabled());
    QAction* about = helpAction(QStringLiteral("aboutMirovan"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    QTextBrowser* credits = nullptr;
    // The browser is taken only from a window that is already visible. Until then the pointer
    // stays null and the wait goes on.
    ASSERT_TRUE(x11test::pumpUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("aboutMirovan") && window->isVisible())
                credits = window->findChild<QTextBrowser*>(QStringLiteral("aboutCredits"));
        return credits != nullptr;
    }));
    const QString text = credits->toPlainText();
    for (const char* heading : {"Acknowledgements", "scrcpy server", "adb", "Device frames", "EdgeTAM",
                                "IntelligenceGlow", "Qt 6", "FFmpeg", "Apache License 2.0"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    // Closes the whole About window, not just the browser inside it, so that it does not stay open
    // after the test.
    credits->window()->close();
}

}  // namespace
}  // namespace mirovan
