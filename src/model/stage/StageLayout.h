#pragma once

#include <optional>
#include <vector>

#include "model/look/CameraSettings.h"
#include "model/look/FrameMetrics.h"
#include "model/look/StageCamera.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// What the layout needs of the phone's frame: its metrics, the screen aspect a skin or an
// iPhone display imposes (none: the video's), and whether the picture fills the screen
// (skins, iPhone frames) or fits inside it (the drawn bezel).
struct StageFrameShape {
    FrameMetrics metrics;
    std::optional<double> screenAspect;
    bool fillsScreen = false;
};

// One layout of the stage canvas: where the stage lies, how large the phone is and where
// it stands, and where the target camera puts it. Points of the canvas, origin top-left.
struct StageLayout {
    struct Input {
        Size canvas;
        double topInset = 0;
        bool fills = true;  // free aspect, or an output canvas
        CanvasAspect aspect = CanvasAspect::free;
        double phoneScale = 0.86;
        Point phoneOffset;
        StageFrameShape frame;
        Size videoSize;
        std::optional<Point> dragCenter;  // a backdrop drag in progress places the phone
        StageCamera camera;  // the target camera
    };

    Rect stage;
    Rect canvasRect;
    double cornerRadius = 0;
    Size screenSize;
    Size phoneSize;
    Point phoneCenter;
    StageCamera camera;
    Point phonePosition;  // the phone's centre under the target camera
    Size zoomedPhoneSize;
    Size zoomedScreenSize;
    Rect screenRect;  // inside the phone frame, frame coordinates at zoom 1
    Rect videoRect;  // the picture inside the phone frame, frame coordinates at zoom 1

    static StageLayout of(const Input& input);

    Point phoneTopLeft() const { return {phoneCenter.x - phoneSize.width / 2, phoneCenter.y - phoneSize.height / 2}; }
    // The phone rectangle normalised to the stage; zero on an empty stage.
    Rect normalizedPhoneRect() const;
    double phoneAspect() const;
    double pointerDiameter() const { return videoRect.width() * 0.11; }
    // Extra fingers on the picture, normalised to the stage; none on an empty stage.
    std::vector<Point> stageFingers(const std::vector<Point>& onPicture) const;
    // The ambient glow around the phone, in backdrop coordinates at zoom 1.
    Rect glowRect(double ambientIntensity) const;
    // A stage point, at zoom 1, on the phone picture (0…1 inside, not clamped); nothing
    // before the picture has a size.
    std::optional<Point> picturePoint(Point stagePoint) const;
    // The stage point of a normalised point on the picture.
    Point stagePointOnPicture(Point picturePoint) const;
    // The phone picture under a canvas point seen through the target camera.
    std::optional<Point> locatePhonePoint(Point canvasPoint) const;
};

// The screen's size in stage points at zoom 1 for a stage rectangle.
Size phoneScreenSize(double phoneScale, const StageFrameShape& frame, Size videoSize, const Rect& stage);

// Camera mappings between the unzoomed stage and the zoomed view: the focus goes to the
// stage's centre and distances grow by the zoom. The inverse leaves points unchanged on
// an empty stage.
Point cameraViewPoint(const StageCamera& camera, const Rect& stage, Point stagePoint);
Point cameraStagePoint(const StageCamera& camera, const Rect& stage, Point viewPoint);

}  // namespace mirovan
