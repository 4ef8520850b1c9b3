/*
 * Turns pointer movement and camera zoom into bubble geometry, leaving margins, anchoring and
 * snapping to the bubble itself. Each function works only from its arguments and returns new
 * values, so the caller has to store the result.
 */
#include "model/project/webcam/WebcamBubbleGestures.h"

#include <algorithm>

namespace mirovan::WebcamBubbleGestures {
namespace {

constexpr double kShrinkAtFullZoom = 0.35;
constexpr double kMinimumSize = 0.15, kMaximumSize = 0.5;
constexpr double kMinimumStretch = 0.6, kMaximumStretch = 2.4;

}  // namespace

double shrinkScale(const WebcamBubble& bubble, double zoom) {
    if (!bubble.shrinksOnZoom)
        return 1;
    // Zoom 1.5 gives 0.825; below 1 and above 2 the scale stays at 1 and 0.65.
    return 1 - kShrinkAtFullZoom * std::clamp(zoom - 1, 0.0, 1.0);
}

double stageAspect(Size stage) {
    return stage.width / std::max(1.0, stage.height);
}

Rect drawnRect(const WebcamBubble& bubble, double zoom, Size stage) {
    if (!bubble.isVisible)
        return {};
    return bubble.rectIn(shrinkScale(bubble, zoom), stageAspect(stage));
}

Point movedCenter(const WebcamBubble& bubble, Point start, Point translation, Size stage) {
    const Point proposed{std::clamp(start.x + translation.x / std::max(1.0, stage.width), 0.0, 1.0),
                         std::clamp(start.y + translation.y / std::max(1.0, stage.height), 0.0, 1.0)};
    // Placing a copy at full scale applies the margins, and the middle of the resulting rectangle
    // is the permitted centre.
    WebcamBubble moved = bubble;
    moved.center = proposed;
    const Rect kept = moved.rectIn(1, stageAspect(stage));
    return {kept.midX(), kept.midY()};
}

Point releasedCenter(const WebcamBubble& bubble, Point velocity, Size stage) {
    return bubble.snappedCenter(velocity, stage);
}

Resized resized(WebcamShape shape, const ResizeStart& start, Point middle, Point translation, double stageHeight) {
    const double h = std::max(1.0, stageHeight);
    // The sign flips in the right half, where a leftward pull is the one that enlarges the bubble.
    const double dx = middle.x < 0.5 ? translation.x : -translation.x;
    const double dy = middle.y < 0.5 ? translation.y : -translation.y;
    if (shape == WebcamShape::adaptive) {
        const double size = std::clamp(start.size + dy / h, kMinimumSize, kMaximumSize);
        // Divides by the height already limited above. From size 0.26 and width 260 on a stage
        // 1000 high, pulls of 40 both ways give size 0.3 and stretch 300 / 300 = 1.
        const double stretch = std::clamp(std::max(1.0, start.width + dx) / (h * size), kMinimumStretch, kMaximumStretch);
        return {size, stretch};
    }
    return {std::clamp(start.size + dx / h, kMinimumSize, kMaximumSize), start.stretch};
}

}  // namespace mirovan::WebcamBubbleGestures
