#include "services/WorkspaceSwitchWatch.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>

#include <string>

#include "fakes/GuiTestApplication.h"
#include "fakes/X11TestInput.h"
#include "platform/core/ManualExecutor.h"
#include "services/WallpaperProvider.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;

// Sets a root window property as the window manager does when it shows another workspace.
void setRootCardinal(const char* name, int value) {
    ASSERT_EQ(QProcess::execute("xprop", {"-root", "-f", name, "32c", "-set", name, QString::number(value)}), 0);
}

// A desktop with a wallpaper per workspace, on a virtual X display without a window manager.
TEST(WorkspaceSwitchWatchX11Test, SwitchingTheWorkspaceShowsThatWorkspacesWallpaper) {
    apptest::ensureGuiApplication();
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    setRootCardinal("_NET_CURRENT_DESKTOP", 0);
    int workspace = 0;
    int locates = 0;
    ManualExecutor main;
    ManualExecutor background;
    WallpaperProvider provider(
        {main, background, [](const QScreen*) { return WallpaperRequest{}; },
         [&](const WallpaperRequest&) {
             ++locates;
             return std::optional<WallpaperFile>(WallpaperFile{"/w/" + std::to_string(workspace) + ".png", 10, 1, {}});
         },
         [](const WallpaperFile& file) -> std::optional<QImage> {
             QImage picture(4, 4, QImage::Format_RGB32);
             picture.fill(file.path == "/w/1.png" ? Qt::blue : Qt::red);
             return picture;
         }});
    const auto shown = [&] {
        background.runUntilIdle();
        main.runUntilIdle();
        return provider.image.get() ? provider.image.get()->pixelColor(0, 0) : QColor();
    };
    WorkspaceSwitchWatch watch([&] { provider.reload(); });
    ASSERT_TRUE(watch.isWatching());
    provider.reload();
    ASSERT_EQ(shown(), QColor(Qt::red));

    // Another root property, as desktops change many: no new read.
    setRootCardinal("_NET_NUMBER_OF_DESKTOPS", 2);
    const int before = locates;
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(locates, before);

    workspace = 1;
    setRootCardinal("_NET_CURRENT_DESKTOP", 1);
    EXPECT_TRUE(pumpUntil([&] { return shown() == QColor(Qt::blue); })) << "the wallpaper of the workspace shown now";
}

}  // namespace
}  // namespace mirovan
