#pragma once

#include <gtest/gtest.h>

#include "platform/core/Geometry.h"

namespace mirovan::testing {

// Each edge of `actual` within 1e-9 of `expected`'s.
inline void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

}  // namespace mirovan::testing
