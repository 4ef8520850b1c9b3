#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "video/VideoFrame.h"

namespace mirovan::test {

// A 64 × 36 picture of one colour, as a camera hands it over.
inline VideoFrameRef solidFrame(uint8_t red, uint8_t green, uint8_t blue) {
    std::vector<uint8_t> pixels(64 * 36 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = blue, pixels[i + 1] = green, pixels[i + 2] = red, pixels[i + 3] = 255;
    return std::make_shared<VideoFrame>(64, 36, 64 * 4, std::move(pixels));
}

}  // namespace mirovan::test
