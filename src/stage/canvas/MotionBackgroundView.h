#pragma once

#include <functional>
#include <vector>

#include <QTimer>

#include "media/scene/AmbientOverlay.h"
#include "media/scene/RecordingScene.h"
#include "model/look/Appearance.h"

namespace mirovan {

// The motion background as the live stage shows it: its preset's moving picture at the
// clock's time, the same picture the stage's screenshots and recordings take at that
// moment. While the look is of the motion kind it asks for a redraw `frameRate` times a
// second. Main thread.
class MotionBackgroundView {
public:
    static constexpr double stageFrameRate = 60;

    MotionBackgroundView(double frameRate, std::function<void()> redraw);

    // Runs while `look` is of the motion kind, and stops otherwise.
    void follow(const Appearance& look);
    bool isRunning() const { return m_tick.isActive(); }
    // The moving picture over the scene's canvas now, `scale` pixels a point; nothing for
    // another kind.
    std::vector<AmbientOverlay> overlays(const Appearance& look, const RecordingScene& scene, double scale) const;

private:
    QTimer m_tick;
};

}  // namespace mirovan
