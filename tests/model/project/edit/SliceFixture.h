#pragma once

#include "model/project/edit/ClipSlice.h"

namespace mirovan::testing {

// A slice of the recording from `start` to `end` seconds, played at `speed`.
inline ClipSlice slice(double start, double end, double speed = 1) {
    ClipSlice s;
    s.start = start;
    s.end = end;
    s.speed = speed;
    return s;
}

}  // namespace mirovan::testing
