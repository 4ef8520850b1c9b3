/*
 * Wraps a 1080x2400 BGRA frame as a QImage over the same memory, encodes it to a scaled JPEG and
 * decodes that again to check size and colour.
 */
#include "app/agent/PhoneFramePictures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(PhoneFramePictures, APhoneFrameEncodesScaledWithoutCopyingItsPixels) {
    std::vector<uint8_t> bytes(size_t(1080) * 4 * 2400, 0);
    for (size_t i = 0; i < bytes.size(); i += 4)
        bytes[i + 2] = 255;  // red, in BGRA order
    const auto frame = std::make_shared<VideoFrame>(1080, 2400, 1080 * 4, std::move(bytes));
    const PhoneFrame phone = phoneFrameOf(frame);
    const QImage wrapped = wrappedImage(phone);
    // Equal addresses show that the image points into the frame, so the frame has to outlive it.
    EXPECT_EQ(wrapped.constBits(), frame->data());

    const auto jpeg = encodeJPEG(wrapped, 1280.0 / 2400.0);
    ASSERT_TRUE(jpeg);
    const QImage decoded = QImage::fromData(reinterpret_cast<const uchar*>(jpeg->data()), int(jpeg->size()), "JPEG");
    EXPECT_EQ(decoded.size(), QSize(576, 1280));
    // JPEG is lossy, so red is checked with a margin.
    const QColor middle = decoded.pixelColor(288, 640);
    EXPECT_GT(middle.red(), 240);
    EXPECT_LT(middle.green(), 20);

    // 2400 * 0.0001 is 0.24, less than one pixel.
    EXPECT_EQ(encodeJPEG(wrapped, 0.0001), std::nullopt);
    EXPECT_EQ(encodeJPEG(QImage(), 1.0), std::nullopt);
}

}  // namespace
}  // namespace mirovan
