#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// A colour of four components, each nominally 0…1 but not clamped when stored. JSON is
// an object {"red", "green", "blue", "alpha"} with all four numbers required.
struct RGBAColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // Six upper-case hex digits of red, green and blue (no "#", no alpha).
    std::string hex() const;
    // Parses six hex digits, ignoring surrounding blanks and every "#"; alpha becomes 1.
    static std::optional<RGBAColor> fromHex(std::string_view text);

    friend bool operator==(const RGBAColor&, const RGBAColor&) = default;
};

// Raises the saturation of a palette (Rec. 709 luma, factor 1.25), clamping to 0…1 and
// making every colour opaque.
std::vector<RGBAColor> boostSaturation(const std::vector<RGBAColor>& colors);

template <>
struct JsonCoder<RGBAColor> {
    static RGBAColor decode(JsonNode json);
    static Json encode(const RGBAColor& color);
};

}  // namespace mirovan
