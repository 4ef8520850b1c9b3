#pragma once

#include "platform/core/Geometry.h"

namespace mirovan {

// One press of the recorded pointer, derived from the recording log's samples.
struct TouchGesture {
    double start = 0;  // recording seconds of the press
    double end = 0;    // recording seconds of the release
    Point from;        // normalised to the phone screen
    Point to;
    double reach = 0;  // farthest distance from `from` during the press

    friend bool operator==(const TouchGesture&, const TouchGesture&) = default;
};

}  // namespace mirovan
