/*
 * Runs SkinMaskStore against a small skin written to a temporary folder. The fixture writes the
 * skin, fixes its file times and loads it. The tests then generate masks, read them back from the
 * cache, and change or remove files to see when cached masks stop being used. The file times must
 * be fixed because the cache folder is named after them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <utime.h>

#include "media/MediaTestSupport.h"
#include "media/scene/GeneratedSkin.h"
#include "media/scene/SkinImageLoader.h"
#include "media/scene/SkinMaskStore.h"

namespace fs = std::filesystem;

namespace mirovan {
namespace {

using test::GeneratedSkin;

// Compares masks by alpha alone, row by row, so a mask read from disk can be matched with a
// generated one even if their pixel formats differ.
std::vector<uint8_t> alphaOf(const QImage& mask) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            bytes.push_back(static_cast<uint8_t>(qAlpha(mask.pixel(x, y))));
    return bytes;
}

uint8_t at(const QImage& mask, int x, int y) { return static_cast<uint8_t>(qAlpha(mask.pixel(x, y))); }

// A failed assertion returns from this helper only. The test is marked as failed but the caller
// carries on.
void setModificationTime(const fs::path& file, time_t seconds) {
    const utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
}

class SkinMaskStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        GeneratedSkin::write(skinFolder);
        setModificationTime(skinFolder / "back.png", 1700000000);
        setModificationTime(skinFolder / "overlay.png", 1700000100);
        skin = *DeviceSkin::load("pixel_test", skinFolder);
    }

    // Members are initialized in this order, and the skin folder and the store both build their
    // paths from temp, so it has to stay first. It is also destroyed last.
    test::TemporaryFolder temp;
    fs::path skinFolder = temp / "skins/pixel_test";
    SkinMaskStore store{temp / "cache/SkinMasks"};
    DeviceSkin skin;
};

TEST_F(SkinMaskStoreTest, GeneratedMasksFollowTheDrawnSkin) {
    const auto masks = store.generateMasks(skin);
    ASSERT_TRUE(masks);

    const QImage& silhouette = masks->silhouette;
    ASSERT_EQ(silhouette.size(), QSize(40, 80));
    EXPECT_EQ(at(silhouette, 0, 0), 0) << "see-through surroundings";
    EXPECT_EQ(at(silhouette, 20, 40), 255) << "the enclosed screen is inside the outline";
    EXPECT_EQ(at(silhouette, 5, 5), 255);
    // The same pixel has alpha 100 in the back picture checked below: being faint puts it outside
    // the outline, but doesn't erase it from the picture.
    EXPECT_EQ(at(silhouette, 2, 40), 0) << "faint pixels reaching the border are outside";

    const QImage& back = masks->backWithoutCamera;
    EXPECT_EQ(qAlpha(back.pixel(19, 15)), 0) << "the loose camera dot is cleared";
    EXPECT_EQ(qAlpha(back.pixel(2, 40)), 100) << "the faint run joined to the border stays";
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), 255);
    EXPECT_EQ(qBlue(back.pixel(5, 5)), 90);

    ASSERT_TRUE(masks->screenMask && masks->screenMaskWithoutCamera);
    EXPECT_EQ(masks->screenMask->size(), QSize(24, 56));
    EXPECT_EQ(at(*masks->screenMask, 0, 0), 0) << "corner hidden";
    EXPECT_EQ(at(*masks->screenMask, 11, 3), 0) << "camera hidden";
    EXPECT_EQ(at(*masks->screenMask, 10, 20), 255);
    // The two screen masks differ at the camera only. The one without a camera fills that hole but
    // keeps the rounded corners cut.
    EXPECT_EQ(at(*masks->screenMaskWithoutCamera, 23, 55), 0) << "corner still hidden";
    EXPECT_EQ(at(*masks->screenMaskWithoutCamera, 12, 4), 255) << "camera hole filled";
}

TEST_F(SkinMaskStoreTest, MasksAreWrittenToTheCacheAndReadBack) {
    // The folder name is the skin's name, then the modification times of back.png and overlay.png
    // in seconds, as set in SetUp.
    EXPECT_EQ(store.maskFolder(skin), temp / "cache/SkinMasks/pixel_test-1700000000-1700000100");
    // Asking for cached masks doesn't make them, so nothing is found before the first
    // generateMasks.
    EXPECT_FALSE(store.cachedMasks(skin));

    const auto generated = store.generateMasks(skin);
    ASSERT_TRUE(generated);
    const fs::path folder = store.maskFolder(skin);
    for (const char* name : {"silhouette.png", "backWithoutCamera.png", "screenMask.png", "screenMaskWithoutCamera.png"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    // Counts the entries of the cache folder: the finished mask folder must be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp / "cache/SkinMasks"), fs::directory_iterator()), 1)
        << "no temporary folder left behind";
    EXPECT_TRUE(QImage(QString::fromStdString((folder / "silhouette.png").string())).isGrayscale());

    const auto cached = store.cachedMasks(skin);
    ASSERT_TRUE(cached);
    EXPECT_EQ(alphaOf(cached->silhouette), alphaOf(generated->silhouette));
    EXPECT_EQ(alphaOf(*cached->screenMask), alphaOf(*generated->screenMask));
    EXPECT_EQ(alphaOf(*cached->screenMaskWithoutCamera), alphaOf(*generated->screenMaskWithoutCamera));
    // Both sides are converted to one format first, since QImage's comparison takes the format
    // into account and a picture read from a file may come back in another.
    EXPECT_EQ(cached->backWithoutCamera.convertToFormat(QImage::Format_ARGB32),
              generated->backWithoutCamera.convertToFormat(QImage::Format_ARGB32));

    // The limit of 28 goes to the longer side: the 24 × 56 screen mask is halved to 12 × 28.
    const auto thumbnail = store.screenMaskThumbnail(skin, 28);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->format(), QImage::Format_Alpha8);
    EXPECT_EQ(thumbnail->size(), QSize(12, 28));
}

TEST_F(SkinMaskStoreTest, ANewPictureGetsANewFolderAndTheOldOneIsNotRead) {
    ASSERT_TRUE(store.generateMasks(skin));
    const fs::path old = store.maskFolder(skin);
    // The skin isn't loaded again, so the changed folder name shows that maskFolder reads the file
    // times at each call.
    setModificationTime(skinFolder / "back.png", 1800000000);
    EXPECT_NE(store.maskFolder(skin), old);
    EXPECT_FALSE(store.cachedMasks(skin));
    EXPECT_TRUE(fs::exists(old));
}

TEST_F(SkinMaskStoreTest, ALostFileMeansNoCachedMasksButEnsureKeepsTheSilhouette) {
    ASSERT_TRUE(store.generateMasks(skin));
    const fs::path folder = store.maskFolder(skin);
    fs::remove(folder / "backWithoutCamera.png");
    EXPECT_FALSE(store.cachedMasks(skin));
    store.ensureMasks(skin);
    EXPECT_FALSE(fs::exists(folder / "backWithoutCamera.png")) << "the silhouette exists, so nothing is made";
    // Unlike ensureMasks, generateMasks writes the whole set again although the folder and its
    // silhouette are already there, which brings back the lost file.
    ASSERT_TRUE(store.generateMasks(skin));
    EXPECT_TRUE(store.cachedMasks(skin));
}

TEST_F(SkinMaskStoreTest, SkinWithoutOverlayHasNoScreenMasks) {
    GeneratedSkin::write(temp / "skins/plain", false);
    const auto plain = *DeviceSkin::load("plain", temp / "skins/plain");
    const std::string folderName = store.maskFolder(plain).filename().string();
    // Without an overlay there is only one time to add, so the name has one hyphen instead of two.
    // This works because "plain" has none of its own.
    EXPECT_EQ(std::count(folderName.begin(), folderName.end(), '-'), 1) << folderName;
    const auto masks = store.generateMasks(plain);
    ASSERT_TRUE(masks);
    EXPECT_FALSE(masks->screenMask);
    EXPECT_FALSE(masks->screenMaskWithoutCamera);
    EXPECT_FALSE(fs::exists(store.maskFolder(plain) / "screenMask.png"));
    // A missing screen mask counts as a lost file only for skins with an overlay. Here the cached
    // set is complete without it.
    const auto cached = store.cachedMasks(plain);
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->screenMask);
    EXPECT_FALSE(store.screenMaskThumbnail(plain, 64));
}

TEST_F(SkinMaskStoreTest, UnreadableBackgroundWritesNothing) {
    std::ofstream(skinFolder / "back.png", std::ios::trunc) << "broken";
    EXPECT_FALSE(store.generateMasks(skin));
    // Not even the parent folder is made, so the background has to be read before anything is
    // created on disk.
    EXPECT_FALSE(fs::exists(temp / "cache/SkinMasks"));
}

}  // namespace
}  // namespace mirovan
