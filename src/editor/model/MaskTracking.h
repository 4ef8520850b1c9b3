#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// How a mask moves over time.
enum class MaskMotionMode { stay, content, shape, text };

// A mask waiting in the editor's queue to be followed.
struct MaskFollowRequest {
    Uuid id;
    MaskMotionMode mode = MaskMotionMode::shape;
    friend bool operator==(const MaskFollowRequest&, const MaskFollowRequest&) = default;
};

// One running run that follows a mask through the recording.
struct MaskTracking {
    Uuid id;  // the mask being followed
    double progress = 0;  // 0…1
    MaskMotionMode mode = MaskMotionMode::content;
    double started = 0;  // steady seconds
    std::uint64_t run = 0;  // fresh for each run; results of any other run are dropped
    friend bool operator==(const MaskTracking&, const MaskTracking&) = default;
};

// The shape of the mask being worked on, drawn over the preview; an empty contour is none.
struct MaskWorkingShape {
    Rect rect;
    double time = 0;  // recording time a follow run has reached
    std::vector<Point> contour;
    double roundness = 0;
    friend bool operator==(const MaskWorkingShape&, const MaskWorkingShape&) = default;
};

}  // namespace mirovan
