/*
 * Moves a displayed camera towards a target camera and keeps the pointer, the anchor and the ride
 * consistent with it. Requests such as `zoomTo`, `movePointer` and `pinch` set up an anchor or a
 * ride and end in `setTarget`, which starts the display link; `step` then advances the spring and
 * publishes the result. The target and displayed cameras differ during a move, so code that asks
 * what the user sees under a point must use `displayed`.
 */
#include "model/stage/StageCameraController.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

constexpr double settleTolerance = 5e-4;

double limited(double value, double low, double high) { return std::min(std::max(value, low), high); }

// The slack of follow panning on one axis: a quarter of the free range, shrinking to 0
// within 0.15 of that range from either bound.
double followAxis(double candidate, double current, double zoom) {
    // At zoom 2 the focus may run from 0.25 to 0.75, a range of 0.5, and the slack in the middle
    // is 0.125. A candidate of 0.5 with the focus at 0.45 leaves it there; a candidate of 0.7 with
    // the focus at 0.5 has its slack cut to 0.083 and gives about 0.617. At zoom 1 the range is 0,
    // and the check avoids dividing by it.
    const double range = 1 - 1 / zoom;
    const double low = 1 / (2 * zoom);
    const double high = 1 - low;
    double slack = 0;
    if (range > 0)
        slack = 0.25 * range * limited(std::min(high - candidate, candidate - low) / (0.15 * range), 0, 1);
    return limited(candidate - limited(candidate - current, -slack, slack), low, high);
}

}  // namespace

StageCameraController::StageCameraController(const Clock& clock, DisplayLinkFactory makeDriver)
    : m_clock(clock), m_makeDriver(std::move(makeDriver)) {}

StageCameraController::~StageCameraController() = default;

Point StageCameraController::contentUnder(Point view, const StageCamera& shown) const {
    return {(view.x - 0.5) / shown.zoom + shown.focus.x, (view.y - 0.5) / shown.zoom + shown.focus.y};
}

bool StageCameraController::step(double dt) {
    const StageCamera target = camera.get();
    spring.step(target.focus.x, target.focus.y, target.zoom, dt, response);
    bool settled = false;
    bool anchored = false;
    // While an anchor holds, only the spring's zoom counts: the focus is recomputed so that the
    // anchored content stays at its view point. The focus velocity is zeroed so that no stale
    // speed carries on once the anchor is dropped.
    if (anchor) {
        const double z = spring.position[2];
        const StageCamera held = StageCamera::anchoredFocus(anchor->content, anchor->view, z);
        spring.position[0] = held.focus.x;
        spring.position[1] = held.focus.y;
        spring.velocity[0] = 0;
        spring.velocity[1] = 0;
        if (std::fabs(z - target.zoom) < 0.001)
            anchor.reset();
        else
            anchored = true;
    }
    if (!anchored && spring.isSettled(target.focus.x, target.focus.y, target.zoom)) {
        displayed = target;
        settled = true;
    } else {
        const double z = spring.position[2];
        // Keeps the view inside the stage, since the spring may pass its target: at zoom 2 half
        // the view is 0.25 wide, so the focus stays in 0.25…0.75.
        if (z > 1) {
            const double low = 1 / (2 * z);
            displayed = StageCamera{{limited(spring.position[0], low, 1 - low), limited(spring.position[1], low, 1 - low)},
                                    z};
        } else {
            displayed = StageCamera{};
        }
    }
    if (ride) {
        if (rideDrift) {
            const Point drift = rideDrift();
            if (drift.x != 0 || drift.y != 0)
                rideOffset = {rideOffset.x + drift.x, rideOffset.y + drift.y};
        }
        const StageCamera& shown = displayed.get();
        const Point p{shown.zoom * (ride->x - shown.focus.x) + 0.5 + rideOffset.x,
                      shown.zoom * (ride->y - shown.focus.y) + 0.5 + rideOffset.y};
        // Drift moves the pointer off the content it set out with, so the ridden content is read
        // back from the pointer's new place.
        if (rideOffset.x != 0 || rideOffset.y != 0)
            ridingContent = std::optional<Point>(contentUnder(p, shown));
        pointer = p;
        if (onRide)
            onRide(p);
        // Differences are weighed as shifts in the view: a zoom change moves a point at the edge,
        // 0.5 from the centre, by half that change. The ride can thus end before the spring
        // settles.
        const bool arrived = std::fabs(shown.zoom - target.zoom) * 0.5 < settleTolerance &&
                             std::fabs(shown.focus.x - target.focus.x) * shown.zoom < settleTolerance &&
                             std::fabs(shown.focus.y - target.focus.y) * shown.zoom < settleTolerance;
        if (settled || arrived) {
            ride.reset();
            syncRide();
        }
    }
    return !settled;
}

void StageCameraController::setTarget(double x, double y, double zoom) {
    const StageCamera next{{x, y}, zoom};
    if (next == camera.get())
        return;
    camera = next;
    // The driver is made on the first real move and reused after that.
    if (!m_driver)
        m_driver = m_makeDriver([this](double dt) { return step(dt); });
    m_driver->start();
}

void StageCameraController::zoomTo(bool smart, double zoom) {
    isLocked = false;
    ride.reset();
    syncRide();
    // Taken from the displayed camera, so a zoom requested in mid-flight holds the content now
    // seen under the pointer.
    const Point c = contentUnder(pointer.get(), displayed.get());
    if (smart && aim == ZoomAim::smart && phoneFrame.width() > 0) {
        smartAim(c, zoom);
        return;
    }
    followOffset = {{0, 0}, {0.5, 0.5}};
    gravityCenter.reset();
    anchorFollowsPointer = true;
    anchor = Anchor{c, pointer.get()};
    const StageCamera next = StageCamera::anchoredFocus(c, pointer.get(), zoom);
    setTarget(next.focus.x, next.focus.y, zoom);
}

void StageCameraController::smartAim(Point content, double zoom) {
    const Point middle{phoneFrame.midX(), phoneFrame.midY()};
    const StageCamera next = zoom > 1 ? StageCamera::leanFocus(content, zoom, middle) : StageCamera{};
    if (next == camera.get())
        return;
    followOffset = {{0, 0}, {0.5, 0.5}};
    gravityCenter.reset();
    if (next.zoom > 1) {
        // `v` is where the content will stand in the view after the zoom. The offset is the gap
        // between the focus chosen here and the one `followPointer` would lean to at `v`, so that
        // following can take over from the camera reached.
        const Point v{next.zoom * (content.x - next.focus.x) + 0.5, next.zoom * (content.y - next.focus.y) + 0.5};
        const StageCamera lean = StageCamera::leanFocus(v, next.zoom, middle);
        gravityCenter = middle;
        followOffset = {{next.focus.x - lean.focus.x, next.focus.y - lean.focus.y}, v};
    }
    rideOffset = {0, 0};
    ride = content;
    syncRide();
    anchorFollowsPointer = false;
    const StageCamera& shown = displayed.get();
    // Looks for the view point that shows the same content before and after the zoom. From zoom 1
    // at focus 0.5 to zoom 2 at focus 0.6, `d` is 0.5 and the point is 0.1 / 0.5 + 0.5 = 0.7. With
    // equal zooms no such point can be worked out, so the spring pans without an anchor.
    const double d = 1 / shown.zoom - 1 / next.zoom;
    if (std::fabs(d) > 1e-6) {
        const Point fixed{(next.focus.x - shown.focus.x) / d + 0.5, (next.focus.y - shown.focus.y) / d + 0.5};
        anchor = zoomAnchor(fixed);
    } else {
        anchor.reset();
    }
    setTarget(next.focus.x, next.focus.y, next.zoom);
}

std::optional<StageCameraController::Anchor> StageCameraController::zoomAnchor(Point view) const {
    if (view.x < -1 || view.x > 2 || view.y < -1 || view.y > 2)
        return std::nullopt;
    return Anchor{contentUnder(view, displayed.get()), view};
}

void StageCameraController::movePointer(Point to) {
    pointer = to;
    ride.reset();
    syncRide();
    if (isPressing || isLocked)
        return;
    // An anchor left by a smart zoom does not follow the pointer, so pointer moves leave the
    // target alone until `step` drops that anchor.
    if (!anchor) {
        followPointer(to);
    } else if (anchorFollowsPointer) {
        const Point c = contentUnder(to, displayed.get());
        anchor = Anchor{c, to};
        const double zoom = camera.get().zoom;
        const StageCamera next = StageCamera::anchoredFocus(c, to, zoom);
        setTarget(next.focus.x, next.focus.y, zoom);
    }
}

void StageCameraController::followPointer(Point p) {
    const StageCamera current = camera.get();
    const double z = current.zoom;
    if (z <= 1)
        return;
    const StageCamera aimed =
        gravityCenter ? StageCamera::leanFocus(p, z, *gravityCenter) : StageCamera::zoomedToward(p, z);
    const Point offset = followOffset.faded(p);
    const Point candidate{aimed.focus.x + offset.x, aimed.focus.y + offset.y};
    setTarget(followAxis(candidate.x, current.focus.x, z), followAxis(candidate.y, current.focus.y, z), z);
}

void StageCameraController::pinch(double magnification) {
    // The magnification counts from the start of the pinch, not from the last call: a start at 1.5
    // gives 2.1 for 1.4, and 3 for 2.5. The start values stay until they are cleared.
    if (!pinchStartZoom)
        pinchStartZoom = camera.get().zoom;
    const double zoom = limited(*pinchStartZoom * magnification, 1, 3);
    if (aim == ZoomAim::smart && phoneFrame.width() > 0) {
        if (!pinchContent)
            pinchContent = contentUnder(pointer.get(), displayed.get());
        isLocked = false;
        smartAim(*pinchContent, zoom);
        return;
    }
    zoomTo(false, zoom);
}

void StageCameraController::zoomKeyDown(bool lock, double depth) {
    if (camera.get().zoom > 1) {
        holdStart.reset();
        zoomTo(true, 1);
        return;
    }
    holdStart = m_clock.now();
    zoomTo(true, depth);
    // Must come after `zoomTo`, which clears the lock.
    isLocked = lock;
}

void StageCameraController::zoomKeyUp() {
    if (!holdStart)
        return;
    const SteadyTime start = *holdStart;
    holdStart.reset();
    // A hold of 0.3 s or more zooms only while the key is down; a shorter tap leaves the zoom in
    // place.
    if (Seconds(m_clock.now() - start).count() >= 0.3)
        zoomTo(true, 1);
}

// Publishes only when nothing is published yet, so content updated by drift is not overwritten.
// Clearing it before the callback means a second call reports no second end.
void StageCameraController::syncRide() {
    if (ride && !ridingContent.get()) {
        ridingContent = ride;
    } else if (!ride && ridingContent.get()) {
        ridingContent = std::nullopt;
        if (onRideEnd)
            onRideEnd();
    }
}

}  // namespace mirovan
