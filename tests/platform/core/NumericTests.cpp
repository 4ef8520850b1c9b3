/*
 * Checks that converting a double to an integer type drops the fraction, clamps what is out of
 * range and turns NaN into 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/Numeric.h"

namespace mirovan {
namespace {

TEST(Numeric, SaturatingCastTruncatesAndClamps) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(saturatingCast<int>(2.9), 2);
    EXPECT_EQ(saturatingCast<int>(-2.9), -2);
    EXPECT_EQ(saturatingCast<int>(-0.5), 0);
    EXPECT_EQ(saturatingCast<int>(1e300), INT32_MAX);
    EXPECT_EQ(saturatingCast<int>(-1e300), INT32_MIN);
    // Larger than INT32_MAX as a double, yet in range once the fraction is dropped.
    EXPECT_EQ(saturatingCast<int>(2147483647.9), INT32_MAX);
    EXPECT_EQ(saturatingCast<int>(nan), 0);
    EXPECT_EQ(saturatingCast<int64_t>(infinity), INT64_MAX);
    EXPECT_EQ(saturatingCast<int64_t>(-infinity), INT64_MIN);
    // The literal rounds up to one past INT64_MAX, where a plain cast would be undefined
    // behaviour.
    EXPECT_EQ(saturatingCast<int64_t>(9223372036854775807.0), INT64_MAX);  // 2^63 as a double
    EXPECT_EQ(saturatingCast<int64_t>(-9223372036854775808.0), INT64_MIN);
    // 2^53 + 1 has no double of its own; the literal is already 2^53 before the cast sees it.
    EXPECT_EQ(saturatingCast<int64_t>(9007199254740993.0), 9007199254740992);
    EXPECT_EQ(saturatingCast<uint8_t>(-1.0), 0);
    EXPECT_EQ(saturatingCast<uint8_t>(300.0), 255);
    EXPECT_EQ(saturatingCast<uint8_t>(254.99), 254);
}

}  // namespace
}  // namespace mirovan
