#pragma once

#include <memory>
#include <optional>

#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

class StageCameraController;

// Zooms the live camera in on the phone while a touch is held on it and out again
// 1.5 s after the touch ends; a touch that becomes a swipe cancels the zoom. Only undoes
// zooms it made itself. Positions are normalised to the phone screen. Main thread only.
class LiveAutoZoom {
public:
    LiveAutoZoom(MainExecutor& executor, StageCameraController& camera);
    ~LiveAutoZoom();
    LiveAutoZoom(const LiveAutoZoom&) = delete;
    LiveAutoZoom& operator=(const LiveAutoZoom&) = delete;

    void press(std::optional<Point> at, double depth);
    void move(Point to);
    void release();
    void zoomIn();

    bool isZoomedByTap() const { return m_isZoomedByTap; }

private:
    void zoomOutIfMine();

    MainExecutor& m_executor;
    StageCameraController& m_camera;
    bool m_isZoomedByTap = false;
    std::optional<Point> m_press;
    bool m_isSwiping = false;
    double m_depth = 2.0;
    DelayedCall m_pendingTask;
    DelayedCall m_releaseTask;
};

}  // namespace mirovan
