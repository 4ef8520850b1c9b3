#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <QImage>
#include <QPainterPath>

#include "platform/core/Geometry.h"

namespace mirovan {

// What the editor draws over a picked mask: its outline and a translucent highlight.

// The outline of the mask cells (side × side over `region` of the frame) refined on the
// frame, in coordinates normalised to the frame (origin top left): one rounded rectangle
// when one fits the mask closely, with corners round in pixels; else the outer contours
// of the mask as polygons, found on a copy at most 512 px on its longer side. None when
// the mask is empty.
std::optional<QPainterPath> smartMaskOutline(std::span<const uint8_t> cells, int side, const QImage& frame,
                                             const Rect& region);

// The highlight of a mask (8-bit grey, 255 inside) within `rect` of it: a light blue tint
// inside and a white ring up to 3 px outside its edge, transparent elsewhere.
QImage maskHighlightImage(const QImage& mask, const QRect& rect);

// The highlight of mask cells over a frame, as the frame's fitted outline when one fits,
// else of the refined cells.
QImage smartMaskHighlight(std::span<const uint8_t> cells, int side, const QImage& frame, const Rect& region);

// The highlight of a normalised rectangle with rounded corners (roundness × its shorter
// side) on a canvas 1000 px wide whose height follows the frame's width-to-height ratio
// (at least 0.01).
QImage maskShapeBitmap(const Rect& rect, double aspect, double roundness);

}  // namespace mirovan
