#pragma once

#include <optional>
#include <vector>

#include <QImage>

#include "model/look/RGBAColor.h"

namespace mirovan {

// The ambient background's two pictures, drawn from colour palettes on any thread, for
// the live stage and the offline renderer alike. Premultiplied ARGB32.
namespace ambient {

// A `width` × `height` picture of the colours in row order, opaque; nothing when the
// list does not hold exactly that many colours.
std::optional<QImage> gridImage(const std::vector<RGBAColor>& colours, int width, int height);
// The fill: the 4 × 4 palette stretched to 64 × 64 and softly blurred, edges repeating.
std::optional<QImage> blurredImage(const std::vector<RGBAColor>& colours);
// The glow: the 6 × 12 palette as a block slightly larger than the phone, brightened,
// under a tight and a wide blur, with room around it. The phone is the central 48 units
// wide of the picture (one pixel per unit); `strength` is 0…1 and `aspect` the phone's
// width ÷ height.
std::optional<QImage> ambientImage(const std::vector<RGBAColor>& colours, double strength, double aspect);
// The share of the phone's width by which the glow picture reaches beyond the phone on
// every side.
double glowOutset(double strength);

}  // namespace ambient

}  // namespace mirovan
