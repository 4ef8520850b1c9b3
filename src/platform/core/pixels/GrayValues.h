#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// Each of `count` gray levels as level / 255 in single precision.
using GrayValuesKernel = void (*)(const uint8_t* levels, float* values, std::size_t count);
GrayValuesKernel grayValuesAt(PixelLevel level);

}  // namespace mirovan
