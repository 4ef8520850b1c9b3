#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "fakes/FrameRows.h"
#include "fakes/H264TestStream.h"
#include "platform/core/pixels/PixelKernels.h"
#include "video/PictureConverter.h"
#include "video/VideoDecoder.h"

extern "C" {
#include <libavutil/frame.h>
}

using namespace mirovan;
using mirovan::testing::H264TestStream;

namespace {

using RGB = H264TestStream::RGB;
using Coding = H264TestStream::ColourCoding;
using Matrix = H264TestStream::Matrix;

const std::vector<RGB> kColours = {{0xE0, 0x20, 0x20}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0x30, 0x80, 0xC0}};

VideoFrameRef decodeLastFrame(const H264TestStream& stream) {
    VideoFrameRef last;
    VideoDecoder decoder([&](VideoFrameRef frame, int64_t) { last = std::move(frame); },
                         [](const VideoDecoderError& error) { FAIL() << error.what(); });
    decoder.decode(stream.config, true, 0);
    for (const auto& packet : stream.frames)
        decoder.decode(packet, false, 0);
    return last;
}

// The colour in the middle of band `index` of `count`.
RGB bandColour(const VideoFrame& frame, size_t index, size_t count) {
    const int x = static_cast<int>((2 * index + 1) * static_cast<size_t>(frame.width()) / (2 * count));
    const uint8_t* pixel = frame.data() + frame.height() / 2 * frame.bytesPerRow() + 4 * x;
    return {pixel[2], pixel[1], pixel[0]};
}

void expectColours(const VideoFrame& frame, const std::vector<RGB>& expected, int tolerance, const std::string& label) {
    for (size_t i = 0; i < expected.size(); ++i) {
        const RGB got = bandColour(frame, i, expected.size());
        EXPECT_NEAR(got.red, expected[i].red, tolerance) << label << ", band " << i;
        EXPECT_NEAR(got.green, expected[i].green, tolerance) << label << ", band " << i;
        EXPECT_NEAR(got.blue, expected[i].blue, tolerance) << label << ", band " << i;
    }
}

using Picture = std::unique_ptr<AVFrame, void (*)(AVFrame*)>;

Picture blankPicture(int width, int height) {
    Picture picture(av_frame_alloc(), [](AVFrame* frame) { av_frame_free(&frame); });
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width;
    picture->height = height;
    picture->colorspace = AVCOL_SPC_BT709;
    EXPECT_EQ(av_frame_get_buffer(picture.get(), 0), 0);
    return picture;
}

// The plane's sample at (x, y) from `sample`, for each plane at its own size.
template <typename Sample>
Picture filledPicture(int width, int height, Sample sample) {
    Picture picture = blankPicture(width, height);
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? width : (width + 1) / 2, h = plane == 0 ? height : (height + 1) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture->data[plane][y * picture->linesize[plane] + x] = sample(plane, x, y);
    }
    return picture;
}

// Each plane shrunk by the formula: between sample centres, rows mixed first, each step
// rounded down. An odd last row is repeated below, as a pair, which is how the scaler
// converts it.
Picture shrunkByFormula(const AVFrame& source, int width, int height) {
    Picture shrunk = blankPicture(width, (height + 1) & ~1);
    for (int plane = 0; plane < 3; ++plane) {
        const int chroma = plane == 0 ? 0 : 1;
        const int sw = (source.width + chroma) >> chroma, sh = (source.height + chroma) >> chroma;
        const int w = (width + chroma) >> chroma, h = (height + chroma) >> chroma;
        const BilinearTaps across = bilinearTaps(0, w, w, sw), down = bilinearTaps(0, h, h, sh);
        const auto at = [&](int x, int y) { return int(source.data[plane][y * source.linesize[plane] + x]); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int wy = int(down.weight[y]), wx = int(across.weight[x]);
                const auto column = [&](int sx) {
                    return (at(sx, down.first[y]) * (256 - wy) + at(sx, down.second[y]) * wy) >> 8;
                };
                shrunk->data[plane][y * shrunk->linesize[plane] + x] =
                    uint8_t((column(across.first[x]) * (256 - wx) + column(across.second[x]) * wx) >> 8);
            }
    }
    if (height % 2 == 1)
        std::memcpy(shrunk->data[0] + height * shrunk->linesize[0],
                    shrunk->data[0] + (height - 1) * shrunk->linesize[0], std::size_t(width));
    return shrunk;
}

}  // namespace

// A picture shrunk to no less than half is shrunk on its planes, then converted: the
// pixels of its planes shrunk by the formula and converted at their own size, for even
// and odd sizes and each pixel level.
TEST(PictureConverter, APictureShrunkToNoLessThanHalfIsItsShrunkPlanesConverted) {
    std::mt19937 random(7);
    const Picture detailed = filledPicture(108, 234, [&](int, int, int) { return uint8_t(16 + random() % 220); });
    for (const PixelLevel level : {PixelLevel::plain, PixelLevel::avx2}) {
        const PixelLevel before = usePixelLevel(level);
        for (const auto& [width, height] :
             {std::pair{86, 187}, std::pair{54, 117}, std::pair{108, 200}, std::pair{107, 234}}) {
            SCOPED_TRACE(::testing::Message() << pixelLevelName(level) << ", " << width << " x " << height);
            ASSERT_TRUE(PictureConverter::shrinksPlanes(*detailed, width, height));
            PictureConverter converter(1), plain(1);
            const VideoFrameRef shrunk = converter.convert(*detailed, width, height);
            const VideoFrameRef expected = plain.convert(*shrunkByFormula(*detailed, width, height));
            ASSERT_TRUE(shrunk && expected);
            EXPECT_EQ(shrunk->height(), height);
            EXPECT_TRUE(mirovan::test::sameFirstRows(*shrunk, *expected));
        }
        usePixelLevel(before);
    }
    // The scaler's own path: enlarging, shrinking below half, the same size.
    EXPECT_FALSE(PictureConverter::shrinksPlanes(*detailed, 109, 234));
    EXPECT_FALSE(PictureConverter::shrinksPlanes(*detailed, 53, 117));
    EXPECT_FALSE(PictureConverter::shrinksPlanes(*detailed, 108, 234));
}

// Shrunk on its planes, a smooth picture shows what the whole picture converted shows at
// the same place, in the colours of its own matrix: an HD picture shrunk below 720 rows
// stays BT.709.
TEST(PictureConverter, AShrunkPictureShowsTheWholePicturesColoursAtTheSamePlace) {
    const Picture smooth = filledPicture(640, 800, [](int plane, int x, int y) {
        const int scale = plane == 0 ? 1 : 2;
        return uint8_t(plane == 0 ? 30 + (x * scale) / 4 : plane == 1 ? 90 + (y * scale) / 10 : 160 - (x * scale) / 8);
    });
    PictureConverter converter(1);
    const VideoFrameRef whole = converter.convert(*smooth);
    ASSERT_TRUE(whole);
    // An odd width too, whose last column the conversion's vector loop leaves to its tail.
    for (const auto& [width, height] : {std::pair{480, 600}, std::pair{477, 601}}) {
        const VideoFrameRef shrunk = converter.convert(*smooth, width, height);
        ASSERT_TRUE(shrunk);
        for (int y = 10; y < height; y += 37)
            for (const int x : {0, 10, 51, 200, 333, width - 2, width - 1}) {
                const uint8_t* got = shrunk->data() + y * shrunk->bytesPerRow() + 4 * x;
                const int wx = int((x + 0.5) * 640 / width), wy = int((y + 0.5) * 800 / height);
                const uint8_t* want = whole->data() + wy * whole->bytesPerRow() + 4 * wx;
                for (int channel = 0; channel < 4; ++channel)
                    EXPECT_NEAR(got[channel], want[channel], 3)
                        << width << ": " << x << ", " << y << ", channel " << channel;
            }
    }
}

TEST(PictureConverter, LiveFramesHonourTheStreamsMatrixAndRange) {
    for (const Coding coding : {Coding{Matrix::bt601, false, true}, Coding{Matrix::bt601, true, true},
                                Coding{Matrix::bt709, false, true}, Coding{Matrix::bt709, true, true}}) {
        const auto frame = decodeLastFrame(H264TestStream::bands(160, 96, 2, kColours, coding));
        ASSERT_TRUE(frame);
        expectColours(*frame, kColours, 3,
                      fmt::format("BT.{} {}", coding.matrix == Matrix::bt709 ? 709 : 601,
                                  coding.fullRange ? "full" : "limited"));
    }
}

TEST(PictureConverter, UntaggedPicturesAreBT709WhenHDAndBT601Otherwise) {
    const auto sd = decodeLastFrame(H264TestStream::bands(160, 96, 1, kColours, {Matrix::bt601, false, false}));
    ASSERT_TRUE(sd);
    expectColours(*sd, kColours, 3, "SD");
    const auto hd = decodeLastFrame(H264TestStream::bands(160, 720, 1, kColours, {Matrix::bt709, false, false}));
    ASSERT_TRUE(hd);
    expectColours(*hd, kColours, 3, "HD");
}
