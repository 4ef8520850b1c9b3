/*
 * Wraps a video frame's pixels in a QImage without copying them.
 */
#include "stage/canvas/FrozenFrame.h"

namespace mirovan {

std::optional<FrozenFrame> FrozenFrame::of(VideoFrameRef frame, double degrees) {
    if (!frame)
        return std::nullopt;
    // Made first, because the return below moves `frame` away.
    const QImage image(frame->data(), frame->width(), frame->height(), frame->bytesPerRow(),
                       QImage::Format_ARGB32_Premultiplied);
    return FrozenFrame{std::move(frame), image, degrees, 1};
}

}  // namespace mirovan
