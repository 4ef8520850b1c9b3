/*
 * Covers the way from a desktop's settings to a decoded wallpaper: finding the chosen file,
 * picking one from a background list, and loading and publishing it. The provider receives its
 * executors, its screen query, its file lookup and its decoder as arguments, so the tests can
 * count calls and decide when queued work runs. The tests that reload run the background executor
 * and the main one by hand before reading image or isLoaded. The loader is tested on its own with
 * real files.
 */
#include "services/WallpaperProvider.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include <QGuiApplication>
#include <QScreen>

#include "fakes/GuiTestApplication.h"
#include "services/wallpaper/DesktopWallpaperSetting.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

// An ofstream does not create folders, hence the first line. The unnamed stream closes at the end
// of its statement, so the text is on disk when the function returns.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(DesktopWallpaperSettingTest, EachDesktopsChoiceIsReadAndLinksAreFollowed) {
    testing::TemporaryFolder folder;
    const auto config = folder / "config";
    write(folder / "pictures" / "light.png", "x");
    write(folder / "pictures" / "dark.png", "x");
    // GNOME's light picture and XFCE's are named through this link, yet the expected file is
    // light.png itself, so the result must be the link's target.
    std::filesystem::create_symlink(folder / "pictures" / "light.png", folder / "current.png");
    // Two sections have an Image key. Only the one under the image wallpaper plugin counts;
    // /elsewhere.png in the other must not be taken.
    write(config / "plasma-org.kde.plasma.desktop-appletsrc",
          "[Containments][1][Wallpaper][org.kde.image][General]\nImage=file://" + (folder / "pictures" / "dark.png").string() +
              "\n[Containments][1][General]\nImage=/elsewhere.png\n");
    write(config / "xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml",
          "<?xml version=\"1.0\"?><channel name=\"xfce4-desktop\"><property name=\"backdrop\" type=\"empty\">"
          "<property name=\"last-image\" type=\"string\" value=\"" + (folder / "current.png").string() +
              "\"/></property></channel>");
    // Answers the settings lookup for one schema and two keys. The light and dark keys give
    // different files, so the dark flag alone decides between the two GNOME cases.
    const auto gnome = [&](const std::string& schema, const std::string& key) -> std::optional<std::string> {
        if (schema != "org.gnome.desktop.background")
            return std::nullopt;
        if (key == "picture-uri")
            return "file://" + (folder / "current.png").string();
        if (key == "picture-uri-dark")
            return "file://" + (folder / "pictures" / "dark.png").string();
        return std::nullopt;
    };
    // The desktop name may be a list parted by colons, as in "ubuntu:GNOME", where the second
    // entry is the one that matches.
    const struct {
        std::string desktop;
        bool dark;
        std::optional<std::filesystem::path> file;
    } cases[] = {
        {"ubuntu:GNOME", false, folder / "pictures" / "light.png"},
        {"GNOME", true, folder / "pictures" / "dark.png"},
        {"KDE", false, folder / "pictures" / "dark.png"},
        {"XFCE", false, folder / "pictures" / "light.png"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(chosenWallpaperFile({example.desktop, config, gnome}, example.dark), example.file) << example.desktop;
    // Without the schema, or with a web address, there is no choice.
    EXPECT_EQ(chosenWallpaperFile({"GNOME", config, [](auto&, auto&) { return std::nullopt; }}, false), std::nullopt);
    EXPECT_EQ(chosenWallpaperFile({"GNOME", config, [](auto&, auto&) -> std::optional<std::string> {
                                       return "https://example.com/w.png";
                                   }},
                                  false),
              std::nullopt);
    // The lookup passed here would have an answer, but a KDE desktop without its config file must
    // not fall back to GNOME's setting.
    EXPECT_EQ(chosenWallpaperFile({"KDE", folder / "none", gnome}, false), std::nullopt);
}

TEST(DesktopWallpaperSettingTest, ABackgroundListGivesThePictureNearestTheScreen) {
    const std::string list =
        "<background><static><duration>8640000.0</duration><file>"
        "<size width=\"1920\" height=\"1080\">/usr/share/w/1920x1080.svg</size>"
        "<size width=\"2560\" height=\"1440\">/usr/share/w/2560x1440.svg</size>"
        "<size width=\"3840\" height=\"2160\">/usr/share/w/3840x2160.svg</size>"
        "</file></static></background>";
    // 2560x1440 has the screen's width and lacks 160 rows, and is still nearer than 3840x2160,
    // which would cover it. So the choice is not the smallest picture that covers the screen.
    EXPECT_EQ(pictureFromBackgroundList(list, {2560, 1600}), std::filesystem::path("/usr/share/w/2560x1440.svg"));
    // Every listed size is larger than this screen, and the smallest of them is the nearest.
    EXPECT_EQ(pictureFromBackgroundList(list, {1366, 768}), std::filesystem::path("/usr/share/w/1920x1080.svg"));
    // Without sizes there is nothing to compare, so the first file in the list is taken, whatever
    // the screen.
    EXPECT_EQ(pictureFromBackgroundList("<background><static><file>/usr/share/w/one.png</file></static>"
                                        "<static><file>/usr/share/w/two.png</file></static></background>",
                                        {1920, 1080}),
              std::filesystem::path("/usr/share/w/one.png"));
    // An empty list and text that is not XML both give no picture; neither may throw.
    EXPECT_EQ(pictureFromBackgroundList("<background></background>", {1920, 1080}), std::nullopt);
    EXPECT_EQ(pictureFromBackgroundList("not xml at all", {1920, 1080}), std::nullopt);
}

TEST(WallpaperProviderTest, TheNewestReloadWinsAndTheSameFileIsNotPublishedAgain) {
    // Queued work runs only when the test calls runUntilIdle, on this one thread, so several
    // reloads can be asked for before any of it is carried out.
    ManualExecutor main;
    ManualExecutor background;
    std::optional<WallpaperFile> onDisk = WallpaperFile{"/w/a.png", 10, 1, {}};
    int loads = 0;
    WallpaperProvider provider({main, background, [](const QScreen*) { return WallpaperRequest{}; },
                                [&](const WallpaperRequest&) { return onDisk; },
                                [&](const WallpaperFile& file) -> std::optional<QImage> {
                                    ++loads;
                                    // One flat colour per path, so a single pixel tells which file
                                    // was decoded.
                                    QImage picture(4, 4, QImage::Format_RGB32);
                                    picture.fill(file.path == "/w/b.png" ? Qt::blue : Qt::red);
                                    return picture;
                                }});
    // Work on one executor may queue more on the other, so one pass over both is not enough. The
    // loop ends when a pass has run nothing on either, which also makes the order within a pass
    // unimportant.
    const auto settle = [&] {
        while (background.runUntilIdle() + main.runUntilIdle() > 0) {
        }
    };
    provider.reload();
    onDisk = WallpaperFile{"/w/b.png", 10, 1, {}};
    provider.reload();
    settle();
    ASSERT_TRUE(provider.image.get());
    EXPECT_EQ(provider.image.get()->pixelColor(0, 0), QColor(Qt::blue)) << "only the second reload is shown";
    EXPECT_TRUE(provider.isExact);
    EXPECT_TRUE(provider.isLoaded);
    EXPECT_EQ(provider.access.get(), WallpaperAccess::notGranted);

    // Counting starts after the first picture is shown. The zero below therefore also means that
    // observe() does not call back merely on being attached.
    int changes = 0;
    const Connection watch = provider.image.observe([&](const auto&) { ++changes; });
    const int loadsBefore = loads;
    provider.reload();
    settle();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(loads, loadsBefore) << "an unchanged file is not decoded again";

    // Path and size stay the same and only the third value goes from 1 to 2, which is enough for
    // the picture to be published again.
    onDisk = WallpaperFile{"/w/b.png", 10, 2, {}};  // touched
    provider.reload();
    settle();
    EXPECT_EQ(changes, 1);

    onDisk.reset();
    provider.reload();
    settle();
    // With no file the old picture is dropped, yet isLoaded holds: it says that a lookup has
    // finished, not that there is a picture.
    EXPECT_FALSE(provider.image.get());
    EXPECT_FALSE(provider.isExact);
    EXPECT_TRUE(provider.isLoaded);
}

TEST(WallpaperProviderTest, AReloadReadsTheWallpaperForTheScreenItIsPointedAt) {
    // Comes first because primaryScreen() has no screens to offer before the application exists.
    apptest::ensureGuiApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ManualExecutor main;
    ManualExecutor background;
    std::vector<const QScreen*> asked;
    std::vector<WallpaperRequest> located;
    WallpaperProvider provider({main, background,
                                [&](const QScreen* wanted) {
                                    asked.push_back(wanted);
                                    // The wrapper only notes the screen and leaves the request to
                                    // the real function, so the sizes checked below are the ones
                                    // it works out.
                                    return WallpaperProvider::requestFor(wanted);
                                },
                                [&](const WallpaperRequest& request) {
                                    located.push_back(request);
                                    return std::optional<WallpaperFile>();
                                },
                                [](const WallpaperFile&) { return std::optional<QImage>(); }});
    // The first reload is asked for before a screen is set, so it passes null; the second passes
    // the screen. Both must reach the lookup, in that order.
    provider.reload();
    provider.setScreen(screen);
    provider.reload();
    background.runUntilIdle();
    main.runUntilIdle();
    EXPECT_EQ(asked, (std::vector<const QScreen*>{nullptr, screen}));
    // The request is in device pixels: a screen of 1280x800 with a ratio of 2 would be asked for
    // as 2560x1600.
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    ASSERT_EQ(located.size(), 2u);
    EXPECT_EQ(located[1].screen, (Size{double(pixels.width()), double(pixels.height())}));
    EXPECT_EQ(located[0].screen, located[1].screen) << "no screen given: the primary one";
    EXPECT_TRUE(provider.isLoaded);
}

TEST(WallpaperProviderTest, PicturesAreReadAsRegularFilesWithinTheirLimits) {
    testing::TemporaryFolder folder;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "w.png").string())));
    // The zeros do not match the real file, and it loads all the same.
    const auto loaded = WallpaperProvider::loadWallpaper({folder / "w.png", 0, 0, {}});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), QSize(8, 6));

    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so the
    // loader has to refuse it without getting stuck.
    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    EXPECT_FALSE(WallpaperProvider::loadWallpaper({folder / "fifo.png", 0, 0, {}}));
    std::ofstream(folder / "huge.png") << "x";
    // Extending the file sets its length without writing the data, so going one byte over the
    // limit is quick. It must exist first, hence the line above.
    std::filesystem::resize_file(folder / "huge.png", WallpaperProvider::kFileLimit + 1);
    EXPECT_FALSE(WallpaperProvider::loadWallpaper({folder / "huge.png", 0, 0, {}}));
    // The link leads to a device that never reports an end, so reading until the end would not
    // finish.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.png");
    EXPECT_FALSE(WallpaperProvider::loadWallpaper({folder / "zero.png", 0, 0, {}}));
}

}  // namespace
}  // namespace mirovan
