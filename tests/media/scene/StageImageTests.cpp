/*
 * Checks that a picture file is read into a premultiplied image no larger than the stage, and that
 * anything but a regular, decodable file yields no image. Files are made in the fixture's own
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "media/scene/StageImage.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

struct StageImageTest : ::testing::Test {
    testing::TemporaryFolder folder;
    std::filesystem::path picture(QSize size, const char* name = "picture.png") {
        QImage image(size, QImage::Format_RGB32);
        // One flat colour, so a pixel keeps its value after scaling.
        image.fill(QColor(10, 200, 30));
        const auto path = folder.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
};

TEST_F(StageImageTest, ReadsARegularPictureScaledDownToTheStage) {
    const auto image = readStageImage(picture({400, 200}), {100, 100});
    ASSERT_TRUE(image);
    // The tighter side decides: 100 / 400 = 0.25 beats 100 / 200 = 0.5, giving 100 x 50 with the
    // shape kept.
    EXPECT_EQ(image->size(), QSize(100, 50));
    EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image->pixelColor(50, 25), QColor(10, 200, 30));
    EXPECT_EQ(readStageImage(picture({40, 20}, "small.png"), {100, 100})->size(), QSize(40, 20));
}

TEST_F(StageImageTest, RefusesLinksFifosAndNonsense) {
    const auto real = picture({10, 10});
    const auto link = folder.path() / "link.png";
    std::filesystem::create_symlink(real, link);
    EXPECT_FALSE(readStageImage(link, {100, 100}));
    const auto fifo = folder.path() / "trap.png";
    // Asserted, since without the pipe the next check would pass merely because the file is
    // missing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(readStageImage(fifo, {100, 100}));  // refused at once, never waited on
    EXPECT_FALSE(readStageImage(folder.path() / "missing.png", {100, 100}));
    std::ofstream(folder.path() / "text.png") << "not a picture";
    EXPECT_FALSE(readStageImage(folder.path() / "text.png", {100, 100}));
}

}  // namespace
}  // namespace mirovan
