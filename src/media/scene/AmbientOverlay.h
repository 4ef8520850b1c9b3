#pragma once

#include <optional>

#include <QImage>

#include "platform/core/Geometry.h"

namespace mirovan {

// One picture drawn over the stage background: the ambient fill or glow, or the motion
// background of the moment, cross-fading from `previous`.
struct AmbientOverlay {
    QImage image;
    std::optional<QImage> previous;
    double progress = 1;  // 0…1 of the cross-fade from `previous`
    Rect rect;  // stage points before the camera
    bool fills = true;  // covers the canvas (fill and motion) rather than a glow around the phone
    double opacity = 1;
};

}  // namespace mirovan
