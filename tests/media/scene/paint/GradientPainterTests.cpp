#include <gtest/gtest.h>

#include <cmath>

#include "media/scene/paint/GradientPainter.h"

namespace mirovan {
namespace {

// The mesh passes through each point's colour, whatever the picture's shape.
TEST(GradientPainterTest, EveryMeshPointHasItsColour) {
    for (const int index : {0, 5, 14}) {
        const GradientPreset& preset = GradientPreset::preset(index);
        for (const QSize size : {QSize(400, 400), QSize(600, 300)}) {
            const QImage image = meshGradientImage(preset, size);
            for (std::size_t i = 0; i < preset.colors.size(); ++i) {
                const Point p = GradientPreset::points()[i];
                const int x = std::clamp(int(p.x * size.width()), 0, size.width() - 1);
                const int y = std::clamp(int(p.y * size.height()), 0, size.height() - 1);
                const QRgb pixel = image.pixel(x, y);
                const RGBAColor& c = preset.colors[i];
                SCOPED_TRACE(testing::Message() << "preset " << index << " point " << i);
                EXPECT_NEAR(qRed(pixel), c.red * 255, 3);
                EXPECT_NEAR(qGreen(pixel), c.green * 255, 3);
                EXPECT_NEAR(qBlue(pixel), c.blue * 255, 3);
                EXPECT_EQ(qAlpha(pixel), 255);
            }
        }
    }
}

TEST(GradientPainterTest, BetweenPointsTheColoursBlend) {
    // Midnight: the top row runs 0C0D14, 2B2F6B, 0C0D14; halfway from the left corner to
    // the top middle point lies between the two.
    const QImage image = meshGradientImage(GradientPreset::preset(1), {400, 400});
    const int blue = qBlue(image.pixel(55, 0));
    EXPECT_GT(blue, 0x14 + 10);
    EXPECT_LT(blue, 0x6B - 10);
}

}  // namespace
}  // namespace mirovan
