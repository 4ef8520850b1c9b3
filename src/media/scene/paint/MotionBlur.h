#pragma once

#include <QImage>

namespace mirovan {

// Smears an opaque picture along a line of `radius` pixels each way at `angle` radians
// (y down); nothing for a radius of 0.
void applyDirectionalBlur(QImage& image, double radius, double angle);

// Smears an opaque picture away from its centre so that its edges move by `amount`
// pixels; nothing for an amount of 0.
void applyZoomBlur(QImage& image, double amount);

}  // namespace mirovan
