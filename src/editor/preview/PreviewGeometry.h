#pragma once

#include <string>

#include "platform/core/Geometry.h"

namespace mirovan {

// The arithmetic of the editor preview: the picture's frame inside the space it is given,
// its magnification (1…6) and pan, and the render detail it needs.
namespace PreviewGeometry {

constexpr double kMaxMagnification = 6;
// Above this the picture counts as magnified (badge shown, wheel pans).
constexpr double kMagnifiedAbove = 1.01;

// The largest size of `aspect` (width ÷ height) within `container`.
Size fittedSize(Size container, double aspect);
// The pan limited so that a magnified frame never leaves the container on an axis where
// it is larger, and stays centred where it is not.
Point clampPan(Point pan, double magnification, Size fitted, Size container);
// The picture frame: fitted × magnification, centred in the container and moved by pan.
Rect frame(Size container, double aspect, double magnification, Point pan);

struct View {
    double magnification = 1;
    Point pan;
};
// A magnification by `factor` from `start` that keeps the content under `anchor`
// (container points from its centre) in place.
View magnified(const View& start, double factor, Point anchor, Size fitted, Size container);

// The detail factor the preview asks the renderer for: the pixels the frame needs over
// 1280 × 720.
double detailFactor(double displayScale, double magnification, Size fitted);

// "150%": the magnification in percent, halves away from zero.
std::string zoomBadgeText(double magnification);

}  // namespace PreviewGeometry

}  // namespace mirovan
