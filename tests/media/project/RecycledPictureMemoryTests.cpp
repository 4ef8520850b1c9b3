/*
 * Compares pictures decoded into recycled memory with those decoded into FFmpeg's own, byte by
 * byte, and follows buffer addresses to see whether memory given back is used again. The order
 * matters: all pictures of a decoder are held together, then released, and only then does the next
 * decoder start.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "media/MediaTestSupport.h"
#include "media/project/SegmentDecoder.h"

namespace mirovan {
namespace {

// The decoder is gone when this returns, so the pictures must keep their memory alive by
// themselves.
std::vector<DecodedPicture> decodeAll(const std::filesystem::path& file, PictureMemory memory) {
    SegmentDecoder decoder(file, memory);
    std::vector<DecodedPicture> pictures;
    while (auto picture = decoder.next())
        pictures.push_back(std::move(*picture));
    return pictures;
}

// Expects 8-bit 4:2:0 frames of equal size, as the extents come from `a` alone. Chroma sides are
// halved and rounded up: 176 x 144 has planes of 88 x 72. Rows are compared without their padding,
// since the two line sizes may differ.
bool samePlanes(const AVFrame& a, const AVFrame& b) {
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? a.height : (a.height + 1) / 2;
        const int bytes = plane == 0 ? a.width : (a.width + 1) / 2;
        for (int y = 0; y < rows; ++y)
            if (!std::equal(a.data[plane] + y * a.linesize[plane], a.data[plane] + y * a.linesize[plane] + bytes,
                            b.data[plane] + y * b.linesize[plane]))
                return false;
    }
    return true;
}

// Every picture of a movie held at once, as a backward window holds them: the recycled
// memory gives FFmpeg's pictures, and a second decoder is served from the memory the
// first one's pictures gave back rather than fresh memory.
TEST(RecycledPictureMemory, HeldPicturesMatchFFmpegsOwnAndTheirMemoryServesTheNextDecoder) {
    test::TemporaryFolder folder;
    const auto movie = folder / "movie.mov";
    test::makeMovie(movie, 2.0, 30, "libx264", false, "176x144");

    const std::vector<DecodedPicture> own = decodeAll(movie, PictureMemory::perDecoder);
    std::vector<DecodedPicture> recycled = decodeAll(movie, PictureMemory::recycled);
    ASSERT_EQ(recycled.size(), own.size());
    // 2 s at 30 fps; this also rules out two empty results passing as equal.
    ASSERT_EQ(own.size(), 60u);
    // Addresses serve only as keys and are never read through, so they may outlive the pictures.
    std::set<const uint8_t*> givenBack;
    for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(recycled[i].time, own[i].time) << i;
        EXPECT_TRUE(samePlanes(*recycled[i].frame, *own[i].frame)) << "picture " << i;
        givenBack.insert(recycled[i].frame->data[0]);
    }
    // Dropping the frames is what gives their memory back; without it the next decoder would find
    // none of these buffers free.
    recycled.clear();
    EXPECT_GT(recycledPictureBytesKept(), 0u);

    const std::vector<DecodedPicture> again = decodeAll(movie, PictureMemory::recycled);
    ASSERT_EQ(again.size(), own.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        // All 60 pictures are held again at once, so one reused buffer is not enough: each must
        // lie in one of the first round's.
        EXPECT_TRUE(givenBack.count(again[i].frame->data[0])) << "picture " << i << " in fresh memory";
        EXPECT_TRUE(samePlanes(*again[i].frame, *own[i].frame)) << "picture " << i;
    }
    EXPECT_LE(recycledPictureBytesKept(), kKeptRecycledPictureBytes);
}

}  // namespace
}  // namespace mirovan
