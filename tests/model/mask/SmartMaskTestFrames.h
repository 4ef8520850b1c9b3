#pragma once

#include <optional>
#include <vector>

#include "model/mask/SmartMaskFrames.h"
#include "model/mask/SmartMaskPrompt.h"

namespace mirovan {

// Frames of side 100 at the given times, each holding the cells of its box, or none.
inline SmartMaskFrames boxFrames(std::vector<double> times, const std::vector<std::optional<Rect>>& boxes) {
    SmartMaskFrames frames;
    frames.side = 100;
    frames.times = std::move(times);
    for (const auto& box : boxes) {
        SmartMaskPrompt prompt;
        prompt.box = box;
        const auto cells = box ? prompt.boxMask(100, 255, 0) : std::vector<uint8_t>(100 * 100, 0);
        frames.pixels.insert(frames.pixels.end(), cells.begin(), cells.end());
    }
    return frames;
}

}  // namespace mirovan
