#pragma once

#include <optional>
#include <vector>

#include "model/look/Appearance.h"
#include "model/look/StageCamera.h"
#include "model/project/recording/LiveSample.h"

namespace mirovan {

// The phone animating in or out after the recording showed or hid it.
struct EntranceFrame {
    bool showsPhone = true;  // true while the phone animates away
    std::optional<EntranceState> entrance;
};

// How long an entrance or exit plays, at most.
constexpr double entranceDuration = 3;

// The phone's pose `elapsed` seconds after it was shown (`entering`) or hidden, for a
// phone at `phoneRect` on a stage of `stage` points seen through `camera`; nothing once
// the entrance has played out.
std::optional<EntranceState> entranceAfter(const Appearance& look, const Rect& phoneRect, Size stage,
                                           const StageCamera& camera, bool entering, double elapsed);

// The entrance at recording time rt, for a phone at `phoneRect` on a stage of `stage`
// points seen through `camera`; `showsPhone` is the sampled visibility.
EntranceFrame entranceAt(const std::vector<LiveSample>& samples, const Appearance& look, const Rect& phoneRect,
                         Size stage, const StageCamera& camera, bool showsPhone, double rt);

}  // namespace mirovan
