#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/core/JsonCoding.h"

namespace mirovan {

// The phone screen's current rotation; JSON is its number 0…3.
enum class ScreenRotation { natural = 0, quarter = 1, half = 2, threeQuarters = 3 };

bool isSideways(ScreenRotation rotation);
// Degrees, clockwise on screen, that carry upright content onto the screen turned so.
double rotationDegrees(ScreenRotation rotation);
// Width and height swapped for a sideways rotation.
Size orientedSize(ScreenRotation rotation, double width, double height);
// The aspect (width ÷ height) inverted for a sideways rotation; 0 stays 0.
double orientedAspect(ScreenRotation rotation, double aspect);
std::optional<ScreenRotation> screenRotationFromRaw(int64_t raw);
// Reads the digit after "mCurrentOrientation=" in the display dump.
std::optional<ScreenRotation> parseScreenRotation(std::string_view text);

template <>
struct JsonCoder<ScreenRotation> {
    static ScreenRotation decode(JsonNode json);
    static Json encode(ScreenRotation rotation) { return static_cast<int>(rotation); }
};

}  // namespace mirovan
