#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "fakes/H264TestStream.h"
#include "video/VideoDecoder.h"

namespace mirovan::bench {

// A 1080 x 2400 60 fps phone-like stream of `frameCount` pictures: scrolling bands with
// some noise, so that every picture carries work for the decoder.
inline testing::H264TestStream phoneScreenStream(int frameCount) {
    constexpr int width = 1080;
    constexpr int height = 2400;
    uint32_t noise = 12345;
    return testing::H264TestStream::encode(
        width, height, frameCount, {.fps = 60, .preset = "veryfast", .bitRate = 20000000, .colours = {}},
        [&](int i, const testing::H264TestStream::Picture& picture) {
            for (int y = 0; y < height; ++y) {
                uint8_t* row = picture.planes[0] + y * picture.strides[0];
                const int band = ((y + i * 8) / 96) % 2;
                for (int x = 0; x < width; ++x) {
                    noise = noise * 1664525 + 1013904223;
                    row[x] = static_cast<uint8_t>((band ? 200 : 60) + ((x / 40 + y / 40) % 2) * 20 + (noise >> 29));
                }
            }
            for (int plane = 1; plane < 3; ++plane)
                for (int y = 0; y < height / 2; ++y)
                    std::fill_n(picture.planes[plane] + y * picture.strides[plane], width / 2,
                                static_cast<uint8_t>(128 + ((y + i * 4) / 48 % 2) * 30 * (plane == 1 ? 1 : -1)));
        });
}

// How long the video layer's decoder took over the whole stream, decoded into BGRA
// frames: from before it was made to the end, and from its first frame to its last.
struct StreamDecoding {
    double seconds = 0;
    double secondsAfterFirstFrame = 0;
};

// A lost frame fails the benchmark.
inline StreamDecoding decodeWholeStream(const testing::H264TestStream& stream) {
    using Clock = std::chrono::steady_clock;
    int64_t decoded = 0;
    Clock::time_point firstFrame, lastFrame;
    const auto start = Clock::now();
    VideoDecoder decoder(
        [&](VideoFrameRef, int64_t) {
            lastFrame = Clock::now();
            if (decoded++ == 0)
                firstFrame = lastFrame;
        },
        [](const VideoDecoderError& e) { throw std::runtime_error(e.what()); });
    decoder.decode(stream.config, true, 0);
    for (size_t i = 0; i < stream.frames.size(); ++i)
        decoder.decode(stream.frames[i], false, static_cast<int64_t>(i) * 16666);
    decoder.invalidate();
    const auto end = Clock::now();
    if (decoded != static_cast<int64_t>(stream.frames.size()))
        throw std::runtime_error("frames were lost");
    return {std::chrono::duration<double>(end - start).count(),
            std::chrono::duration<double>(lastFrame - firstFrame).count()};
}

}  // namespace mirovan::bench
