#pragma once

#include "model/project/webcam/WebcamBubble.h"
#include "platform/core/UnknownKeys.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// A timeline block that hides the bubble or fills the frame with it, start ≤ t < end.
struct WebcamCue {
    Uuid id = Uuid::random();
    double start = 0;  // recording seconds
    double end = 0;
    WebcamMode mode = WebcamMode::hidden;

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const WebcamCue&, const WebcamCue&) = default;
};

template <>
struct JsonCoder<WebcamCue> {
    static WebcamCue decode(JsonNode json);
    static Json encode(const WebcamCue& cue);
};

}  // namespace mirovan
