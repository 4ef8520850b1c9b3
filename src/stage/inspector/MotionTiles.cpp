/*
 * Draws the animated presets as tiles whose painters all read one shared time, m_time. Each timer
 * tick sets it from the clock and redraws the visible tiles; showing and hiding the widget start
 * and stop the timer.
 */
#include "stage/inspector/MotionTiles.h"

#include <QGridLayout>

#include <algorithm>

#include "media/scene/paint/MotionBackgroundPainter.h"
#include "model/look/MotionPreset.h"

namespace mirovan {

std::vector<PresetTiles::Preset> MotionTiles::motionPresets() {
    std::vector<PresetTiles::Preset> presets;
    for (const MotionPreset& preset : MotionPreset::all())
        presets.push_back({QString::fromStdString(preset.name), preset.id,
                           // Drawn at half a pixel a point and enlarged: the fields are soft, and
                           // sixteen tiles at 30 frames a second must stay a small share of a core
                           // on a dense screen.
                           [this, &preset](QSize pixels) {
                               // A tile 200 pixels wide on a screen of ratio 2 is drawn 200 / (2 ×
                               // 2) = 50 pixels wide. The lower bound of 1 × 1 keeps a tiny tile
                               // from asking for an empty image.
                               const QSize drawn = pixels / (kPointsPerPixel * std::max(1.0, devicePixelRatioF()));
                               return motionBackgroundImage(preset, drawn.expandedTo(QSize(1, 1)), m_time);
                           }});
    return presets;
}

MotionTiles::MotionTiles(AppearanceSettings& settings, QWidget* parent)
    : QWidget(parent), m_presets(settings, BackgroundKind::motion, &Appearance::motionIndex, motionPresets(), this) {
    setLayout(m_presets.grid());
    m_presets.grid()->setContentsMargins(0, 2, 0, 2);
    m_clock.setTimerType(Qt::PreciseTimer);
    m_clock.setInterval(1000 / kFramesPerSecond);
    connect(&m_clock, &QTimer::timeout, this, [this] { step(); });
    m_started.start();
    refresh();
}

void MotionTiles::step() {
    // Time is measured, not counted in ticks, so late ticks don't slow the motion. It also runs on
    // while hidden.
    m_time = m_started.elapsed() / 1000.0;
    for (BackgroundTile* tile : tiles())
        if (!tile->visibleRegion().isEmpty())
            tile->redraw();
}

void MotionTiles::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_clock.start();
}

void MotionTiles::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_clock.stop();
}

void MotionTiles::refresh() { m_presets.refresh(); }

}  // namespace mirovan
