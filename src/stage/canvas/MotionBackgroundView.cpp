/*
 * Asks for redraws from a timer while the look needs them, and works out the overlays from the
 * clock whenever they are requested.
 */
#include "stage/canvas/MotionBackgroundView.h"

#include <cmath>

#include "media/scene/LiveAmbientOverlays.h"
#include "model/project/recording/Date.h"

namespace mirovan {

MotionBackgroundView::MotionBackgroundView(double frameRate, std::function<void()> redraw) {
    m_tick.setTimerType(Qt::PreciseTimer);
    // The timer takes whole milliseconds: 60 a second gives 16.67, rounded to 17.
    m_tick.setInterval(static_cast<int>(std::lround(1000 / frameRate)));
    QObject::connect(&m_tick, &QTimer::timeout, std::move(redraw));
}

void MotionBackgroundView::follow(const Appearance& look) {
    // A running timer is left alone, since start() would begin its interval again.
    if (look.backgroundKind != BackgroundKind::motion)
        m_tick.stop();
    else if (!m_tick.isActive())
        m_tick.start();
}

std::vector<AmbientOverlay> MotionBackgroundView::overlays(const Appearance& look, const RecordingScene& scene,
                                                           double scale) const {
    return liveMotionOverlays(look, scene, Date::now().secondsSinceReferenceDate, scale);
}

}  // namespace mirovan
