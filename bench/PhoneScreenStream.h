#pragma once

#include <algorithm>
#include <cstdint>

#include "fakes/H264TestStream.h"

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

}  // namespace mirovan::bench
