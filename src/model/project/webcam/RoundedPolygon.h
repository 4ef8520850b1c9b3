#pragma once

#include <vector>

#include "model/mask/RoundedVertex.h"
#include "model/project/Path.h"

namespace mirovan {

// Rounded polygons for the webcam bubble's figure outlines.
namespace RoundedPolygon {

// The polygon in its vertices' own units; empty for fewer than three vertices. Each
// corner's radius is its rounding, reduced so that its arc uses at most half of the
// shorter neighbouring edge.
Path path(const std::vector<RoundedVertex>& vertices);
// The polygon scaled without distortion to fit `rect` and centred in it.
Path fittedPath(const std::vector<RoundedVertex>& vertices, const Rect& rect);
// Copies of a few base vertices round `center`: `count` turns, each followed by a
// mirror image when `mirrored`.
std::vector<RoundedVertex> symmetric(const std::vector<RoundedVertex>& base, int count, bool mirrored, Point center);
// One corner per rounding on the unit circle, starting at `startAngle` radians.
std::vector<RoundedVertex> regular(const std::vector<double>& roundings, double startAngle);

}  // namespace RoundedPolygon

}  // namespace mirovan
