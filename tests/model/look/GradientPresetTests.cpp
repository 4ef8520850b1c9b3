/*
 * Checks the fixed table of gradient presets and the lookup by id, which clamps instead of
 * failing.
 */
#include <gtest/gtest.h>

#include "model/look/GradientPreset.h"

namespace mirovan {
namespace {

TEST(GradientPresetTest, TheTableHoldsSeventeenMeshesInIdOrder) {
    const auto& all = GradientPreset::all();
    // An assertion, since the indexing below would be out of bounds in a shorter table.
    ASSERT_EQ(all.size(), 17u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].id, int(i));
    EXPECT_EQ(all[13].name, "Graphite Glow");
    // FFD6B8, the first colour of the first preset.
    const RGBAColor first = all[0].colors[0];
    EXPECT_DOUBLE_EQ(first.red, 1.0);
    EXPECT_DOUBLE_EQ(first.green, 214 / 255.0);
    EXPECT_DOUBLE_EQ(first.blue, 184 / 255.0);
    // Ids outside 0 to 16 give the nearest end of the table.
    EXPECT_EQ(GradientPreset::preset(-3).id, 0);
    EXPECT_EQ(GradientPreset::preset(99).id, 16);
    EXPECT_EQ(GradientPreset::points()[4], (Point{0.42, 0.58}));
}

}  // namespace
}  // namespace mirovan
