/*
 * Checks the table of motion presets, whose lookup clamps the id, and the motion styles, which are
 * stored as numbers and reject unknown ones.
 */
#include <gtest/gtest.h>

#include "model/look/MotionPreset.h"

namespace mirovan {
namespace {

TEST(MotionPreset, TableAndClampedLookup) {
    const auto& all = MotionPreset::all();
    ASSERT_EQ(all.size(), 16u);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].id, static_cast<int>(i));
    EXPECT_EQ(MotionPreset::preset(-3).name, "Velvet");
    // 16 is one past the last id, 15, and gives the last preset.
    EXPECT_EQ(MotionPreset::preset(16).name, "Silk");
    EXPECT_EQ(MotionPreset::preset(1000).name, "Silk");
    // The number of colours varies between presets, so code that uses them cannot assume a fixed
    // count.
    EXPECT_EQ(MotionPreset::preset(3).colors.size(), 3u);
    EXPECT_EQ(MotionPreset::preset(1).colors.size(), 5u);
    EXPECT_EQ(MotionPreset::preset(3).base.hex(), "0B0614");
    EXPECT_EQ(MotionPreset::preset(6).scale, 2.6);
    EXPECT_EQ(MotionPreset::preset(9).grain, 0.0);
    // The 21 characters are exactly the first three names with their separators.
    EXPECT_EQ(MotionPreset::namesList().substr(0, 21), "Velvet, Peach, Lagoon");
}

TEST(MotionStyle, IsWrittenAsItsNumber) {
    // Stored looks depend on these numbers, so renumbering the styles would change their meaning.
    EXPECT_EQ(encodeJson(MotionStyle::silk), Json(11));
    EXPECT_EQ(decodeJson<MotionStyle>(Json(7)), MotionStyle::smokeRing);
    EXPECT_THROW(decodeJson<MotionStyle>(Json(12)), JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
