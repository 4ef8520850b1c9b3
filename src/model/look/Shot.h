#pragma once

#include <array>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// A saved camera shot: camera zoom and focus with the phone's offset and scale. All four
// JSON keys are required.
struct Shot {
    double zoom = 1;
    Point focus{0.5, 0.5};
    Point phoneOffset;
    double phoneScale = 1;

    // Whole canvas, then the top, middle and bottom of the phone at `zoomDepth`.
    static std::array<Shot, 4> defaultShots(const Rect& phoneRect, double zoomDepth, Point phoneOffset,
                                            double phoneScale);

    friend bool operator==(const Shot&, const Shot&) = default;
};

template <>
struct JsonCoder<Shot> {
    static Shot decode(JsonNode json);
    static Json encode(const Shot& shot);
};

}  // namespace mirovan
