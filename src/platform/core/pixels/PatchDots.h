#pragma once

#include <cstdint>

#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

// Window corners along a row whose dot products one pass works out together.
constexpr std::int64_t kPatchDotsBlock = 24;

// The dot products of the w × h patch (rows packed) with the kPatchDotsBlock windows
// whose corners are the values from `corner` on, in a frame whose rows are `stride`
// apart and reach kPatchDotsBlock values past each window. Sums of floats: the AVX2 level
// adds them in another order and fuses multiply and add.
using PatchDotsKernel = void (*)(const float* patch, std::int64_t w, std::int64_t h, const float* corner,
                                 std::int64_t stride, float* dots);
PatchDotsKernel patchDotsAt(PixelLevel level);

}  // namespace mirovan
