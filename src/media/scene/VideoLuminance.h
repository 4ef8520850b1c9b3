#pragma once

#include <optional>

#include <QImage>

namespace mirovan {

// Mean luminance 0…1 of the video in a box of 2 × max(2, width ÷ 60) pixels around the
// point (x, y), given as fractions of the picture from its top-left; nothing for an empty
// picture or a point outside it.
std::optional<double> videoLuminance(const QImage& video, double x, double y);

}  // namespace mirovan
