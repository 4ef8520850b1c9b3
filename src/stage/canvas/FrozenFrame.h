#pragma once

#include <optional>

#include <QImage>

#include "video/VideoFrame.h"

namespace mirovan {

// A still picture of the phone's screen shown over the live one while the phone turns:
// the old screen, turned by `degrees` so that it stands upright in the turning phone.
struct FrozenFrame {
    VideoFrameRef source;  // holds the pixels `image` reads
    QImage image;
    double degrees = 0;
    double opacity = 1;

    // The still of `frame` turned by `degrees`; nothing without a frame.
    static std::optional<FrozenFrame> of(VideoFrameRef frame, double degrees);
};

}  // namespace mirovan
