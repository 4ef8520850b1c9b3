#pragma once

#include <optional>

#include <QImage>

#include "model/look/MotionPreset.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The motion background at `time` for a stage rectangle of `rect`'s size, at `scale`
// output pixels per point but never more than 1920 pixels on its long side; nothing for
// an empty rectangle. The compositor stretches it over the canvas.
std::optional<QImage> motionImage(const MotionPreset& preset, double time, const Rect& rect, double scale);

}  // namespace mirovan
