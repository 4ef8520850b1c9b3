#pragma once

#include "platform/core/Geometry.h"

namespace mirovan {

// The moment a touch began on the phone screen during a recording.
struct TapEvent {
    double time = 0;  // recording seconds
    Point point;      // normalised to the phone screen

    friend bool operator==(const TapEvent&, const TapEvent&) = default;
};

// What a tap did to the screen picture.
enum class TapEffect { navigation, nothing, local };

template <>
struct JsonCoder<TapEvent> {
    static TapEvent decode(JsonNode json);
    static Json encode(const TapEvent& tap);
};

}  // namespace mirovan
