#pragma once

#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// The gray levels of `count` opaque sRGB pixels (0xAARRGGBB), exactly as Qt's own
// conversion to 8-bit gray gives them, from lookup tables. False, with the levels
// unfinished, when a pixel is not opaque.
using SrgbGrayRowKernel = bool (*)(const uint32_t* pixels, int count, uint8_t* levels);
SrgbGrayRowKernel srgbGrayRowAt(PixelLevel level);

}  // namespace mirovan
