#pragma once

#include "platform/core/Geometry.h"

namespace mirovan {

// Where the phone sat on the stage: the stage canvas size and the phone picture's
// rectangle in the same units.
struct PhonePlacement {
    Size stage;
    Rect phone;

    struct Aim {
        Point focus{0.5, 0.5};
        double zoom = 1;
        friend bool operator==(const Aim&, const Aim&) = default;
    };

    // Carries a camera aim (focus normalised to this stage, zoom relative to it) to
    // `target`, so that the same part of the phone stays framed there.
    Aim zoomCenter(Point point, double zoom, const PhonePlacement& target) const;

    friend bool operator==(const PhonePlacement&, const PhonePlacement&) = default;
};

template <>
struct JsonCoder<PhonePlacement> {
    static PhonePlacement decode(JsonNode json);
    static Json encode(const PhonePlacement& placement);
};

}  // namespace mirovan
