#pragma once

#include <optional>
#include <vector>

#include "model/project/webcam/WebcamBubble.h"
#include "platform/core/UnknownKeys.h"

namespace mirovan {

// A move of the webcam bubble: from `time` on it goes to this place, size and look.
struct WebcamKeyframe {
    double time = 0;
    Point center{0.84, 0.78};
    double size = 0.26;
    double stretch = 1.0;
    bool glides = false;               // a 0.5 s eased glide rather than a 0.08 s jump
    std::optional<WebcamStyle> style;  // absent: the base bubble's look

    // The move to record for `bubble` at `time`, or nothing when it has not changed
    // since `previous`.
    static std::optional<WebcamKeyframe> moveIfChanged(const WebcamBubble& bubble,
                                                       const std::optional<WebcamKeyframe>& previous, double time);

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const WebcamKeyframe&, const WebcamKeyframe&) = default;
};

// The bubble in effect at `time` after the moves (kept in time order) up to then.
WebcamBubble applyingMoves(const WebcamBubble& base, const std::vector<WebcamKeyframe>& moves, double time);

// What a renderer draws of the bubble at one instant, normalised to the canvas.
struct WebcamPose {
    Rect rect;
    double roundness = 0.5;  // of the rectangle's shorter side
    double opacity = 1;

    // Linear blend; `fraction` is not clamped.
    static WebcamPose interpolated(const WebcamPose& from, const WebcamPose& to, double fraction);

    friend bool operator==(const WebcamPose&, const WebcamPose&) = default;
};

template <>
struct JsonCoder<WebcamKeyframe> {
    static WebcamKeyframe decode(JsonNode json);
    static Json encode(const WebcamKeyframe& move);
};

}  // namespace mirovan
