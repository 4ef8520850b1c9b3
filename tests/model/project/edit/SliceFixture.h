#pragma once

#include "model/project/edit/ClipSlice.h"

namespace mirovan::testing {

// A slice of the recording from `start` to `end` seconds, played at `speed`, with the
// pointer hidden when `hidesPointer`.
inline ClipSlice slice(double start, double end, double speed = 1, bool hidesPointer = false) {
    ClipSlice s;
    s.start = start;
    s.end = end;
    s.speed = speed;
    s.hidesPointer = hidesPointer;
    return s;
}

}  // namespace mirovan::testing
