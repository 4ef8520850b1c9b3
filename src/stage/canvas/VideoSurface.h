#pragma once

#include <functional>

#include "stage/canvas/VideoRenderView.h"

namespace mirovan {

// The settings of the live picture inside the phone view, applied to its render view on
// every update; while active, the view is attached to the frame hub.
struct VideoSurface {
    // Not owned: the hub outlives the views it feeds.
    VideoFrameHub* frameHub = nullptr;
    Size videoSize;
    bool isActive = false;
    bool fillsBounds = false;
    double blurRadius = 0;
    double blurDuration = 1.4;
    std::function<void(AndroidTouchAction, Point)> onTouch;
    std::function<void(const PointerEvent&)> onPointer;
    std::function<void(Point, Point)> onScroll;
    bool supportsPinch = false;
    std::function<void(AndroidTouchAction, Point)> onPinch;

    void configure(VideoRenderView& view, const std::optional<PointerLocator>& locator) const;
    // Ends a press with "up", clears the callbacks, then detaches the view from the hub.
    void dismantle(VideoRenderView& view) const;
};

}  // namespace mirovan
