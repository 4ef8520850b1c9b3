#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// One snapshot of the live stage, taken on every tick of a recording.
struct LiveSample {
    double time = 0;                    // recording seconds
    Point focus{0.5, 0.5};              // stage camera centre, normalised to the stage
    double zoom = 1;
    bool showsPhone = true;
    std::optional<Point> pointer;       // normalised to the phone screen rectangle
    bool isPressed = false;
    bool isResting = false;
    std::optional<std::vector<Point>> fingers;  // further touch points, like `pointer`

    friend bool operator==(const LiveSample&, const LiveSample&) = default;
};

template <>
struct JsonCoder<LiveSample> {
    static LiveSample decode(JsonNode json);
    static Json encode(const LiveSample& sample);
};

// A small grey picture of a region of a video frame, kept in memory by text following.
struct GrayFrame {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;  // width × height values in 0…1, rows from the top

    friend bool operator==(const GrayFrame&, const GrayFrame&) = default;
};

// A picture's gray levels, one byte a pixel (0 black to 255 white), rows from the top: a
// quarter of a gray frame's memory, for pictures held until a search comes to them. Read
// as a gray frame, each level is level / 255.
struct GrayLevels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> levels;

    friend bool operator==(const GrayLevels&, const GrayLevels&) = default;
};

}  // namespace mirovan
