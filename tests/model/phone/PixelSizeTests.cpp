/*
 * Checks the parsing of a size text into width and height: blanks are ignored and zero sizes, a
 * missing height and a capital X are refused.
 */
#include <gtest/gtest.h>

#include "model/phone/PixelSize.h"

namespace mirovan {
namespace {

TEST(PixelSize, ParsesWidthByHeight) {
    EXPECT_EQ(PixelSize::parse("1080x2400"), (PixelSize{1080, 2400}));
    EXPECT_EQ(PixelSize::parse(" 1080 x 2400 "), (PixelSize{1080, 2400}));
    // A part that is no number is dropped, leaving two, whereas the third number in "1080x2400x3"
    // makes the text invalid.
    EXPECT_EQ(PixelSize::parse("1080xabcx2400"), (PixelSize{1080, 2400}));
    for (const char* bad : {"1080x0", "1080x2400x3", "1080", "1080X2400"})
        EXPECT_EQ(PixelSize::parse(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace mirovan
