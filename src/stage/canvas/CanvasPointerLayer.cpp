/*
 * Turns the pointer and finger state into poses for drawing, with centres measured from the
 * stage's top left corner. A carried pointer takes precedence over the live one, and fingers are
 * added in either case.
 */
#include "stage/canvas/CanvasPointerLayer.h"

#include "model/stage/StageLayout.h"

namespace mirovan {

CanvasPointerLayer::Poses CanvasPointerLayer::poses() const {
    Poses poses;
    if (!isActive)
        return poses;
    // The touch colour itself needs no contrast colour.
    const auto contrastOf = [this](const RGBAColor& colour) -> std::optional<RGBAColor> {
        if (colour == touchColor)
            return std::nullopt;
        return colour;
    };
    if (isCarried) {
        // `ride` is a fraction of the stage, mapped to a point before the camera is applied.
        const Point at{stage.minX() + ride.x * stage.width(), stage.minY() + ride.y * stage.height()};
        const Point view = cameraViewPoint(camera, stage, at);
        PointerPose pose;
        pose.center = {view.x - stage.minX(), view.y - stage.minY()};
        pose.contrast = contrastOf(colorAt(view));
        poses.pointer = pose;
    } else if (const auto& point = state.point.get()) {
        PointerPose pose;
        // Unlike the carried case, no camera mapping is applied to the motion's centre here.
        pose.center = {motion.center.x - stage.minX(), motion.center.y - stage.minY()};
        pose.opacity = motion.opacity;
        pose.squish = motion.squish;
        pose.pressed = state.isPressed() ? 1 : 0;
        pose.stretch = motion.stretch;
        pose.angle = motion.angle;
        pose.contrast = contrastOf(pressedColor.value_or(colorAt(*point)));
        poses.pointer = pose;
    }
    for (const Point& f : state.fingers.get()) {
        // Fingers are stage fractions zoomed about the focus: at zoom 2 and focus 0.5, 0.75
        // becomes 2 * 0.25 + 0.5 = 1, the far edge.
        const Point q{camera.zoom * (f.x - camera.focus.x) + 0.5, camera.zoom * (f.y - camera.focus.y) + 0.5};
        PointerPose finger;
        finger.center = {q.x * stage.width(), q.y * stage.height()};
        finger.pressed = 1;
        // colorAt is given stage coordinates, so the origin is added back.
        finger.contrast = contrastOf(colorAt({stage.minX() + finger.center.x, stage.minY() + finger.center.y}));
        poses.fingers.push_back(finger);
    }
    return poses;
}

}  // namespace mirovan
