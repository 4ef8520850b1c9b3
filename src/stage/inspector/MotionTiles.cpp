#include "stage/inspector/MotionTiles.h"

#include <QGridLayout>

#include "media/scene/paint/MotionBackgroundPainter.h"
#include "model/look/MotionPreset.h"
#include "stage/inspector/BackgroundTile.h"

namespace mirovan {

MotionTiles::MotionTiles(AppearanceSettings& settings, QWidget* parent) : QWidget(parent), m_settings(settings) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setSpacing(6);
    const auto& presets = MotionPreset::all();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const MotionPreset& preset = presets[i];
        auto* tile = new BackgroundTile(
            QString::fromStdString(preset.name),
            [this, &preset](QSize pixels) { return motionBackgroundImage(preset, pixels, m_time); }, this);
        const int id = preset.id;
        connect(tile, &QAbstractButton::clicked, this, [this, id] {
            // Two writes, as a user would make them: the kind, then the preset.
            m_settings.update([](Appearance& a) { a.backgroundKind = BackgroundKind::motion; });
            m_settings.update([id](Appearance& a) { a.motionIndex = id; });
        });
        grid->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
        m_tiles.push_back(tile);
    }
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    m_clock.setTimerType(Qt::PreciseTimer);
    m_clock.setInterval(1000 / kFramesPerSecond);
    connect(&m_clock, &QTimer::timeout, this, [this] { step(); });
    m_started.start();
    refresh();
}

void MotionTiles::step() {
    m_time = m_started.elapsed() / 1000.0;
    for (BackgroundTile* tile : m_tiles)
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

void MotionTiles::refresh() {
    const Appearance& look = m_settings.value();
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(look.backgroundKind == BackgroundKind::motion &&
                                look.motionIndex == MotionPreset::all()[i].id);
}

}  // namespace mirovan
