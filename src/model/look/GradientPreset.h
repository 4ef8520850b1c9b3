#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/look/RGBAColor.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// One of the built-in gradient backgrounds, selected by the look's gradient index: a
// mesh of 3 × 3 points, each with its colour.
struct GradientPreset {
    static constexpr int kMeshSide = 3;

    int id = 0;
    std::string name;
    std::array<RGBAColor, kMeshSide * kMeshSide> colors;  // rows from the top, left first

    // The mesh points in fractions of the filled rectangle, y downwards; the same for
    // every preset, in the order of `colors`.
    static const std::array<Point, kMeshSide * kMeshSide>& points();
    // The seventeen presets in id order.
    static const std::vector<GradientPreset>& all();
    // The preset at `index` clamped into the table.
    static const GradientPreset& preset(int index);
};

}  // namespace mirovan
