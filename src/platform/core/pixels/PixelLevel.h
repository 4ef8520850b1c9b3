#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace mirovan {

// How wide the pixel loops work: plain C++, the SSE2 every x86-64 processor has, or AVX2.
// Ordered narrowest first.
enum class PixelLevel { plain, sse2, avx2 };

// "plain", "sse2" or "avx2", as MIROVAN_PIXEL_LEVEL names them.
std::string_view pixelLevelName(PixelLevel level);
std::optional<PixelLevel> pixelLevelNamed(std::string_view name);

// The widest level this processor runs.
PixelLevel machinePixelLevel();
// Every level this processor runs, narrowest first.
std::vector<PixelLevel> machinePixelLevels();

}  // namespace mirovan
