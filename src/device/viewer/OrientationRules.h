#pragma once

#include <optional>

#include "model/phone/ScreenRotation.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// How the phone's reported rotation is checked against the shape of its picture, which
// is what the stage really shows.

// At connection: the parsed rotation unless it contradicts the picture's shape; then, or
// without a reading, the shape decides (landscape is `quarter`).
ScreenRotation chooseConnectionRotation(std::optional<ScreenRotation> parsed, double width, double height);
// Whether a reading fits a picture of this shape; a square or empty picture says nothing.
bool rotationFitsPicture(ScreenRotation rotation, double width, double height);
// The rotation the shape alone suggests.
ScreenRotation rotationFromShape(double width, double height);
// A point on the touch panel (0…1, the phone's natural orientation) as a point of the
// picture shown in `rotation`.
Point panelPointOnPicture(Point panel, ScreenRotation rotation);

}  // namespace mirovan
