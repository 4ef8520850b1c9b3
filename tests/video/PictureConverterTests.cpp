#include <gtest/gtest.h>

#include "video/VideoDecoder.h"
#include "fakes/H264TestStream.h"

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

}  // namespace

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
