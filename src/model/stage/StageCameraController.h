#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "model/look/CameraSettings.h"
#include "model/look/CameraSpring.h"
#include "model/look/StageCamera.h"
#include "platform/core/DisplayLinkDriver.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The live stage's virtual camera: a target camera and the displayed camera that
// springs after it on each display-link step. It zooms on request, pans to follow the
// pointer while zoomed, aims zooms at the phone ("smart") or at the pointer, and after a
// smart zoom carries the pointer along with the content under it (a ride). All positions
// are normalised to the stage rectangle. Main thread only.
class StageCameraController {
public:
    struct Anchor {
        Point content;
        Point view;
    };

    StageCameraController(const Clock& clock, DisplayLinkFactory makeDriver);
    ~StageCameraController();
    StageCameraController(const StageCameraController&) = delete;
    StageCameraController& operator=(const StageCameraController&) = delete;

    Observed<StageCamera> camera;  // the target; write it through setTarget to move
    Observed<StageCamera> displayed;
    Observed<Point> pointer{Point{0.5, 0.5}};
    Observed<std::optional<Point>> ridingContent;

    double response = 0.4;
    ZoomAim aim = ZoomAim::smart;
    Rect phoneFrame;
    std::function<void(Point)> onRide;
    std::function<void()> onRideEnd;
    std::function<Point()> rideDrift;
    std::optional<Point> ride;
    Point rideOffset;
    CameraSpring spring;
    std::optional<Anchor> anchor;
    bool anchorFollowsPointer = false;
    FollowOffset followOffset{{0, 0}, {0.5, 0.5}};
    std::optional<Point> gravityCenter;
    std::optional<SteadyTime> holdStart;
    std::optional<double> pinchStartZoom;
    std::optional<Point> pinchContent;
    bool isPressing = false;
    bool isLocked = false;

    // One display-link step; answers whether the link must keep running.
    bool step(double dt);
    void setTarget(double x, double y, double zoom);
    void zoomTo(bool smart, double zoom);
    void smartAim(Point content, double zoom);
    std::optional<Anchor> zoomAnchor(Point view) const;
    void movePointer(Point to);
    void pinch(double magnification);
    void zoomKeyDown(bool lock, double depth);
    void zoomKeyUp();
    // Publishes the ridden content after `ride` changed, and reports a ride's end.
    void syncRide();

    bool isDriving() const { return m_driver && m_driver->isRunning(); }

private:
    Point contentUnder(Point view, const StageCamera& shown) const;
    void followPointer(Point p);

    const Clock& m_clock;
    DisplayLinkFactory m_makeDriver;
    std::unique_ptr<DisplayLinkDriver> m_driver;
};

}  // namespace mirovan
