#pragma once

#include <QImage>

#include "model/look/MotionPreset.h"

namespace mirovan {

// One moment of the preset's animated background as a picture of `size` pixels: the
// preset's base colour worked by its style's moving field of its colours, at `time`
// seconds (the preset's speed applies on top), with its grain.
QImage motionBackgroundImage(const MotionPreset& preset, QSize size, double time);

}  // namespace mirovan
