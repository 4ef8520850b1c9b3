/*
 * Sizes the camera bubble and its panel and places the panel, as plain arithmetic that keeps no
 * state.
 */
#include "presenting/FloatingCameraGeometry.h"

#include <algorithm>
#include <cmath>

namespace mirovan::floating {

Size cameraBubbleSize(const WebcamBubble& bubble) {
    // A size of 0.13 gives 100 and is raised to 120; 0.52 gives 400 and is cut to 380. The width
    // follows the height after this limit.
    const double height = std::clamp(bubble.size / 0.26 * 200, 120.0, 380.0);
    return {bubble.widthFactor() * height, height};
}

Size cameraPanelSize(const WebcamBubble& bubble) {
    const Size size = cameraBubbleSize(bubble);
    return {size.width + 2 * kCameraMargin, size.height + 2 * kCameraMargin};
}

Point cameraPanelOrigin(const Rect& visible, Size panel) {
    return {visible.maxX() - panel.width - kCameraInset, visible.maxY() - panel.height - kCameraInset};
}

Rect fittedCameraPanel(const Rect& current, Size panel, bool keepsCentre) {
    if (!keepsCentre)
        return {current.origin, panel};
    return {{current.midX() - panel.width / 2, current.midY() - panel.height / 2}, panel};
}

}  // namespace mirovan::floating
