/*
 * Gathers the kernels of each pixel level into a table and keeps an atomic pointer to the table in
 * use. The pointer is set on first use, from the environment or the processor, and `usePixelLevel`
 * moves it later. The tables are never changed once built, so references already handed out stay
 * valid but keep their old level.
 */
#include "platform/core/pixels/PixelKernels.h"

#include <array>
#include <atomic>
#include <cstdlib>

#include "platform/core/Log.h"

namespace mirovan {

namespace {

const LogCategory kPixelKernelsLog("PixelKernels");

constexpr const char* kLevelVariable = "MIROVAN_PIXEL_LEVEL";

PixelKernels kernelsOf(PixelLevel level) {
    // Filled by position, so the order must follow the fields of `PixelKernels`.
    return {level,
            mixRowsAt(level),
            mixColumnsAt(level),
            mixSampleColumnsAt(level),
            halveRowsAt(level),
            srgbGrayRowAt(level),
            rec709RowsAt(level),
            rec709TenBitRowsAt(level),
            patchDotsAt(level),
            layRunAt(level),
            ringSpansAt(level),
            scaleCoverageRowAt(level),
            coverageOverRowAt(level),
            ditherRowAt(level),
            grainRowAt(level),
            grayValuesAt(level),
            markChangedBlocksAt(level)};
}

const std::array<PixelKernels, 3>& everyLevel() {
    // Indexed by the value of `PixelLevel`, so the order here must match the enum.
    static const std::array<PixelKernels, 3> tables{kernelsOf(PixelLevel::plain), kernelsOf(PixelLevel::sse2),
                                                    kernelsOf(PixelLevel::avx2)};
    return tables;
}

// The level asked for in the environment, if the processor runs it.
PixelLevel startingLevel() {
    const char* asked = std::getenv(kLevelVariable);
    if (asked == nullptr || *asked == '\0')
        return machinePixelLevel();
    const std::optional<PixelLevel> level = pixelLevelNamed(asked);
    if (!level) {
        kPixelKernelsLog.warning("{} names no pixel level: \"{}\"", kLevelVariable, asked);
        return machinePixelLevel();
    }
    if (*level > machinePixelLevel()) {
        kPixelKernelsLog.warning("This processor does not run the pixel level {} asks for: \"{}\"", kLevelVariable,
                                 asked);
        return machinePixelLevel();
    }
    return *level;
}

std::atomic<const PixelKernels*>& current() {
    // Runs once, so a later change to the environment variable has no effect.
    static std::atomic<const PixelKernels*> kernels{&pixelKernelsAt(startingLevel())};
    return kernels;
}

}  // namespace

// Relaxed order is enough, since the tables are complete before this pointer exists.
const PixelKernels& pixelKernels() { return *current().load(std::memory_order_relaxed); }

const PixelKernels& pixelKernelsAt(PixelLevel level) {
    // Asking for avx2 on a processor that stops at sse2 gives index 1, the SSE2 table.
    return everyLevel()[std::size_t(std::min(level, machinePixelLevel()))];
}

PixelLevel usePixelLevel(PixelLevel level) {
    const PixelKernels& kernels = pixelKernelsAt(level);
    current().store(&kernels, std::memory_order_relaxed);
    return kernels.level;
}

}  // namespace mirovan
