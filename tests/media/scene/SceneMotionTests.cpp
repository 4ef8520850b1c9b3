/*
 * Checks the change between two camera states, with the pan measured in output pixels.
 */
#include <gtest/gtest.h>

#include "media/scene/SceneMotion.h"

namespace mirovan {
namespace {

TEST(SceneMotionTest, PanIsInOutputPixelsAtTheCurrentZoom) {
    // The pan runs against the camera: 0.1 right of 1000 points, at the later zoom 2 and 2000 /
    // 1000 pixels per point, gives −400.
    const SceneMotion motion = SceneMotion::between({{0.5, 0.5}, 1}, {{0.6, 0.4}, 2}, {1000, 500}, 2000);
    EXPECT_DOUBLE_EQ(motion.zoomChange, 1);
    EXPECT_DOUBLE_EQ(motion.pan.x, -0.1 * 1000 * 2 * 2);
    EXPECT_DOUBLE_EQ(motion.pan.y, 0.1 * 500 * 2 * 2);
}

}  // namespace
}  // namespace mirovan
