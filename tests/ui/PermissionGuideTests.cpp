/*
 * Checks the guide that shows a panel while a permission is missing and runs a completion once it
 * is granted. The guide asks for the permission through a callback, here answered from a flag that
 * the test flips. One test lets the real timer do the looking, while another calls poll() to look
 * at once; both depend on the panel, the polling and the completion ending together.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

#include "fakes/TestApplication.h"
#include "fakes/X11TestInput.h"
#include "ui/PermissionGuide.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;

// A guide over a permission the test grants when it likes.
struct PermissionGuideTest : ::testing::Test {
    PermissionGuideTest() { apptest::ensureApplication(); }

    // Gives an empty list when no panel is open.
    QStringList shownTexts() const {
        QStringList texts;
        if (guide.panel())
            for (const QLabel* label : guide.panel()->findChildren<QLabel*>())
                texts << label->text();
        return texts;
    }

    bool granted = false;
    int looks = 0;
    // The callback uses granted and looks, so both are declared above the guide: they are built
    // before it and outlive it.
    PermissionGuide guide{[this](SystemPermission) {
        ++looks;
        return granted;
    }};
};

TEST_F(PermissionGuideTest, TheCameraPanelSaysWhatAndWhyNearTheBottomAndClosesOnceGranted) {
    int completions = 0;
    guide.guide(SystemPermission::camera, [&] { ++completions; });
    ASSERT_NE(guide.panel(), nullptr);
    EXPECT_TRUE(guide.panel()->isVisible());
    const PermissionTexts texts = permissionTexts(SystemPermission::camera);
    EXPECT_EQ(shownTexts(), (QStringList{texts.instruction, texts.reason, texts.how}));
    EXPECT_EQ(texts.reason, QStringLiteral("Mirovan needs it to show your face in the camera bubble."));
    EXPECT_EQ(guide.panel()->width(), 460);
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // Whole-pixel centres can differ by one when the widths are odd and even.
    EXPECT_NEAR(guide.panel()->geometry().center().x(), visible.center().x(), 1);
    EXPECT_EQ(guide.panel()->geometry().bottom(), visible.bottom() - 36);

    // Not granted: the guide stays, looking once a second.
    ASSERT_TRUE(pumpUntil([&] { return looks >= 1; }, std::chrono::milliseconds(1500)));
    EXPECT_NE(guide.panel(), nullptr);
    EXPECT_EQ(completions, 0);
    granted = true;
    // Granting tells the guide nothing by itself; the next look finds it. The 1500 ms leave room
    // for the one-second interval.
    ASSERT_TRUE(pumpUntil([&] { return completions == 1; }, std::chrono::milliseconds(1500)));
    EXPECT_EQ(guide.panel(), nullptr);
    EXPECT_FALSE(guide.isPolling());
    EXPECT_EQ(guide.permission(), std::nullopt);
}

TEST_F(PermissionGuideTest, ANewGuidanceOrClosingDropsTheCompletion) {
    int first = 0;
    int second = 0;
    guide.guide(SystemPermission::camera, [&] { ++first; });
    // QPointer turns null if the panel is deleted, so the check below can accept a panel that is
    // either gone or just hidden.
    const QPointer<QWidget> replaced = guide.panel();
    guide.guide(SystemPermission::camera, [&] { ++second; });
    EXPECT_NE(guide.panel(), replaced.data());
    EXPECT_TRUE(!replaced || !replaced->isVisible());
    // A look while the permission is still missing must run neither completion.
    guide.poll();
    granted = true;
    guide.poll();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    granted = false;
    guide.guide(SystemPermission::camera, [&] { ++first; });
    QWidget* panel = guide.panel();
    ASSERT_NE(panel, nullptr);
    // The close button is found by its object name, so renaming it would make this a call on null.
    panel->findChild<QToolButton*>(QStringLiteral("closeGuide"))->click();
    EXPECT_EQ(guide.panel(), nullptr);
    EXPECT_FALSE(guide.isPolling());
    granted = true;
    // The permission is now there, but closing has dropped the completion, so a further look must
    // not run it.
    guide.poll();
    EXPECT_EQ(first, 0);
}

TEST_F(PermissionGuideTest, WhenGrantedRunsAtOnceWithoutAPanel) {
    granted = true;
    int runs = 0;
    guide.whenGranted(SystemPermission::camera, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(guide.panel(), nullptr);
    granted = false;
    // Without the permission the same call opens the panel and holds the action back, so runs
    // stays at 1.
    guide.whenGranted(SystemPermission::camera, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_NE(guide.panel(), nullptr);
}

}  // namespace
}  // namespace mirovan
