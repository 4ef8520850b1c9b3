#pragma once

#include <QImage>

#include "model/look/MotionPreset.h"

namespace mirovan {

// The preset's base colour worked by its style's moving field of its colours at `time`
// seconds (the preset's speed applies on top), sampled at the centres of `samples`
// cells over a picture `aspect` times as wide as it is high; opaque, without grain.
QImage motionField(const MotionPreset& preset, QSize samples, double aspect, double time);

}  // namespace mirovan
