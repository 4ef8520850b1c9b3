#pragma once

#include <filesystem>
#include <optional>

#include "model/look/RecordingOptions.h"
#include "model/phone/PixelSize.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The pixel size of a picture of `canvas` for the resolution choice: the canvas times
// `scale` for `window`, else the shorter side at 1080, 1440 or 2160. Both sides even, as
// the encoders need; none for an empty canvas or a side under 2 pixels.
std::optional<PixelSize> outputSize(RecordingResolution resolution, const Rect& canvas, double scale);

// What a finished recording hands over: its bundle and its length in recording seconds.
struct RecordedClip {
    std::filesystem::path url;
    double duration = 0;
    friend bool operator==(const RecordedClip&, const RecordedClip&) = default;
};

}  // namespace mirovan
