/*
 * Copies the picture's settings and callbacks into a render view and attaches it to the frame hub
 * or detaches it. configure can run again on each change; dismantle ends the view's use.
 */
#include "stage/canvas/VideoSurface.h"

namespace mirovan {

void VideoSurface::configure(VideoRenderView& view, const std::optional<PointerLocator>& locator) const {
    view.videoSize = videoSize;
    view.locator = locator;
    if (view.fillsBounds != fillsBounds) {
        view.fillsBounds = fillsBounds;
        view.update();
    }
    view.onTouch = onTouch;
    view.onPointer = onPointer;
    view.onScroll = onScroll;
    view.supportsPinch = supportsPinch;
    view.onPinch = onPinch;
    view.setBlurRadius(blurRadius, blurDuration);
    if (!frameHub)
        return;
    if (isActive)
        frameHub->addRenderer(view.renderer());
    else
        frameHub->removeRenderer(view.renderer().get());
}

void VideoSurface::dismantle(VideoRenderView& view) const {
    // Comes first because the "up" of an open press needs the callbacks cleared below.
    view.endTouch();
    view.onTouch = nullptr;
    view.onPointer = nullptr;
    view.onScroll = nullptr;
    view.onPinch = nullptr;
    if (frameHub)
        frameHub->removeRenderer(view.renderer().get());
}

}  // namespace mirovan
