/*
 * Checks the steps from a picture and a prompt to a mask: the picture becomes a normalised tensor,
 * the encoder makes features, the prompter turns clicks into logits, and refineInCrop looks again
 * at a small object in a crop. Masks are 256 x 256 cells, and a refined one covers only its
 * region, so objectBounds maps it back to the frame before comparing. The numeric helpers are
 * tested without networks; the fixture loads the contract models for the rest.
 */
#include "analysis/smartmask/SmartMaskPrompting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "analysis/smartmask/AnalysisError.h"
#include "analysis/smartmask/ContractModels.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;

// A black picture with a white disc.
QImage discPicture(int width, int height, QPointF centre, double radius) {
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be filled before the disc is drawn.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    // A pen would add its own width to the disc's radius.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, radius, radius);
    return picture;
}

// Normalised bounds of the bytes of 128 or more, placed in their region.
std::optional<Rect> objectBounds(const RefinedMask& mask) {
    // The limits start crossed over, so the first cell found sets all four, and a maxX still at -1
    // means that no cell qualified.
    int minX = 256, minY = 256, maxX = -1, maxY = -1;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (mask.pixels[size_t(y) * 256 + size_t(x)] >= 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return std::nullopt;
    // The last cell counts in full, hence the + 1: cells 64 to 127 of a whole-frame region start
    // at 0.25 and are 64 / 256 = 0.25 wide.
    const Rect& r = mask.region;
    return Rect{{r.minX() + r.width() * minX / 256.0, r.minY() + r.height() * minY / 256.0},
                {r.width() * (maxX - minX + 1) / 256.0, r.height() * (maxY - minY + 1) / 256.0}};
}

class SmartMaskPromptingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::installContractModels(m_folder.path());
        m_models = SmartMaskModelFolder(m_folder.path()).load();
    }
    // Declared before the models, so the networks are released before their folder is removed.
    TemporaryFolder m_folder;
    std::shared_ptr<const SmartMaskModels> m_models;
};

TEST(SmartMaskFeatures, ThePictureIsStretchedOverBlackIntoNormalisedPlanes) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 255, 0));  // fully clear: black
    FloatTensor input = SmartMaskFeatures::imageInput(picture);
    ASSERT_EQ(input.shape(), (std::vector<std::int64_t>{1, 3, 1024, 1024}));
    // Values are stored plane after plane (red, green, blue), and row by row within each.
    auto at = [&](int plane, int y, int x) { return input.values()[size_t(plane) * 1024 * 1024 + size_t(y) * 1024 + x]; };
    // A byte is scaled and then shifted by its plane's offset: 255 gives about 2.249 in red, and 0
    // leaves the bare offset, as in the green and blue checks below.
    EXPECT_NEAR(at(0, 0, 0), 255 * 0.017124753f - 2.1179039f, 1e-4) << "red on the left, every row";
    EXPECT_NEAR(at(0, 1023, 0), 255 * 0.017124753f - 2.1179039f, 1e-4);
    EXPECT_NEAR(at(1, 0, 0), -2.0357141f, 1e-4);
    EXPECT_NEAR(at(2, 500, 1023), -1.8044444f, 1e-4) << "a clear pixel is black, not blue";
    EXPECT_THROW(SmartMaskFeatures::imageInput(QImage()), AnalysisError);
}

TEST(SmartMaskPrompting, LogitsBecomeBytesThroughTheSigmoid) {
    std::vector<float> logits{1, 0, -40, 40, -1};
    // Each byte is 255 times the sigmoid, rounded: 1 gives 0.731 * 255 = 186.4, so 186; 0 gives
    // 127.5, so 128; -1 gives 68.6, so 69. A byte of 128 or more therefore marks a logit of about
    // zero or above.
    EXPECT_EQ(maskBytes(logits), (std::vector<uint8_t>{186, 128, 0, 255, 69}));
    EXPECT_TRUE(maskBytes(NamedTensors{}).empty());
}

TEST(SmartMaskPrompting, ResampledLogitsFollowTheRectangleAndStayWithin32) {
    // Each value tells its column, crossing zero at column 100, so a sample reveals where it was
    // taken.
    std::vector<float> ramp(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ramp[size_t(y) * 256 + x] = float(x) - 100;
    auto whole = resampleLogits(ramp, Rect{{0, 0}, {1, 1}});
    EXPECT_FLOAT_EQ(whole[100], 0);
    EXPECT_FLOAT_EQ(whole[120], 20);
    EXPECT_FLOAT_EQ(whole[255], 32) << "clamped";
    EXPECT_FLOAT_EQ(whole[0], -32);
    // Column 72 samples x = 64 + 36.25 - 0.5 = 99.75, between -1 at column 99 and 0 at column 100,
    // which gives -0.25.
    auto half = resampleLogits(ramp, Rect{{0.25, 0}, {0.5, 1}});
    // Column j samples x = 64 + (j + 0.5) / 2 − 0.5.
    EXPECT_FLOAT_EQ(half[72], -0.25f);
}

TEST_F(SmartMaskPromptingTest, APromptFindsTheObjectUnderItsClickAndSmallObjectsAreRefinedInACrop) {
    QImage picture = discPicture(320, 640, {100, 200}, 30);
    SmartMaskFeatures features = SmartMaskFeatures::encode(picture, *m_models);
    SmartMaskPrompt prompt;
    prompt.clicks = {{{100 / 320.0, 200 / 640.0}, true}};
    NamedTensors output = runPrompter(prompt, features, *m_models);
    ASSERT_EQ(output.at("mask").size(), 65536u);

    RefinedMask refined = refineInCrop(output.at("mask").values(), picture, *m_models);
    // A region narrower than the frame and clear of its left edge shows that the crop was really
    // used.
    EXPECT_LT(refined.region.width(), 0.8);
    EXPECT_GT(refined.region.minX(), 0.0);
    auto bounds = objectBounds(refined);
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->midX(), 100 / 320.0, 1 / 256.0);
    EXPECT_NEAR(bounds->midY(), 200 / 640.0, 1 / 256.0);
    // 60 px of 320 is 48 cells of the whole frame, give or take 3.
    EXPECT_NEAR(bounds->width(), 60 / 320.0, 3 / 256.0);

    SmartMaskPrompt none;
    EXPECT_THROW(runPrompter(none, features, *m_models), AnalysisError) << "no box and no clicks";
}

TEST_F(SmartMaskPromptingTest, LargeObjectsAndTinyCropsKeepTheWholeFrame) {
    QImage picture = discPicture(320, 640, {160, 320}, 30);
    // An object that fills the frame leaves nothing to crop, so the given logits are turned into
    // bytes as they are: the sigmoid of 5 is 0.9933, and times 255 that is 253.
    std::vector<float> large(65536, 5.0f);
    RefinedMask whole = refineInCrop(large, picture, *m_models);
    EXPECT_EQ(whole.region, (Rect{{0, 0}, {1, 1}}));
    EXPECT_EQ(whole.pixels[0], 253);

    // An object a few cells across grows to a crop under 16 px on a small picture.
    QImage small = picture.scaled(40, 80);
    std::vector<float> dot(65536, -10.0f);
    // One positive cell, in row 128 and column 128.
    dot[128 * 256 + 128] = 10;
    EXPECT_EQ(refineInCrop(dot, small, *m_models).region, (Rect{{0, 0}, {1, 1}}));
    EXPECT_TRUE(refineInCrop({}, small, *m_models).pixels.empty()) << "no logits, no bytes";
}

}  // namespace
}  // namespace mirovan
