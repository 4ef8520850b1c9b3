#pragma once

#include <optional>

#include "model/look/RecordingOptions.h"
#include "model/project/recording/ProjectMeta.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The settings of one export.
struct ExportSettings {
    RecordingFrameRate frameRate = RecordingFrameRate::sixty;
    RecordingResolution resolution = RecordingResolution::window;
    RecordingFormat format = RecordingFormat::h264;

    int framesPerSecond() const { return static_cast<int>(frameRate); }

    friend bool operator==(const ExportSettings&, const ExportSettings&) = default;
};

// The movie size for a canvas of `canvas` points: `window` times `scale`, the others with
// a short side of 1080, 1440 or 2160 pixels; sides rounded, then made even. None for an
// empty canvas or a side under 2 pixels.
std::optional<PixelDimensions> outputSize(RecordingResolution resolution, Size canvas, double scale);

}  // namespace mirovan
