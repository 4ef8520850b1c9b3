#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/mask/RoundedVertex.h"
#include "model/project/Path.h"
#include "platform/core/EnumCoding.h"

namespace mirovan {

// The twelve outlines of the webcam bubble.
enum class WebcamShape { circle, rounded, landscape, pill, cookie, clover, burst, arch, flower, pixel, adaptive, bubble };

template <>
struct EnumTexts<WebcamShape> {
    static constexpr std::string_view name = "webcam shape";
    static constexpr std::array<EnumText<WebcamShape>, 12> table{{
        {WebcamShape::circle, "circle"},
        {WebcamShape::rounded, "rounded"},
        {WebcamShape::landscape, "landscape"},
        {WebcamShape::pill, "pill"},
        {WebcamShape::cookie, "cookie"},
        {WebcamShape::clover, "clover"},
        {WebcamShape::burst, "burst"},
        {WebcamShape::arch, "arch"},
        {WebcamShape::flower, "flower"},
        {WebcamShape::pixel, "pixel"},
        {WebcamShape::adaptive, "adaptive"},
        {WebcamShape::bubble, "bubble"},
    }};
};

// Outline builders: each takes a rectangle (y growing downward) and returns a closed path.
namespace WebcamShapes {

// Corner radius of a pose as a fraction of the rectangle's shorter side: one table for the
// renderer's poses and the stage's bubble and previews (its stage roundness).
double roundness(WebcamShape shape);
// The fixed width ÷ height of a shape; nothing for `adaptive`, whose width comes from
// the bubble's stretch.
std::optional<double> fixedWidthFactor(WebcamShape shape);

// Vertex lists of clover, burst, arch and flower; nothing for the other shapes.
std::optional<std::vector<RoundedVertex>> roundedPolygon(WebcamShape shape);

Path scallopPath(int lobes, double depth, const Rect& rect);
Path pixelPath(int cells, const Rect& rect);
// Corner radius fractions (top-left, top-right, bottom-right, bottom-left) for a bubble
// placed at normalised `placement`: the corner facing the nearest canvas corner sharpens.
std::array<double, 4> adaptiveCorners(Point placement);
Path cornerPath(const std::array<double, 4>& fractions, const Rect& rect);
Path bubblePath(const Rect& rect, double time);
// Joins outline points with lines after stretching them to fill `rect`.
Path fittedOutlinePath(const std::vector<Point>& points, const Rect& rect);

}  // namespace WebcamShapes

}  // namespace mirovan
