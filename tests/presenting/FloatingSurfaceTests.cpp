/*
 * Checks three of the four flag pairs given to floatingSurfaceFor: only an X display (first flag)
 * lacking a compositor (second) is shaped.
 */
#include "presenting/FloatingSurface.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(FloatingSurfaceRule, OnlyAnXDisplayWithoutACompositorCutsTheWindowToItsContent) {
    EXPECT_EQ(floatingSurfaceFor(true, false), FloatingSurface::shaped);
    EXPECT_EQ(floatingSurfaceFor(true, true), FloatingSurface::translucent);
    EXPECT_EQ(floatingSurfaceFor(false, false), FloatingSurface::translucent);
}

}  // namespace
}  // namespace mirovan
