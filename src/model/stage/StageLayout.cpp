/*
 * Computes the whole stage layout from one input, from the outside in: stage, phone screen, phone
 * with its frame, then the picture inside. `StageLayout::of` fills the plain values once, and the
 * other methods only convert between canvas, stage and picture coordinates. Phone and picture
 * measures stay at zoom 1; the camera enters only through the zoomed sizes, the phone position and
 * the two camera mappings.
 */
#include "model/stage/StageLayout.h"

#include <algorithm>

#include "model/phone/PointerGeometry.h"

namespace mirovan {

namespace {

double screenAspectOf(const StageFrameShape& frame, Size video) {
    // An imposed aspect of 0 or less counts as none. Without a video size either, 6:13 stands in,
    // so later divisions by the aspect have a positive value.
    if (frame.screenAspect && *frame.screenAspect > 0)
        return *frame.screenAspect;
    return video.width > 0 && video.height > 0 ? video.width / video.height : 6.0 / 13.0;
}

Size outerSize(const FrameMetrics& m, Size screen) {
    // The reference is the short side unless the screen is squarer than 16:9: 300 × 650 gives 300,
    // while 300 × 400 gives 400 / (16 / 9) = 225.
    const double reference = std::min(std::max(screen.width, screen.height) / (16.0 / 9.0),
                                      std::min(screen.width, screen.height));
    const double padding = 2 * (m.inset + m.insetPerShortSide * reference);
    return {screen.width * (1 + m.left + m.right) + padding, screen.height * (1 + m.top + m.bottom) + padding};
}

}  // namespace

Size phoneScreenSize(double phoneScale, const StageFrameShape& frame, Size videoSize, const Rect& stage) {
    const double aspect = screenAspectOf(frame, videoSize);
    const double wf = frame.metrics.canvasWidthFactor(aspect);
    const double hf = frame.metrics.canvasHeightFactor(aspect);
    const double aw = std::max(stage.width() - 48, 1.0);
    const double ah = std::max(stage.height() - 48, 1.0);
    const double p = 2 * frame.metrics.inset;
    // Takes the tighter of the height and width limits. The fixed inset does not grow with the
    // screen, so it is subtracted before dividing by the factors. The floor of 1 keeps the size
    // positive on a tiny stage.
    const double width = std::max(1.0, std::min((phoneScale * ah - p) / hf, (phoneScale * aw - p) / wf));
    return {width, width / aspect};
}

StageLayout StageLayout::of(const Input& in) {
    StageLayout layout;
    const Rect base{{0, in.topInset}, {in.canvas.width, std::max(in.canvas.height - in.topInset, 1.0)}};
    if (in.fills) {
        layout.stage = base;
        layout.canvasRect = Rect{{0, 0}, in.canvas};
    } else {
        layout.stage = layout.canvasRect = mirovan::canvasRect(in.aspect, base, 24);
        layout.cornerRadius = 20;
    }
    const Rect& stage = layout.stage;
    layout.screenSize = phoneScreenSize(in.phoneScale, in.frame, in.videoSize, stage);
    layout.phoneSize = outerSize(in.frame.metrics, layout.screenSize);
    // The offset is a share of the stage: 0.1 on a stage 1000 wide puts the phone 100 points right
    // of the middle. It is clamped with the phone's outer size, so that size must be known first.
    // A drag centre replaces the result and is not clamped here.
    const Point offset = StageCamera::clampedPhoneOffset(in.phoneOffset, layout.phoneSize, stage);
    layout.phoneCenter = in.dragCenter.value_or(
        Point{stage.midX() + offset.x * stage.width(), stage.midY() + offset.y * stage.height()});

    layout.camera = in.camera;
    const double z = in.camera.zoom;
    layout.zoomedPhoneSize = {layout.phoneSize.width * z, layout.phoneSize.height * z};
    layout.zoomedScreenSize = {layout.screenSize.width * z, layout.screenSize.height * z};
    layout.phonePosition = cameraViewPoint(in.camera, stage, layout.phoneCenter);

    const PhoneFrameLayout frameLayout =
        phoneFrameLayout(in.frame.metrics, layout.screenSize.width, layout.screenSize.height);
    layout.screenRect = frameLayout.screenRect;
    // The picture is placed in a rectangle at the origin and then shifted by the screen's corner,
    // which makes it relative to the phone frame.
    Rect video = aspectRect(in.frame.fillsScreen, in.videoSize, Rect{{0, 0}, frameLayout.screenRect.size});
    video.origin.x += frameLayout.screenRect.minX();
    video.origin.y += frameLayout.screenRect.minY();
    layout.videoRect = video;
    return layout;
}

Rect StageLayout::normalizedPhoneRect() const {
    if (stage.isEmpty())
        return {};
    const Point topLeft = phoneTopLeft();
    return {{(topLeft.x - stage.minX()) / stage.width(), (topLeft.y - stage.minY()) / stage.height()},
            {phoneSize.width / stage.width(), phoneSize.height / stage.height()}};
}

double StageLayout::phoneAspect() const { return phoneSize.width / std::max(phoneSize.height, 1.0); }

std::vector<Point> StageLayout::stageFingers(const std::vector<Point>& onPicture) const {
    std::vector<Point> fingers;
    if (stage.isEmpty())
        return fingers;
    for (const Point& f : onPicture) {
        const Point p = stagePointOnPicture(f);
        fingers.push_back({(p.x - stage.minX()) / stage.width(), (p.y - stage.minY()) / stage.height()});
    }
    return fingers;
}

Rect StageLayout::glowRect(double ambientIntensity) const {
    // The glow reaches 0.83 phone widths beyond each side at intensity 0.2 or less and 2.02 at 1.
    // At 0.6, `t` is 0.5 and a phone 300 wide gets 1.425 × 300 = 427.5 points.
    const double t = std::clamp((ambientIntensity - 0.2) / 0.8, 0.0, 1.0);
    const double grow = (1.19 * t + 0.83) * phoneSize.width;
    const Point topLeft = phoneTopLeft();
    return {{topLeft.x - canvasRect.minX() - grow, topLeft.y - canvasRect.minY() - grow},
            {phoneSize.width + 2 * grow, phoneSize.height + 2 * grow}};
}

Point StageLayout::stagePointOnPicture(Point picturePoint) const {
    const Point topLeft = phoneTopLeft();
    return {topLeft.x + videoRect.minX() + picturePoint.x * videoRect.width(),
            topLeft.y + videoRect.minY() + picturePoint.y * videoRect.height()};
}

std::optional<Point> StageLayout::picturePoint(Point stagePoint) const {
    // Before the first frame the picture has no size: no point on it exists.
    if (videoRect.isEmpty())
        return std::nullopt;
    const Point topLeft = phoneTopLeft();
    return Point{(stagePoint.x - topLeft.x - videoRect.minX()) / videoRect.width(),
                 (stagePoint.y - topLeft.y - videoRect.minY()) / videoRect.height()};
}

std::optional<Point> StageLayout::locatePhonePoint(Point canvasPoint) const {
    // The camera has to be undone first, because `picturePoint` expects a stage point at zoom 1.
    return picturePoint(cameraStagePoint(camera, stage, canvasPoint));
}

Point cameraViewPoint(const StageCamera& camera, const Rect& stage, Point p) {
    const Point focus{stage.minX() + camera.focus.x * stage.width(), stage.minY() + camera.focus.y * stage.height()};
    return {stage.midX() + (p.x - focus.x) * camera.zoom, stage.midY() + (p.y - focus.y) * camera.zoom};
}

// Inverse of `cameraViewPoint`. On a stage from 0 to 1000 with focus 0.6 and zoom 2, stage x 650
// is seen at 500 + 50 × 2 = 600, and 600 leads back to 1000 × (0.6 + 0.1 / 2) = 650.
Point cameraStagePoint(const StageCamera& camera, const Rect& stage, Point v) {
    if (stage.isEmpty())
        return v;
    return {stage.minX() + stage.width() * (camera.focus.x + ((v.x - stage.minX()) / stage.width() - 0.5) / camera.zoom),
            stage.minY() +
                stage.height() * (camera.focus.y + ((v.y - stage.minY()) / stage.height() - 0.5) / camera.zoom)};
}

}  // namespace mirovan
