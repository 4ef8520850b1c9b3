#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {
namespace {

// Every pair of bytes, in rows whose lengths leave a tail to the plain loop: the vector
// steps give exactly the rounded products and the layering of the byte-wise forms.
TEST(CoverageRowsTest, RowsGiveTheRoundedProductsOfEveryPair) {
    for (int x = 0; x < 256; ++x)
        for (int a = 0; a < 256; ++a)
            ASSERT_EQ(coverageTimes(uint32_t(x), uint32_t(a)), std::lround(x * a / 255.0)) << x << "·" << a;

    const PixelKernels& kernels = pixelKernels();
    constexpr int kCount = 256 * 256 + 7;
    std::vector<uint8_t> top(kCount), below(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i) {
        top[std::size_t(i)] = uint8_t(i % 256);
        below[std::size_t(i)] = uint8_t(i / 256 % 256);
    }
    kernels.coverageOverRow(top.data(), below.data(), out.data(), kCount);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], coverageOver(top[i], below[i])) << int(top[i]) << " over " << int(below[i]);
    // In place, as the shadow's layers are laid.
    std::vector<uint8_t> laid = below;
    kernels.coverageOverRow(top.data(), laid.data(), laid.data(), kCount);
    EXPECT_EQ(laid, out);

    std::vector<uint8_t> scaled(kCount);
    for (int factor = 0; factor < 256; ++factor) {
        kernels.scaleCoverageRow(top.data(), scaled.data(), 256 + 5, uint8_t(factor));
        for (std::size_t i = 0; i < 256 + 5; ++i)
            ASSERT_EQ(scaled[i], coverageTimes(top[i], uint32_t(factor))) << int(top[i]) << "·" << factor;
    }
}

}  // namespace
}  // namespace mirovan
