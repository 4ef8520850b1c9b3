#include <gtest/gtest.h>

#include <cstring>

#include "media/scene/SharedFramePictures.h"
#include "media/scene/paint/ShrinkPicture.h"

namespace mirovan {
namespace {

VideoFrameRef frameOf(uint8_t shade) {
    std::vector<uint8_t> bytes(std::size_t(64 * 4 * 48), shade);
    return std::make_shared<VideoFrame>(64, 48, 64 * 4, std::move(bytes));
}

// Every view gets the same picture of a frame, and the halving of a picture is made once;
// another frame's is made anew.
TEST(SharedFramePicturesTest, OnePicturePerFrameAndOneHalvingPerPicture) {
    SharedFramePictures pictures;
    const VideoFrameRef first = frameOf(40), second = frameOf(200);
    const QImage picture = pictures.picture(first);
    EXPECT_EQ(pictures.picture(first).cacheKey(), picture.cacheKey());
    EXPECT_EQ(picture.size(), QSize(64, 48));
    const qint64 halvedOnce = pictures.halved(picture).cacheKey();
    EXPECT_EQ(pictures.halved(picture).cacheKey(), halvedOnce);

    const QImage next = pictures.picture(second);
    EXPECT_NE(next.cacheKey(), picture.cacheKey());
    const QImage halved = pictures.halved(next);
    EXPECT_EQ(halved.size(), QSize(32, 24));
    EXPECT_EQ(halved.pixel(5, 5), next.pixel(10, 10));
    EXPECT_TRUE(halved == halvedPicture(next));
}

}  // namespace
}  // namespace mirovan
