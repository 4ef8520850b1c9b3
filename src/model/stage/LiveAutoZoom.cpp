/*
 * Drives the camera's zoom from touches with two delayed calls, one that zooms in 0.12 s after a
 * press and one that zooms out after a release. A flag records that the current zoom was made
 * here, and zooming out depends on it.
 */
#include "model/stage/LiveAutoZoom.h"

#include <cmath>

#include "model/stage/StageCameraController.h"

namespace mirovan {

LiveAutoZoom::LiveAutoZoom(MainExecutor& executor, StageCameraController& camera)
    : m_executor(executor), m_camera(camera) {}

LiveAutoZoom::~LiveAutoZoom() {
    m_pendingTask.cancel();
    m_releaseTask.cancel();
}

void LiveAutoZoom::press(std::optional<Point> at, double depth) {
    m_releaseTask.cancel();
    m_releaseTask = {};
    m_pendingTask.cancel();
    m_depth = depth;
    m_press = at;
    m_isSwiping = false;
    m_pendingTask = m_executor.postAfter(Seconds(0.12), [this] { zoomIn(); });
}

void LiveAutoZoom::zoomIn() {
    m_pendingTask = {};
    if (m_isSwiping)
        return;
    // A camera that is already zoomed in is left alone and the flag is not touched, so a zoom made
    // elsewhere is not claimed.
    if (m_camera.camera.get().zoom > 1)
        return;
    m_camera.zoomTo(true, m_depth);
    m_isZoomedByTap = true;
}

void LiveAutoZoom::move(Point to) {
    if (!m_press || m_isSwiping)
        return;
    // The negated test makes a NaN distance count as a swipe.
    if (!(std::hypot(to.x - m_press->x, to.y - m_press->y) <= 0.03)) {
        m_isSwiping = true;
        m_pendingTask.cancel();
        m_pendingTask = {};
        zoomOutIfMine();
    }
}

void LiveAutoZoom::release() {
    // A tap shorter than 0.12 s zooms in on release instead of being lost.
    if (m_pendingTask.isScheduled() && !m_isSwiping) {
        m_pendingTask.cancel();
        zoomIn();
    }
    m_press.reset();
    if (!m_isZoomedByTap)
        return;
    m_releaseTask.cancel();
    m_releaseTask = m_executor.postAfter(Seconds(1.5), [this] {
        m_releaseTask = {};
        zoomOutIfMine();
    });
}

void LiveAutoZoom::zoomOutIfMine() {
    if (!m_isZoomedByTap)
        return;
    m_isZoomedByTap = false;
    if (m_camera.camera.get().zoom > 1)
        m_camera.zoomTo(true, 1);
}

}  // namespace mirovan
