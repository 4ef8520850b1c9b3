/*
 * Checks which pictures a background look receives: the wallpaper passed on from a provider, and a
 * custom picture read from disk. Each test writes small real image files into a temporary folder
 * and asks the source for pictures with a given look. Identity is judged by QImage's cacheKey,
 * which copies sharing the same data have in common, and content by pixel colour. Together they
 * tell a kept picture from one that was read again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "media/scene/BackgroundPictureSource.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

struct BackgroundPictureSourceTest : ::testing::Test {
    testing::TemporaryFolder folder;
    // The pixels are never filled in; tests compare only the picture's cacheKey.
    std::shared_ptr<const QImage> wallpaper = std::make_shared<const QImage>(8, 8, QImage::Format_RGB32);
    bool loading = false;
    // The provider reads the two fields above each time it is called, so a test can change them
    // and see the effect on a later request.
    BackgroundPictureSource source{[this] { return WallpaperPicture{wallpaper, loading}; }};

    // Writes a 60 x 40 picture of one colour, replacing a file of that name. Qt picks the format
    // from the extension, and PNG is lossless, so colours can be compared exactly afterwards.
    std::string picture(QColor colour, const char* name) {
        QImage image(QSize(60, 40), QImage::Format_RGB32);
        image.fill(colour);
        const auto path = folder.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path.string();
    }
    static Appearance lookWith(BackgroundKind kind, std::optional<std::string> path = std::nullopt) {
        Appearance look;
        look.backgroundKind = kind;
        look.imagePath = std::move(path);
        return look;
    }
};

TEST_F(BackgroundPictureSourceTest, HandsTheWallpaperAsHeldAndTheCustomPictureOnlyToTheImageKind) {
    const std::string red = picture(Qt::red, "red.png");
    BackgroundPictures pictures = source.pictures(lookWith(BackgroundKind::image, red));
    ASSERT_TRUE(pictures.customImage);
    EXPECT_EQ(pictures.customImage->size(), QSize(60, 40));
    EXPECT_EQ(pictures.customImage->pixelColor(30, 20), QColor(Qt::red));
    ASSERT_TRUE(pictures.wallpaper);
    EXPECT_EQ(pictures.wallpaper->cacheKey(), wallpaper->cacheKey()) << "the provider's picture, not a copy";

    loading = true;
    // Stands for a wallpaper that is still being loaded: no picture yet, but the loading flag must
    // get through.
    wallpaper.reset();
    pictures = source.pictures(lookWith(BackgroundKind::wallpaper, red));
    EXPECT_FALSE(pictures.customImage) << "a path the look keeps for later is not read";
    EXPECT_FALSE(pictures.wallpaper);
    EXPECT_TRUE(pictures.isWallpaperLoading);
    // A file that does not exist gives no picture, not an exception.
    EXPECT_FALSE(source.pictures(lookWith(BackgroundKind::image, (folder.path() / "gone.png").string())).customImage);
}

TEST_F(BackgroundPictureSourceTest, KeepsAPictureForTheRenderersThatFollowAndReadsAPathTheyHaveNotSeen) {
    const std::string path = picture(Qt::red, "picture.png");
    const auto first = source.pictures(lookWith(BackgroundKind::image, path)).customImage;
    // Replaced on disk: the renderers that follow still share the picture they were shown.
    picture(Qt::blue, "picture.png");
    const auto again = source.pictures(lookWith(BackgroundKind::image, path)).customImage;
    ASSERT_TRUE(first && again);
    // The file now holds blue, yet the same path gives the same picture data: a kept path is not
    // checked against the disk.
    EXPECT_EQ(first->cacheKey(), again->cacheKey());
    // More paths than are kept: the oldest is read afresh when it comes back.
    for (const char* name : {"a.png", "b.png", "c.png"})
        source.pictures(lookWith(BackgroundKind::image, picture(Qt::green, name)));
    // Three other paths were enough to push this one out, so at most three are kept. Blue shows
    // that the file was really read again.
    const auto reread = source.pictures(lookWith(BackgroundKind::image, path)).customImage;
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(BackgroundPictureSourceTest, ReadsOnlyPictureFilesOfTheListedKindsWhateverTheirCase) {
    // The same PNG bytes under every name: only the extension decides.
    const std::string png = picture(Qt::red, "source.png");
    // A folder with an accepted extension, to show that the name alone is not enough.
    std::filesystem::create_directory(folder.path() / "folder.png");
    const struct {
        const char* name;
        bool read;
    } cases[] = {{"upper.PNG", true}, {"photo.jpeg", true},   {"photo.JPG", true},
                 {"scan.tiff", true}, {"still.webp", true},   {"slides.pdf", false},
                 {"art.svg", false},  {"noextension", false}, {"trailing.", false}};
    // PNG data loads under the jpeg, tiff and webp names too, so the extension decides whether a
    // file is read, not how it is decoded. The names must differ from each other, because
    // copy_file throws if the target exists.
    for (const auto& c : cases) {
        const auto path = folder.path() / c.name;
        std::filesystem::copy_file(png, path);
        EXPECT_EQ(BackgroundPictureSource::loadBackgroundImage(path.string()).has_value(), c.read) << c.name;
        // The same rule must hold when the path arrives through a look, not just in the direct
        // call.
        EXPECT_EQ(source.pictures(lookWith(BackgroundKind::image, path.string())).customImage.has_value(), c.read)
            << c.name;
    }
    EXPECT_FALSE(BackgroundPictureSource::loadBackgroundImage((folder.path() / "folder.png").string())) << "a folder";
    EXPECT_FALSE(BackgroundPictureSource::loadBackgroundImage((folder.path() / "missing.png").string()));
    EXPECT_FALSE(BackgroundPictureSource::loadBackgroundImage(std::nullopt));
}

}  // namespace
}  // namespace mirovan
