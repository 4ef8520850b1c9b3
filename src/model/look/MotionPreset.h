#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/look/RGBAColor.h"

namespace mirovan {

// The shader that draws an animated background; JSON is its integer 0…11.
enum class MotionStyle { mesh, grain, warp, metal, dither, halftone, rays, smokeRing, aurora, contours, metaballs, silk };

// One of the built-in animated backgrounds, selected by the look's motion index.
struct MotionPreset {
    int id = 0;
    std::string name;
    MotionStyle style = MotionStyle::mesh;
    std::vector<RGBAColor> colors;
    RGBAColor base;
    double speed = 1;
    double grain = 0;
    double scale = 1;

    // The sixteen presets in id order.
    static const std::vector<MotionPreset>& all();
    // The preset at `index` clamped into the table.
    static const MotionPreset& preset(int index);
    // Every name in table order joined with ", ".
    static std::string namesList();
};

template <>
struct JsonCoder<MotionStyle> {
    static MotionStyle decode(JsonNode json);
    static Json encode(MotionStyle style) { return static_cast<int>(style); }
};

}  // namespace mirovan
