/*
 * Converts pixel levels to names and back and finds what the processor runs. Looking up a name
 * goes through `pixelLevelName`, so both directions share one spelling.
 */
#include "platform/core/pixels/PixelLevel.h"

namespace mirovan {

std::string_view pixelLevelName(PixelLevel level) {
    switch (level) {
    case PixelLevel::plain: return "plain";
    case PixelLevel::sse2: return "sse2";
    case PixelLevel::avx2: return "avx2";
    }
    return "plain";
}

std::optional<PixelLevel> pixelLevelNamed(std::string_view name) {
    // The match is exact: "AVX2" in capitals finds nothing.
    for (const PixelLevel level : {PixelLevel::plain, PixelLevel::sse2, PixelLevel::avx2})
        if (pixelLevelName(level) == name)
            return level;
    return std::nullopt;
}

// The processor is asked on the first call only.
PixelLevel machinePixelLevel() {
    // SSE2 is part of x86-64 itself.
    static const PixelLevel level = __builtin_cpu_supports("avx2") ? PixelLevel::avx2 : PixelLevel::sse2;
    return level;
}

std::vector<PixelLevel> machinePixelLevels() {
    std::vector<PixelLevel> levels;
    for (const PixelLevel level : {PixelLevel::plain, PixelLevel::sse2, PixelLevel::avx2})
        if (level <= machinePixelLevel())
            levels.push_back(level);
    return levels;
}

}  // namespace mirovan
