#pragma once

#include <optional>
#include <string_view>

#include "model/phone/ScreenRotation.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The phone's camera cutout: its bounding box as fractions of the screen's shorter side,
// measured in `rotation`.
struct DisplayCutout {
    double centerX = 0;
    double centerY = 0;
    double width = 0;
    double height = 0;
    ScreenRotation rotation = ScreenRotation::natural;

    // From the window dump's cutout line (physicalDisplayWidth, density, cutoutSpec).
    static std::optional<DisplayCutout> parse(std::string_view text);
    // The cutout's rectangle on a displayed screen of `screenWidth` × `screenHeight`.
    Rect rect(double screenWidth, double screenHeight) const;

    friend bool operator==(const DisplayCutout&, const DisplayCutout&) = default;
};

template <>
struct JsonCoder<DisplayCutout> {
    static DisplayCutout decode(JsonNode json);
    static Json encode(const DisplayCutout& cutout);
};

}  // namespace mirovan
